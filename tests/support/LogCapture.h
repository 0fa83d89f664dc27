#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/Bytes.h"

namespace vantelo {

// Turns every log line on and collects them while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    QString text() const;
    void clear();
    // Whether the log gives the secret away, as it is or in hexadecimal, whatever the case and spacing.
    bool reveals(std::string_view secret) const;
    bool reveals(ByteView secret) const { return reveals(toHex(secret)); }
    // The lines that hold any eight bytes in a row of any of the secrets, in hexadecimal, whatever the case and
    // spacing: a secret's part gives it away as well. Eight bytes of few values, such as padding, are no one's.
    QStringList linesRevealing(const std::vector<Bytes>& secrets) const;

private:
    QtMessageHandler previous_;
};

}  // namespace vantelo

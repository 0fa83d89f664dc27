#pragma once

#include <QString>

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

private:
    QtMessageHandler previous_;
};

}  // namespace vantelo

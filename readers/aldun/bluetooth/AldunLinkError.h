#pragma once

#include <QString>

namespace vantelo::aldun {

// A refusal by the reader's Bluetooth module, or of a request to it.
struct AldunLinkError {
    QString domain;
    int code = 0;
    QString errorDescription;

    const QString& localizedDescription() const { return errorDescription; }
};

}  // namespace vantelo::aldun

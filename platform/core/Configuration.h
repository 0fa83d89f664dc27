#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include "platform/core/Bytes.h"

namespace vantelo {

// Names the setting or line at fault, never its value, which may be a key.
struct ConfigurationError : std::runtime_error {
    explicit ConfigurationError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The settings of etc/vantelo.ini beside the program's folder, overridden by the file that $VANTELO_CONFIG names.
// A setting is called "section/key".
class Configuration {
public:
    static QString text(const QString& name);
    // Overrides a setting for this process.
    static void set(const QString& name, const QString& value);
    // Reads every declared Setting, so that a bad one stops the start and not a payment.
    static void check();

    static void declare(std::function<void()> read);
};

// A setting, declared once beside its user: `const auto kFixedKey = hexSetting("library/fixedKey", 16);`
// and read with `kFixedKey()`.
template <class Value>
using Setting = std::function<Value()>;

// The pattern is a regular expression for the whole text.
Setting<QString> textSetting(const char* name, const char* pattern = ".*");
Setting<Bytes> hexSetting(const char* name, std::size_t byteCount);
Setting<int> numberSetting(const char* name, int least, int most);
// An http or https address, or empty.
Setting<QUrl> addressSetting(const char* name);
// For a peer that is sent passwords and cards: an https address, or empty. Plain http is taken only for this machine's
// own loopback (127.0.0.0/8, ::1, localhost), where nothing travels over a network.
Setting<QUrl> secureAddressSetting(const char* name);

}  // namespace vantelo

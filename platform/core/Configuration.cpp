/*
 * Loads the program's settings from its ini file, lays an optional override file over them and
 * hands out typed readers. Each reader parses its text on first use and again after a change,
 * which it notices by comparing a counter. Readers are also registered when they are made, so
 * check() can try them all at once. Bad files, unknown names and malformed values end in a
 * ConfigurationError.
 */
#include "platform/core/Configuration.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <atomic>
#include <mutex>

#include "platform/core/QtBytes.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Shared.h"

namespace vantelo {
namespace {

using Values = QMap<QString, QString>;

// The settings of the program are a few kilobytes; a file far beyond that is none, and reading it would take as much
// memory as a line of it is long.
constexpr qint64 kLargestFile = 1 << 20;

// Turns the file into a map from "section/key" to value. Under [a], the line "b = c=d" becomes
// "a/b" with the value "c=d", since only the first equals sign splits. A repeated key keeps its
// last value.
Values readFile(const QString& path) {
    QFile file(path);
    if (const QString unopened = openRegularFile(file, QIODevice::Text); !unopened.isNull())
        throw ConfigurationError(QString("cannot read the settings in %1: %2").arg(path, unopened));
    // Checked before the first line is read, so an oversized file costs no memory.
    if (file.size() > kLargestFile)
        throw ConfigurationError(QString("cannot read the settings in %1: it is larger than 1 MiB").arg(path));
    Values values;
    QString section;
    // Blank lines and comments are counted too, so the number in the error matches what an editor
    // shows.
    for (int number = 1; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1).chopped(1);
        } else if (const qsizetype equals = line.indexOf('='); equals > 0) {
            values[section + '/' + line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
        } else {
            throw ConfigurationError(QString("%1, line %2: expected \"key = value\"").arg(path).arg(number));
        }
    }
    return values;
}

Values load() {
    // The path starts from the running program's own location, not the working directory, so the
    // program can be started from anywhere.
    Values values = readFile(QFileInfo(QFile::symLinkTarget("/proc/self/exe")).path() + "/../etc/vantelo.ini");
    if (const QString path = qEnvironmentVariable("VANTELO_CONFIG"); !path.isEmpty()) {
        const Values overrides = readFile(path);
        // An override may only change names that the main file has, so a misspelt one is reported
        // instead of being silently ignored.
        for (const QString& name : overrides.keys())
            if (!values.contains(name)) throw ConfigurationError(path + ": there is no setting " + name);
        values.insert(overrides);
    }
    return values;
}

// Counts the changes of the settings, so that a setting is parsed once for each.
std::atomic<std::uint64_t>& changes() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

Values& values() {
    // Settings made anew, as the tests make them between cases, are a change too.
    static Shared<Values> all([] {
        auto* made = new Values(load());
        // Loading counts as a change, so values parsed from an earlier load are not used again.
        ++changes();
        return made;
    });
    return *all;
}

auto& declared() {
    // Made at first use, so that a setting declared during static initialisation finds it ready,
    // and never destroyed.
    static auto* all = new std::vector<std::function<void()>>;
    return *all;
}

template <class Value>
Setting<Value> setting(const char* name, const QString& expected, std::function<std::optional<Value>(QString)> parse) {
    // Parsed once for each change of the settings: a screen's size is read for every row of a list.
    struct Parsed {
        std::mutex lock;
        // The parsed value with the change count it belongs to; empty until the first successful
        // parse.
        std::optional<std::pair<std::uint64_t, Value>> value;
    };
    // Copies of the reader share one Parsed, so the copy that check() runs fills the cache for the
    // caller's copy.
    Setting<Value> read = [=, parsed = std::make_shared<Parsed>()] {
        // Makes sure the settings are loaded before the counter is read. Otherwise the first load
        // would raise the counter afterwards and the value would be stored under an outdated
        // count.
        values();
        const std::uint64_t change = changes();
        {
            const std::lock_guard held(parsed->lock);
            if (parsed->value && parsed->value->first == change) return parsed->value->second;
        }
        // Parsed outside the lock, so two threads may both do the work, each storing its own
        // result. A failure stores nothing, and the next read throws again.
        std::optional<Value> value = parse(Configuration::text(name));
        if (!value) throw ConfigurationError(QString("the setting %1 must be %2").arg(name, expected));
        const std::lock_guard held(parsed->lock);
        parsed->value.emplace(change, *value);
        return *value;
    };
    Configuration::declare(read);
    return read;
}

// QUrl writes an IP address in one spelling, its shortest, which is the one that is dialled.
bool isLoopback(const QString& host) {
    // Each of the last three parts must be 0 to 255 without leading zeros. The pattern is
    // anchored, so a host name that merely begins with 127. does not match.
    static const QRegularExpression ip4(
        QRegularExpression::anchoredPattern(R"(127(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3})"));
    return host == u"localhost" || host == u"::1" || ip4.match(host).hasMatch();
}

Setting<QUrl> webAddressSetting(const char* name, const QString& expected, bool (*isTaken)(const QUrl&)) {
    return setting<QUrl>(name, expected, [=](const QString& text) {
        const QUrl url(text);
        const bool isWeb =
            url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
        // Empty text is accepted and gives an empty QUrl, so callers must expect an address that
        // is not set. isTaken is asked only about a well-formed http or https address.
        return text.isEmpty() || (isWeb && isTaken(url)) ? std::optional(url) : std::nullopt;
    });
}

}  // namespace

QString Configuration::text(const QString& name) {
    if (!values().contains(name)) throw ConfigurationError("the setting " + name + " is missing");
    return values().value(name);
}

// Adds the name if it is new. The counter goes up after the value is in place, which makes every
// reader parse again at its next use.
void Configuration::set(const QString& name, const QString& value) {
    values()[name] = value;
    ++changes();
}

// Reads each declared setting and drops the result; the first bad one throws and ends the check.
void Configuration::check() {
    for (const auto& read : declared()) read();
}

void Configuration::declare(std::function<void()> read) {
    declared().push_back(std::move(read));
}

Setting<QString> textSetting(const char* name, const char* pattern) {
    return setting<QString>(name, QString("of the form ") + pattern, [=](const QString& text) {
        // Anchored, so the pattern must cover the whole text: with \d+ the text "12a" is refused.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(QString(pattern)));
        return whole.match(text).hasMatch() ? std::optional(text) : std::nullopt;
    });
}

Setting<Bytes> hexSetting(const char* name, std::size_t byteCount) {
    return setting<Bytes>(name, QString("%1 hexadecimal digits").arg(byteCount * 2), [=](const QString& text) {
        const std::optional<Bytes> bytes = fromHexText(text);
        // For a byteCount of 8 the text needs 16 digits; a valid string of another length is
        // refused as well.
        return bytes && bytes->size() == byteCount ? bytes : std::nullopt;
    });
}

Setting<int> numberSetting(const char* name, int least, int most) {
    return setting<int>(name, QString("a number from %1 to %2").arg(least).arg(most), [=](const QString& text) {
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        // Both limits are allowed. Text that is no number, or too large for an int, clears
        // isNumber.
        return isNumber && number >= least && number <= most ? std::optional(number) : std::nullopt;
    });
}

Setting<QUrl> addressSetting(const char* name) {
    return webAddressSetting(name, "an http or https address", [](const QUrl&) { return true; });
}

Setting<QUrl> secureAddressSetting(const char* name) {
    const QString expected =
        "an https address, as over plain http the password, the session and the cards' data would "
        "travel in the clear (http is taken only for this machine's loopback: 127.0.0.0/8, ::1, localhost)";
    // https passes for any host and http only for a loopback one. An empty setting is accepted
    // before this test is reached.
    return webAddressSetting(name, expected,
                             [](const QUrl& url) { return url.scheme() == u"https" || isLoopback(url.host()); });
}

}  // namespace vantelo

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/ByteReader.h"
#include "platform/core/Configuration.h"
#include "platform/core/UserSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PeakMemory.h"

namespace vantelo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

QString writeFile(const QString& name, const QByteArray& content) {
    QFile file(privateDataDirectory() + '/' + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

TEST(UserSettings, SurviveARestartInAFileOnlyTheOwnerReads) {
    const QString path = privateDataDirectory() + "/settings.json";
    UserSettings(path).set("realName", "张三");
    EXPECT_EQ(UserSettings(path).text("realName"), "张三");
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
    UserSettings(path).remove("realName");
    EXPECT_TRUE(UserSettings(path).text("realName").isNull());
}

// Settings live as long as the app, and some change at every login or payment.
TEST(UserSettings, ReplacedValuesAreNotKept) {
    UserSettings settings(privateDataDirectory() + "/changing.json");
    const PeakMemory peak;
    for (int change = 0; change < 400; ++change) settings.set("records", QString(32 << 10, QChar('a' + change % 26)));
    EXPECT_TRUE(kKeepsFreedMemory || peak.growth() < 8u << 20) << peak.growth();
    EXPECT_EQ(UserSettings(privateDataDirectory() + "/changing.json").text("records"), settings.text("records"));
}

TEST(UserSettings, DamagedFileIsSetAsideUnreadWhenTooLarge) {
    struct Case {
        const char* name;
        QByteArray content;
        // A sparse file of this size, whose first bytes are the content.
        qint64 size;
    };
    const Case cases[] = {
        {"damaged.json", "{\"accountInfo\": [", 17},
        {"large.json", "{\"accountInfo\": \"" + QByteArray(1 << 20, 'x') + "\"}", (1 << 20) + 19},
        {"huge.json", "{\"accountInfo\": \"", qint64(3) << 30},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QString path = writeFile(each.name, each.content);
        ASSERT_TRUE(QFile::resize(path, each.size));
        const PeakMemory peak;
        UserSettings(path).set("channelId", "7");
        EXPECT_LT(peak.growth(), 16u << 20);
        EXPECT_EQ(QFile(path + ".damaged").size(), each.size);
        EXPECT_EQ(UserSettings(path).text("channelId"), "7");
    }
}

// A folder whose files the process may read but not replace, while it is locked. Root may do anything, so under root
// the lock also takes the rights of another user.
class LockedFolder {
public:
    static constexpr uid_t kNobody = 65534;

    QString path(const QString& name) const { return folder_.filePath(name); }
    void lock() {
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther);
        if (isRoot_) {
            EXPECT_EQ(seteuid(kNobody), 0);
        }
    }
    void unlock() {
        if (isRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        }
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An unreadable file is as another user would have it: of the owner alone, or of nobody at all when the process
    // is the owner.
    QString write(const QString& name, const QByteArray& content, bool isReadable) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        if (!isReadable) file.setPermissions(isRoot_ ? QFile::ReadOwner | QFile::WriteOwner : QFile::Permissions());
        return file.fileName();
    }

private:
    QTemporaryDir folder_;
    bool isRoot_ = geteuid() == 0;
};

// The only copy of what such a file holds is neither moved nor written over, whatever is changed meanwhile.
TEST(UserSettings, FileThatCannotBeReadOrSetAsideIsLeftAsItIs) {
    struct Case {
        const char* what;
        QByteArray content;
        bool isReadable;
        const char* logged;
    };
    const Case cases[] = {
        {"unreadable", R"({"channelId":"7"})", false, "cannot be read"},
        {"damaged", R"({"channelId":"7")", true, "cannot be set aside"},
        {"too large", "{\"a\":\"" + QByteArray(1 << 20, 'x') + "\"}", true, "cannot be set aside"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        LockedFolder folder;
        const QString path = folder.write("settings.json", each.content, each.isReadable);
        const LogCapture log;
        folder.lock();
        UserSettings settings(path);
        settings.set("username", "13800000001");
        settings.set("username", "13800000002");
        folder.unlock();
        settings.set("channelId", "8");

        EXPECT_EQ(settings.text("username"), "13800000002");
        EXPECT_EQ(settings.text("channelId"), "8");
        EXPECT_EQ(log.text().count(each.logged), 1) << log.text().toStdString();
        EXPECT_EQ(log.text().count("saved") + log.text().count("kept as"), 0);
        EXPECT_EQ(QDir(folder.path({})).entryList(QDir::Files), QStringList{"settings.json"});
        QFile file(path);
        file.setPermissions(QFile::ReadOwner);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), each.content);
    }
}

// Opening a pipe that nobody writes to waits for good, and a device may never end; neither is waited on.
TEST(UserSettings, PathThatHoldsNoRegularFileIsLeftAsItIsAndNeverWaitedOn) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
    };
    const Case cases[] = {
        {"named pipe", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
        {"device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QTemporaryDir folder;
        const QString path = folder.filePath("settings.json");
        each.make(path);
        const QFileInfo before(path);
        const LogCapture log;
        UserSettings settings(path);
        settings.set("username", "13800000001");

        EXPECT_EQ(settings.text("username"), "13800000001");
        EXPECT_EQ(log.text().count("cannot be read"), 1) << log.text().toStdString();
        EXPECT_EQ(log.text().count("saved"), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"settings.json"});
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), false);
    }
}

// One that comes to the path once the settings were read is not written through, nor waited on.
TEST(UserSettings, PathThatComesToHoldNoRegularFileIsNotSavedOver) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("settings.json");
    UserSettings settings(path);
    settings.set("channelId", "7");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0);
    const LogCapture log;
    settings.set("channelId", "8");
    settings.set("username", "13800000001");

    EXPECT_EQ(log.text().count("could not be saved"), 1) << log.text().toStdString();
    EXPECT_FALSE(QFileInfo(path).isFile());
    EXPECT_EQ(settings.text("channelId"), "8");
}

TEST(UserSettings, FailedSaveIsLoggedOnceAndDoneWithTheNextChange) {
    LockedFolder folder;
    const QString path = folder.path("settings.json");
    UserSettings(path).set("channelId", "7");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const LogCapture log;
    folder.lock();
    UserSettings settings(path);
    for (const char* name : {"a", "b", "c"}) settings.set(name, "1");
    EXPECT_EQ(UserSettings(path).text("a"), QString());
    folder.unlock();
    settings.set("d", "1");

    EXPECT_EQ(log.text().count("could not be saved"), 1) << log.text().toStdString();
    const UserSettings saved(path);
    for (const char* name : {"channelId", "a", "b", "c", "d"}) EXPECT_FALSE(saved.text(name).isNull()) << name;
}

TEST(Configuration, OverridesApplyAndABadSettingIsNamedButNotShown) {
    qputenv("VANTELO_CONFIG", writeFile("my.ini", "[screen]\nwidth = 320\n[server]\ncardVector = 5ecre7\n").toUtf8());
    EXPECT_EQ(numberSetting("screen/width", 320, 1000)(), 320);
    EXPECT_EQ(numberSetting("screen/height", 480, 1000)(), 667);
    hexSetting("server/cardVector", 8);
    EXPECT_THAT(Configuration::check,
                ThrowsMessage<ConfigurationError>(AllOf(HasSubstr("server/cardVector"), Not(HasSubstr("5ecre7")))));
}

TEST(Configuration, MisspeltOverrideIsAnError) {
    qputenv("VANTELO_CONFIG", writeFile("my.ini", "[server]\nadress = https://pay.example.com\n").toUtf8());
    EXPECT_THAT([] { Configuration::text("server/address"); },
                ThrowsMessage<ConfigurationError>(HasSubstr("server/adress")));
}

// Over plain http the password, the session and the cards would cross the network in the clear.
TEST(Configuration, AnAddressThatIsSentSecretsIsHttpsOrThisMachinesOwnLoopback) {
    const auto address = secureAddressSetting("server/address");
    const std::pair<const char*, bool> cases[] = {
        {"https://pay.example.com", true},
        {"https://203.0.113.9:8443/base/", true},
        {"", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.255.255.254/mu", true},
        {"http://[::1]:9000", true},
        {"http://localhost:81", true},
        {"HTTP://LocalHost", true},
        // QUrl writes it as 127.0.0.1, which is what is dialled.
        {"http://2130706433", true},
        {"http://pay.example.com", false},
        {"http://203.0.113.9", false},
        {"http://128.0.0.1", false},
        {"http://0.0.0.0", false},
        {"http://127.0.0.1.example.com", false},
        {"http://127.example.com", false},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1%2e", false},
        {"http://127.0.0.1@pay.example.com", false},
        {"http://[::2]", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
    };
    for (const auto& [text, isTaken] : cases) {
        Configuration::set("server/address", text);
        if (isTaken) {
            EXPECT_NO_THROW(address()) << text;
        } else {
            EXPECT_THAT(address, ThrowsMessage<ConfigurationError>(
                                     AllOf(HasSubstr("server/address"), HasSubstr("must be an https address"))))
                << text;
        }
    }
    // An address that was taken is dialled as it was written.
    Configuration::set("server/address", "http://127.0.0.1:8080/mu");
    EXPECT_EQ(address(), QUrl("http://127.0.0.1:8080/mu"));
}

TEST(ByteReader, ReadPastTheEndFailsForGood) {
    const Bytes reply = "01 0203 0405 06"_hex;
    ByteReader in(reply);
    EXPECT_EQ(in.u8(), 0x01);
    EXPECT_EQ(in.u16(), 0x0203);
    EXPECT_EQ(in.u16LowFirst(), 0x0504);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.hex(2), "");
    EXPECT_EQ(in.u8(), 0);
    EXPECT_FALSE(in.ok());
}

TEST(Hex, RefusesOddAndForeignText) {
    EXPECT_EQ(fromHex("0aF1"), Bytes({0x0A, 0xF1}));
    EXPECT_EQ(fromHex("0aF"), std::nullopt);
    EXPECT_EQ(fromHex("0G"), std::nullopt);
}

}  // namespace
}  // namespace vantelo

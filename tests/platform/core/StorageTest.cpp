#include <gmock/gmock.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "platform/core/ByteReader.h"
#include "platform/core/Configuration.h"
#include "platform/core/Shared.h"
#include "platform/core/UserSettings.h"
#include "tests/support/DroppedCapabilities.h"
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

// A server's text may be longer than the file that reading takes. It is kept for this run, and costs no other setting
// at the next start.
TEST(UserSettings, ChangeTooLargeToBeReadAgainIsKeptForThisRunOnly) {
    const QJsonArray others{
        QJsonObject{{"tel", "13900000009"}, {"merchantName", "青禾花店"}, {"isDefaultSelected", "1"}}};
    for (const int mebibytes : {1, 3, 7}) {
        SCOPED_TRACE(mebibytes);
        const QTemporaryDir folder;
        const QString path = folder.filePath("settings.json");
        UserSettings settings(path);
        settings.set("channelId", "7");
        settings.set("accountInfo", others);
        const QString name(mebibytes << 20, 'x');
        QJsonArray records = others;
        records.append(QJsonObject{{"tel", "13800000001"}, {"merchantName", name}, {"isDefaultSelected", "1"}});
        const LogCapture log;
        const PeakMemory peak;
        settings.set("accountInfo", records);
        // Known to be too large by its texts' length, without being written out.
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() < std::size_t(3 * mebibytes + 8) << 20) << peak.growth();
        settings.set("realName", name);
        settings.set("username", "13800000001");
        settings.remove("realName");

        EXPECT_EQ(settings.value("accountInfo"), records);
        EXPECT_EQ(log.text().count("accountInfo is kept for this run only"), 1) << log.text().left(1000).toStdString();
        EXPECT_EQ(log.text().count("realName is kept"), 1);
        EXPECT_FALSE(log.text().contains("xxx"));
        EXPECT_LE(QFile(path).size(), 1 << 20);
        UserSettings restarted(path);
        EXPECT_EQ(restarted.text("channelId"), "7");
        EXPECT_EQ(restarted.text("username"), "13800000001");
        EXPECT_EQ(restarted.value("accountInfo"), others);
        EXPECT_TRUE(restarted.value("realName").isUndefined());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"settings.json"});

        // A later change of the same key that fits is saved, and the one too large is gone.
        settings.set("accountInfo", records.first());
        EXPECT_EQ(UserSettings(path).value("accountInfo"), records.first());
        EXPECT_EQ(settings.value("accountInfo"), records.first());
    }
}

// The bound is of the file as written: a change that makes it as large as the bound is saved, and one a byte larger is
// not, whether it is kept for this run or left unwritten; neither stops another key's change from being saved.
TEST(UserSettings, FileOfTheBoundIsSavedAndOneByteLargerIsNot) {
    const QJsonArray others{QJsonObject{{"tel", "13900000009"}, {"merchantName", "青禾花坊"}}};
    for (const bool isList : {false, true})
        for (const qint64 over : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (isList ? "list" : "text") << over);
            const QTemporaryDir folder;
            const QString path = folder.filePath("settings.json");
            UserSettings settings(path);
            settings.set("username", "13800000001");
            settings.set("accountInfo", others);
            const QString key = isList ? "accountInfo" : "realName";
            const auto valueWith = [&](const QString& name) {
                return isList ? QJsonValue(QJsonArray(others) += QJsonObject{{"merchantName", name}}) : name;
            };
            QJsonObject written{{"username", "13800000001"}, {"accountInfo", others}, {key, valueWith("")}};
            const QString name(UserSettings::kLargestFile - QJsonDocument(written).toJson().size() + over, 'x');
            if (isList) {
                EXPECT_EQ(settings.setIfWritable(key, others, {{"merchantName", name}}), over == 0);
            } else {
                settings.set(key, name);
            }
            settings.set("username", "13900000009");

            written.insert("username", "13900000009");
            written.insert(key, over ? isList ? QJsonValue(others) : QJsonValue::Undefined : valueWith(name));
            // Kept for this run, or left as it was.
            EXPECT_EQ(settings.value(key), isList && over ? written.value(key) : valueWith(name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QJsonDocument(written).toJson());
            EXPECT_EQ(UserSettings(path).value(key), written.value(key));
        }
}

// A folder whose files the process may read but not replace, while it is locked; one that is shut may not even be
// searched. Root may do anything, so under root the lock also takes the rights of another user.
class LockedFolder {
public:
    static constexpr uid_t kNobody = 65534;

    QString path(const QString& name) const { return folder_.filePath(name); }
    void lock(bool isShut = false) {
        constexpr auto kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto kSearchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(folder_.path(), isShut ? kReadable : kReadable | kSearchable);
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
        bool isShut = false;
    };
    const Case cases[] = {
        {"unreadable", R"({"channelId":"7"})", false, "cannot be read"},
        {"damaged", R"({"channelId":"7")", true, "cannot be set aside"},
        {"too large", "{\"a\":\"" + QByteArray(1 << 20, 'x') + "\"}", true, "cannot be set aside"},
        // Whether a file is there cannot be told, so it is not taken for missing.
        {"in a shut folder", R"({"channelId":"7"})", true,
         "cannot be read, and are kept in memory only: \"Permission denied\"", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        LockedFolder folder;
        const QString path = folder.write("settings.json", each.content, each.isReadable);
        const LogCapture log;
        folder.lock(each.isShut);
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

// A link at the path is the merchant's own: it is kept, and what it leads to is read and saved, if it can be.
TEST(UserSettings, LinkAtThePathIsKeptAndWhatItLeadsToIsReadAndSaved) {
    struct Case {
        const char* what;
        // The link's target, made as the case says from the folder that holds the path.
        std::function<QString(const QString& folder)> target;
        // What the log says once, or null for nothing; and whether the change outlasts a restart.
        const char* logged;
        bool isKept;
    };
    const auto file = [](const QString& folder) {
        QFile made(folder + "/kept.json");
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(R"({"username":"13800000002"})");
        return made.fileName();
    };
    const Case cases[] = {
        {"to a file", file, nullptr, true},
        {"to nothing", [](const QString& folder) { return folder + "/new.json"; }, nullptr, true},
        {"to nothing in no folder", [](const QString& folder) { return folder + "/gone/new.json"; },
         "could not be saved", false},
        {"to itself", [](const QString& folder) { return folder + "/settings.json"; },
         "cannot be read, and are kept in memory only: \"Too many levels of symbolic links\"", false},
        {"to a folder",
         [](const QString& folder) {
             EXPECT_TRUE(QDir(folder).mkdir("album"));
             return folder + "/album";
         },
         "cannot be read, and are kept in memory only: \"it holds no regular file\"", false},
        {"to a file in a folder that may not be searched",
         [&](const QString& folder) {
             EXPECT_TRUE(QDir(folder).mkdir("shut"));
             const QString kept = file(folder + "/shut");
             QFile::setPermissions(folder + "/shut", QFile::ReadOwner | QFile::WriteOwner);
             return kept;
         },
         "cannot be read, and are kept in memory only: \"Permission denied\"", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QTemporaryDir folder;
        const QString path = folder.filePath("settings.json");
        const QString target = each.target(folder.path());
        ASSERT_TRUE(QFile::link(target, path));
        {
            // Root searches any folder, as no merchant can.
            const DroppedCapabilities unprivileged({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH});
            const LogCapture log;
            UserSettings settings(path);
            settings.set("channelId", "7");
            settings.set("realName", "张三");
            EXPECT_EQ(settings.text("channelId"), "7");
            EXPECT_EQ(log.text().count("user settings"), each.logged ? 1 : 0) << log.text().toStdString();
            EXPECT_THAT(log.text().toStdString(), HasSubstr(each.logged ? each.logged : ""));
            EXPECT_EQ(UserSettings(path).text("channelId"), each.isKept ? "7" : QString());
        }
        EXPECT_EQ(QFile::symLinkTarget(path), target);
        QFile::setPermissions(folder.filePath("shut"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

// A setting is parsed once for each change of the settings, and a change is read at once: a bad one too, and settings
// made anew, as the tests make them between cases.
TEST(Configuration, ASettingReadsEachChangeOfTheSettings) {
    const auto width = numberSetting("screen/width", 320, 1000);
    const int before = width();
    Configuration::set("screen/width", "375");
    EXPECT_EQ(width(), 375);
    EXPECT_EQ(width(), 375);
    Configuration::set("screen/width", "4140");
    EXPECT_THROW(width(), ConfigurationError);
    Configuration::set("screen/width", "414");
    EXPECT_EQ(width(), 414);
    endSharedInstances();
    EXPECT_EQ(width(), before);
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

// What reading the settings says, asked in a child process, so that a read that waits for good fails the test rather
// than hanging it.
std::string configurationFault() {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        std::string said = "read";
        try {
            Configuration::text("server/address");
        } catch (const ConfigurationError& error) {
            said = error.what();
        }
        [[maybe_unused]] const ssize_t written = ::write(ends[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    pollfd end{.fd = ends[0], .events = POLLIN};
    char chunk[512];
    while (true) {
        if (::poll(&end, 1, 5000) <= 0) {
            ::kill(child, SIGKILL);
            said = "waited";
            break;
        }
        const ssize_t count = ::read(ends[0], chunk, sizeof chunk);
        if (count <= 0) break;
        said.append(chunk, count);
    }
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

// A pipe nobody writes to would keep the program waiting for good, with no window and no word.
TEST(Configuration, PathWithoutARegularFileIsToldWhyAndNeverWaitedOn) {
    const QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, folder.filePath("link.ini")));
    ASSERT_TRUE(QDir().mkdir(folder.filePath("folder.ini")));
    ASSERT_TRUE(QFile::link(folder.filePath("gone.ini"), folder.filePath("dangling.ini")));
    ASSERT_TRUE(QFile::link(folder.filePath("looping.ini"), folder.filePath("looping.ini")));
    ASSERT_TRUE(QFile::link(folder.filePath("folder.ini"), folder.filePath("to-folder.ini")));
    ASSERT_TRUE(QFile::link(writeFile("mine.ini", "[server]\naddress = https://pay.example.com\n"),
                            folder.filePath("to-file.ini")));
    // A folder that may be read but not searched: the file in it can be named, but not looked at.
    const QString shut = folder.filePath("shut");
    ASSERT_TRUE(QDir().mkdir(shut));
    ASSERT_TRUE(QFile(shut + "/my.ini").open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::setPermissions(shut, QFile::ReadOwner | QFile::WriteOwner));
    const std::pair<QString, const char*> cases[] = {
        {pipe, "it holds no regular file"},
        {folder.filePath("link.ini"), "it holds no regular file"},
        {"/dev/zero", "it holds no regular file"},
        {folder.filePath("folder.ini"), "it holds no regular file"},
        {folder.filePath("absent.ini"), "no such file"},
        {folder.filePath("dangling.ini"), "no such file"},
        {folder.filePath("looping.ini"), "Too many levels of symbolic links"},
        {folder.filePath("to-folder.ini"), "it holds no regular file"},
        {pipe + "/below.ini", "no such file"},
        {shut + "/my.ini", "Permission denied"},
    };
    {
        // Root searches any folder, as no merchant can.
        const DroppedCapabilities unprivileged({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH});
        for (const auto& [path, told] : cases) {
            qputenv("VANTELO_CONFIG", QFile::encodeName(path));
            EXPECT_THAT(configurationFault(),
                        HasSubstr(QString("cannot read the settings in %1: %2").arg(path, told).toStdString()));
        }
    }
    QFile::setPermissions(shut, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A link to a file is read as the file.
    qputenv("VANTELO_CONFIG", QFile::encodeName(folder.filePath("to-file.ini")));
    EXPECT_EQ(configurationFault(), "read");

    // Read line by line, a file without an end of line would be taken into memory whole.
    const QString huge = writeFile("huge.ini", "[server]\naddress = ");
    ASSERT_TRUE(QFile::resize(huge, 16 << 20));
    qputenv("VANTELO_CONFIG", QFile::encodeName(huge));
    EXPECT_THAT(configurationFault(), HasSubstr((huge + ": it is larger than 1 MiB").toStdString()));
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

#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <atomic>
#include <random>
#include <thread>

#include "platform/core/UserSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusedWrites.h"

namespace vantelo {
namespace {

using testing::HasSubstr;

constexpr char kRefused[] = "is not written, and keeps what it held";

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void make(const QString& path, const QByteArray& content, QFile::Permissions mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.setPermissions(mode);
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// A full disk refuses a write at its first byte, or partway: the file keeps what it held, and nothing is left beside.
TEST(WholeFile, WriteThatTheDiskRefusesKeepsTheFileAsItWas) {
    const QByteArray content(64 << 10, 'n');
    struct Case {
        const char* what;
        // Makes what is there, from the folder, and gives the path written.
        std::function<QString(const QString& folder)> make;
        WholeFileWrite how;
    };
    const Case cases[] = {
        {"over a file",
         [](const QString& folder) {
             make(folder + "/kept.bin", QByteArray(100, 'o'), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
             return folder + "/kept.bin";
         },
         {.access = FileAccess::AsBefore}},
        {"a new file", [](const QString& folder) { return folder + "/new.bin"; }, {}},
        {"through a link",
         [](const QString& folder) {
             make(folder + "/target.bin", "before", QFile::ReadOwner | QFile::WriteOwner);
             EXPECT_TRUE(QFile::link("target.bin", folder + "/link.bin"));
             return folder + "/link.bin";
         },
         {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QTemporaryDir folder;
        const QString path = each.make(folder.path());
        expectRefusedWritesKeepTheFolder(folder.path(), kRefused,
                                         [&] { return writeWholeFile(path, content, each.how).isNull(); });
        EXPECT_EQ(contentOf(path), content);
    }
}

TEST(WholeFile, WriteReplacesTheFileWholeAndLeavesItToThoseItWasFor) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("file.json");
    const mode_t umask = ::umask(0);
    make(path, QByteArray(4096, 'o'), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // Shorter than before: nothing of the old file is left at its end.
    EXPECT_TRUE(writeWholeFile(path, "{}").isNull());
    EXPECT_EQ(contentOf(path), "{}");
    EXPECT_EQ(modeOf(path), 0600);

    ::chmod(QFile::encodeName(path).constData(), 0640);
    EXPECT_TRUE(writeWholeFile(path, "[1]", {.access = FileAccess::AsBefore}).isNull());
    EXPECT_EQ(modeOf(path), 0640);
    ::umask(027);
    EXPECT_TRUE(writeWholeFile(folder.filePath("new.json"), "[]", {.access = FileAccess::AsBefore}).isNull());
    EXPECT_EQ(modeOf(folder.filePath("new.json")), 0640);
    ::umask(umask);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"file.json", "new.json"}));
}

// What a write does not replace is told why, logged once, and left as it is. A write that must not replace takes no
// name that a link holds, whatever it leads to, and follows none: the file a link leads to is not made or touched.
TEST(WholeFile, PathThatCannotBeWrittenIsToldWhyAndLeftAlone) {
    const QTemporaryDir folder;
    make(folder.filePath("photo.png"), "photo", QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link("loop", folder.filePath("loop")));
    ASSERT_TRUE(QFile::link("gone.png", folder.filePath("dangling.png")));
    ASSERT_TRUE(QFile::link("photo.png", folder.filePath("linked.png")));
    const struct {
        const char* name;
        bool replaces;
        const char* why;
    } cases[] = {
        {"photo.png", false, "File exists"},
        {"pipe", false, "it holds no regular file"},
        {"folder", false, "it holds no regular file"},
        {"loop", false, "File exists"},
        {"dangling.png", false, "File exists"},
        {"linked.png", false, "File exists"},
        {"loop", true, "Too many levels of symbolic links"},
        {"pipe", true, "it holds no regular file"},
        {"gone/file", false, "No such file or directory"},
    };
    const QStringList before = filesOf(folder.path());
    for (const auto& [name, replaces, why] : cases) {
        SCOPED_TRACE(std::string(name) + (replaces ? ", replacing" : ""));
        const LogCapture log;
        EXPECT_EQ(writeWholeFile(folder.filePath(name), "new", {.replaces = replaces}), why);
        EXPECT_EQ(log.text().count(kRefused), 1);
        EXPECT_THAT(log.text().toStdString(), HasSubstr(why));
        EXPECT_FALSE(log.text().contains("new\n"));
    }
    EXPECT_EQ(filesOf(folder.path()), before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("gone.png")));
    EXPECT_TRUE(QFileInfo(folder.filePath("pipe")).exists() && QFileInfo(folder.filePath("folder")).isDir());
}

// The hidden files of a folder, by name.
QStringList hiddenIn(const QString& folder) {
    QStringList hidden = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    hidden.removeIf([](const QString& name) { return !name.startsWith('.'); });
    return hidden;
}

// Has a child write again and again until it is killed, at a moment of chance, as a phone's owner or the system may
// end the program during a save; at most as many times as given, and stops once a kill left a write unfinished.
int killWritesMidway(const std::function<void()>& writeForEver, const QString& folder, const QStringList& kept) {
    std::mt19937 chance(20260615);
    for (int killed = 1; killed <= 300; ++killed) {
        const pid_t child = ::fork();
        if (child == 0) {
            writeForEver();
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution(1'000, 15'000)(chance));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (hiddenIn(folder) != kept) return killed;
    }
    return 0;
}

// A save killed between making its new file and renaming it leaves that file beside the target, with the merchant's
// data in it. The next write of the name removes it, and so does the next start of the settings, which are read
// first: the settings hold what they held before the last save or what it wrote, whole. A user's files of a like
// name are not the writer's, and stay.
TEST(WholeFile, WhatKilledWritesLeftIsRemovedAndNothingElse) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("settings.json");
    const QStringList users = {".settings.json.backup", ".settings.json.Ab12Cd",
                               ".settings.json.Ab12Cd.vantelo-unsaved", ".settings.json.old.vantelo-unsaved"};
    make(folder.filePath(users[0]), "mine", QFile::ReadOwner | QFile::WriteOwner);
    make(folder.filePath(users[1]), "mine too", QFile::ReadOwner | QFile::WriteOwner);
    // Named as the writer names its own, but a link, which no write ever leaves.
    ASSERT_TRUE(QFile::link(users[0], folder.filePath(users[2])));
    make(folder.filePath(users[3]), "and mine", QFile::ReadOwner | QFile::WriteOwner);
    const QStringList kept = hiddenIn(folder.path());
    {
        UserSettings settings(path);
        settings.set("identityNo", "110101199003070011");
    }
    const QString name(4000, u'张');
    const struct {
        const char* what;
        std::function<void()> writeForEver;
        std::function<void()> next;
    } cases[] = {
        {"the settings, started again",
         [&] {
             UserSettings settings(path);
             for (int save = 0;; ++save) settings.set("realName", name + QString::number(save));
         },
         [&] { UserSettings settings(path); }},
        {"a file, written again",
         [&] {
             for (;;) writeWholeFile(path, contentOf(path) + ' ');
         },
         [&] { EXPECT_TRUE(writeWholeFile(path, contentOf(path)).isNull()); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const int kills = killWritesMidway(each.writeForEver, folder.path(), kept);
        EXPECT_GT(kills, 0) << "no kill came between the making of a new file and its rename";
        each.next();
        EXPECT_EQ(hiddenIn(folder.path()), kept);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"settings.json"}));
        const UserSettings restarted(path);
        EXPECT_EQ(restarted.text("identityNo"), "110101199003070011");
        EXPECT_TRUE(restarted.text("realName").isEmpty() || restarted.text("realName").startsWith(name));
    }
    EXPECT_EQ(contentOf(folder.filePath(users[0])), "mine");
    EXPECT_EQ(contentOf(folder.filePath(users[1])), "mine too");
    EXPECT_EQ(contentOf(folder.filePath(users[3])), "and mine");
}

// Writes of one name side by side, as two programs on the same data would make them, each end as they would alone:
// the files that one has under way are not the leftovers that the other removes.
TEST(WholeFile, WritesOfOneNameAtOnceEachEndWhole) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("shared.bin");
    const auto writeMany = [&](char mark) {
        int failed = 0;
        for (int write = 0; write < 300; ++write) failed += !writeWholeFile(path, QByteArray(8192, mark)).isNull();
        return failed;
    };
    const pid_t child = ::fork();
    if (child == 0) ::_exit(std::min(writeMany('c'), 100));
    const int failed = writeMany('p');
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const QByteArray content = contentOf(path);
    EXPECT_TRUE(content == QByteArray(8192, 'c') || content == QByteArray(8192, 'p'));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"shared.bin"}));
}

// A program started while a file is written, as another thread of the process may start one, is given none of the
// descriptors that the write holds: it could read the merchant's data from them, and would hold the write's lock.
TEST(WholeFile, ProgramStartedDuringAWriteIsGivenNoneOfItsFiles) {
    const QTemporaryDir folder;
    const QString inFolder = QDir(folder.path()).canonicalPath() + '/';
    // Each descriptor seen that leads into the folder, and those of them that a program started now would be given.
    // The writes go on until a few have been seen under way, however busy the machine, or for at most a few seconds.
    constexpr int kEnoughSeen = 20;
    std::atomic<int> seen = 0;
    QStringList given;
    std::atomic<bool> isDone = false;
    std::thread writer([&] {
        for (int write = 0; write < 1000 && seen < kEnoughSeen; ++write)
            writeWholeFile(folder.filePath("settings.json"), QByteArray(2 << 20, 'w'));
        isDone = true;
    });
    while (!isDone) {
        const QDir descriptors("/proc/self/fd");
        for (const QString& descriptor :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString leads = QFileInfo(descriptors.filePath(descriptor)).symLinkTarget();
            QFile info("/proc/self/fdinfo/" + descriptor);
            if (!leads.startsWith(inFolder) || !info.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("flags:")) {
                    ++seen;
                    if ((line.mid(6).trimmed().toUInt(nullptr, 8) & O_CLOEXEC) == 0) given << leads;
                }
        }
    }
    writer.join();
    EXPECT_GE(seen, kEnoughSeen) << "writes were too seldom seen under way";
    EXPECT_THAT(given, testing::IsEmpty());
}

// The settings hold each user's name, merchant choice and identity number. A change that a full disk refuses is told,
// and leaves the file as it was, so the next start still reads every user's records.
TEST(UserSettings, SaveThatTheDiskRefusesKeepsEveryUsersRecords) {
    const QString path = privateDataDirectory() + "/settings.json";
    const QJsonArray records{QJsonObject{{"tel", "13800000001"}, {"merchantName", "甲"}, {"isDefaultSelected", "1"}},
                             QJsonObject{{"tel", "13800000002"}, {"merchantName", "乙"}, {"isDefaultSelected", "0"}}};
    {
        UserSettings settings(path);
        settings.set("username", "13800000001");
        settings.set("accountInfo", records);
        settings.set("identityNo", "110101199003070011");
    }
    const UserSettings::Record choice{{"tel", "13800000003"}, {"merchantName", "丙"}, {"isDefaultSelected", "1"}};
    const struct {
        const char* what;
        std::function<bool(UserSettings&)> change;
    } changes[] = {
        {"a merchant choice",
         [&](UserSettings& settings) { return settings.setIfWritable("accountInfo", records, choice); }},
        {"a user's name",
         [&](UserSettings& settings) {
             settings.set("realName", "张三");
             // The same change again, now that the file lags behind, is not taken for one already saved.
             const UserSettings::Record last{
                 {"tel", "13800000002"}, {"merchantName", "乙"}, {"isDefaultSelected", "0"}};
             return settings.setIfWritable("accountInfo", QJsonArray({records[0]}), last);
         }},
    };
    for (const auto& each : changes) {
        SCOPED_TRACE(each.what);
        expectRefusedWritesKeepTheFolder(
            privateDataDirectory(), "could not be saved",
            [&] {
                UserSettings settings(path);
                return each.change(settings);
            },
            "110101199003070011");
        ASSERT_NO_FATAL_FAILURE();
        QFile::remove(path);
        UserSettings settings(path);
        settings.set("username", "13800000001");
        settings.set("accountInfo", records);
        settings.set("identityNo", "110101199003070011");
    }
    // After a refused save, the next start reads what was there before it.
    const LimitedRun refused = underFileSizeLimit(0, [&] {
        UserSettings settings(path);
        settings.set("username", "13900000000");
        return settings.setIfWritable("accountInfo", {}, choice);
    });
    EXPECT_FALSE(refused.succeeded);
    const UserSettings restarted(path);
    EXPECT_EQ(restarted.text("username"), "13800000001");
    EXPECT_EQ(restarted.value("accountInfo"), records);
    EXPECT_EQ(restarted.text("identityNo"), "110101199003070011");
    EXPECT_FALSE(QFile::exists(path + ".damaged"));
    EXPECT_EQ(modeOf(path), 0600);
}

// Fills the small disk, leaving as many bytes as given, as a page of the file system holds them; a disk that takes a
// megabyte is no small disk, and left as it is.
bool fill(const QString& path, qint64 left) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    while (filler.write(QByteArray(1024, 'f')) == 1024) {
        if (filler.size() >= 1 << 20) return false;
    }
    filler.close();
    return QFile::resize(path, std::max<qint64>(0, QFileInfo(path).size() - left));
}

// On a disk of 16 KB that is full, or that holds a page more, a save fails at once or midway. The settings say so, and
// the file keeps what it held, which the next start reads. The disk is one that a thread of the child keeps, on every
// machine, and one that the kernel makes too where it lets this user mount one.
TEST(UserSettings, SaveOnAFullDiskKeepsWhatTheFileHeld) {
    for (const SmallDisk kind : {SmallDisk::Kept, SmallDisk::Mounted}) {
        SCOPED_TRACE(kind == SmallDisk::Kept ? "on a disk that the child keeps" : "on a disk that the kernel makes");
        const QTemporaryDir folder;
        const QString path = folder.filePath("settings.json");
        const LimitedRun run = onSmallDisk(folder.path(), 16 << 10, kind, [&] {
            bool isKept = true;
            for (const qint64 left : {0, 4096}) {
                QFile::remove(folder.filePath("filler"));
                {
                    UserSettings settings(path);
                    settings.set("username", "13800000001");
                    settings.set("identityNo", "110101199003070011");
                }
                const QByteArray before = contentOf(path);
                if (!fill(folder.filePath("filler"), left)) return false;
                UserSettings settings(path);
                settings.set("realName", QString(3000, u'张'));
                const bool isTold = !settings.setIfWritable("accountInfo", {}, {{"tel", "13800000001"}});
                const QStringList there = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
                const bool isAsItWas = contentOf(path) == before && UserSettings(path).text("identityNo").size() == 18;
                if (!isTold || !isAsItWas || there != QStringList({"filler", "settings.json"})) {
                    qWarning() << "left" << left << "told" << isTold << "as it was" << isAsItWas << there;
                    isKept = false;
                }
            }
            return isKept;
        });
        // The kept disk needs only a kernel of 5.5 or later; the mounted one stands beside it where it can be made.
        if (kind == SmallDisk::Kept)
            ASSERT_TRUE(run.isPrepared) << "this kernel hands no write of a process to a thread of its own";
        else if (!run.isPrepared)
            continue;
        EXPECT_TRUE(run.ended);
        EXPECT_TRUE(run.succeeded) << run.log.toStdString();
        EXPECT_EQ(run.log.count("could not be saved"), 2) << run.log.toStdString();
        EXPECT_EQ(run.log.count("No space left on device"), 2) << run.log.toStdString();
    }
}

}  // namespace
}  // namespace vantelo

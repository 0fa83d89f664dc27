#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/core/Configuration.h"
#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"
#include "platform/devices/qt/FolderPhotoAlbum.h"
#include "readers/aldun/AldunAudio.h"
#include "readers/zezov-transport/modem/AE1_Recoverwav.h"
#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"
#include "tests/readers/aldun/Recorder.h"
#include "tests/support/RefusedWrites.h"

namespace vantelo {
namespace {

constexpr char kRefused[] = "is not written, and keeps what it held";

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void make(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct MacListener : aldun::Recorder<aldun::ZAdirudStateChangedListener> {
    void onDevicePlugged() override { note("plugged"); }
    void onDeviceUnPlugged() override { note("unplugged"); }
    void onWaitingForCardSwipeForVuZira() override { note("waiting for a swipe"); }
};

// An Aldun reader on the jack, whose replies the driver reads with its debugging log on.
struct AldunOnTheJack {
    AldunOnTheJack() {
        devices().audioJack = &jack;
        reader.setPresent(true);
        audio.setEventListener(&listener);
        audio.setDebug(1);
        audio.setCustomer(36);
        audio.open();
        listener.heard();
    }

    // The reader answers with the MAC it computed, which the driver keeps.
    void askForMac() {
        audio.Request_CheckMac(0, 0, {}, "01020304 AABBCCDD00000000"_hex);
        listener.heard();
        audio.StartRec();
        listener.heard(2s);
    }

    sandbox::SandboxAudioJack jack;
    sandbox::AldunAudioReader reader{jack, sandbox::AldunAudioReader::kPlain1000};
    MacListener listener;
    aldun::AldunAudio& audio = aldun::AldunAudio::getInstance();
};

// Every file that the program writes is written whole or not at all: on a disk that refuses it, at no byte, at a few
// or midway, the file keeps what it held, nothing is left beside it, and the failure is logged once.
TEST(WrittenFiles, EveryFileTheProgramWritesKeepsWhatItHeldWhenTheDiskRefusesIt) {
    struct Writer {
        const char* what;
        // The file it writes, which holds something already, and the words its failure is logged in.
        QString path;
        QByteArray before;
        const char* logged;
        // Writes it, and tells whether the program holds it written.
        std::function<bool()> write;
    };
    const QString data = privateDataDirectory();
    const QTemporaryDir pictures;
    const QString album = pictures.filePath("album");
    Configuration::set("phone/album", album);
    const Writer writers[] = {
        {"the user settings", data + "/settings.json", R"({"username":"13800000001"})", "could not be saved",
         [] {
             return UserSettings::standard().setIfWritable("accountInfo", {},
                                                           {{"tel", "13800000001"}, {"merchantName", "甲"}});
         }},
        {"the Aldun reader's MAC", data + "/mac.plist", "<plist/>", kRefused,
         [data] {
             AldunOnTheJack aldun;
             aldun.askForMac();
             return contentOf(data + "/mac.plist").contains("<key>mac_Value</key>");
         }},
        {"the modem's clip", zezov::AE1_Recoverwav::clipPath(), "ID3", kRefused,
         [] {
             sandbox::SandboxAudioJack jack;
             devices().audioJack = &jack;
             zezov::AE1_Recoverwav::TryRecover();
             zezov::AE1_Recoverwav::stop();
             return contentOf(zezov::AE1_Recoverwav::clipPath()).startsWith("\xFF\xFB\x92\xC0");
         }},
        {"the album's photo", album + "/20260101-000000.png", "photo", kRefused,
         [] {
             QImage photo(64, 64, QImage::Format_RGB32);
             photo.fill(Qt::darkCyan);
             return FolderPhotoAlbum().save(photo);
         }},
    };
    for (const Writer& each : writers) {
        SCOPED_TRACE(each.what);
        make(each.path, each.before);
        expectRefusedWritesKeepTheFolder(QFileInfo(each.path).path(), each.logged, each.write);
    }
}

}  // namespace
}  // namespace vantelo

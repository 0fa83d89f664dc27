#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/core/Configuration.h"
#include "platform/devices/AppState.h"
#include "platform/devices/AudioJack.h"
#include "platform/devices/BluetoothCentral.h"
#include "platform/devices/Camera.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Geocoder.h"
#include "platform/devices/Http.h"
#include "platform/devices/PhotoAlbum.h"
#include "platform/devices/qt/QtDevices.h"
#include "tests/support/DroppedCapabilities.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr Duration kPatience = 60s;

// The real devices on a machine whose system bus and sound server cannot be reached.
struct RealDevices : testing::Test, BluetoothCentralDelegate {
    RealDevices() {
        Clock::useReal();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + folder.filePath("no-bus").toUtf8());
        qputenv("PULSE_SERVER", "unix:" + folder.filePath("no-sound").toUtf8());
    }

    void onStateChanged(BluetoothState state) override { states.push_back(state); }
    void onConnectFailed(const Peripheral&, const BluetoothError& error) override { connectError = error; }

    QTemporaryDir folder;
    QtDevices installed;
    std::vector<BluetoothState> states;
    BluetoothError connectError;
};

// A plug-in stays once loaded, so an earlier case may have loaded one: only what these devices load is counted.
TEST(IdleDevices, StartNoThreadAndLoadNoPlugIn) {
    Clock::useReal();
    const auto threads = [] { return QDir("/proc/self/task").entryList(); };
    const auto loaded = [](const char* kind) {
        QFile maps("/proc/self/maps");
        EXPECT_TRUE(maps.open(QFile::ReadOnly));
        return maps.readAll().count(kind);
    };
    const QStringList before = threads();
    const auto kinds = {"/plugins/tls/", "/plugins/multimedia/", "/plugins/position/"};
    std::map<std::string, qsizetype> loadedBefore;
    for (const char* kind : kinds) loadedBefore[kind] = loaded(kind);
    const QtDevices installed;
    runFor(50ms);
    EXPECT_EQ(threads(), before);
    for (const char* kind : kinds) EXPECT_EQ(loaded(kind), loadedBefore[kind]) << kind;
}

TEST_F(RealDevices, MissingBluetoothIsUnsupported) {
    const auto central = devices().bluetooth->openCentral(*this, RunLoop::named("bluetooth"));
    EXPECT_EQ(central->state(), BluetoothState::Unknown);
    ASSERT_TRUE(driveUntil([&] { return !states.empty(); }, kPatience));

    EXPECT_FALSE(central->retrievePeripheral("no address"));
    const Peripheral reader = central->retrievePeripheral("00:11:22:33:44:55").value();
    central->scan();
    central->connect(reader);
    central->discoverServices(reader);
    EXPECT_FALSE(connectError);
    EXPECT_TRUE(driveUntil([&] { return connectError.has_value(); }, kPatience));
    central->cancelConnection(reader);
    central->stopScan();
    EXPECT_FALSE(central->isConnected(reader));
    EXPECT_THAT(states, ElementsAre(BluetoothState::Unsupported));
}

TEST_F(RealDevices, MissingLocationServiceGivesNoPosition) {
    EXPECT_FALSE(devices().location->isAllowed());
    std::vector<bool> found;
    devices().location->locate(*this, [&](const auto& coordinate) { found.push_back(coordinate.has_value()); });
    EXPECT_TRUE(found.empty());
    runFor(50ms);
    EXPECT_THAT(found, ElementsAre(false));
}

TEST_F(RealDevices, MissingSoundServerStartsNoStream) {
    EXPECT_FALSE(devices().audioJack->route());
    EXPECT_FALSE(devices().audioJack->play({}, [](auto) {}));
    EXPECT_FALSE(devices().audioJack->record(44100, [](auto) {}));
}

TEST_F(RealDevices, ThereIsNoCameraWithoutAVideoDevice) {
    const bool hasVideoDevice = !QDir("/dev").entryList({"video*"}, QDir::System).isEmpty();
    const bool isAvailable = devices().camera->isAvailable();
    EXPECT_TRUE(hasVideoDevice || !isAvailable);
    devices().camera->start(*this, [&](const QImage&) { EXPECT_TRUE(isAvailable); });
    runFor(50ms);
    devices().camera->stop();
}

TEST_F(RealDevices, LosingTheFocusIsNotTheBackground) {
    const std::pair<Qt::ApplicationState, bool> steps[] = {{Qt::ApplicationInactive, false},
                                                           {Qt::ApplicationHidden, true},
                                                           {Qt::ApplicationActive, false},
                                                           {Qt::ApplicationSuspended, true}};
    for (const auto& [state, isInBackground] : steps) {
        Q_EMIT qGuiApp->applicationStateChanged(state);
        EXPECT_EQ(devices().appState->isInBackground(), isInBackground) << state;
    }
}

TEST_F(RealDevices, TheAlbumKeepsEveryPhotoOrSaysThatItCannot) {
    Clock::useVirtual(QDateTime({2026, 6, 15}, {10, 0}));
    const QDir album(folder.filePath("new/album"));
    Configuration::set("phone/album", album.path());
    QImage photo(4, 3, QImage::Format_RGB32);
    photo.fill(Qt::red);

    EXPECT_TRUE(devices().photoAlbum->save(photo));
    EXPECT_TRUE(devices().photoAlbum->save(photo.scaled(8, 6)));
    EXPECT_FALSE(devices().photoAlbum->save(QImage()));
    EXPECT_EQ(album.entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QImage(album.filePath("20260615-100000.png")), photo);

    Configuration::set("phone/album", album.filePath("20260615-100000.png/below"));
    EXPECT_FALSE(devices().photoAlbum->save(photo));
}

// A link at a photo's name holds it, though it leads to nothing or loops: the photo takes the next name that holds
// nothing at all, and is never written where such a link leads.
TEST_F(RealDevices, ThePhotoTakesTheNextNameThatNoLinkHolds) {
    Clock::useVirtual(QDateTime({2026, 6, 15}, {10, 0}));
    const QDir album(folder.filePath("album"));
    ASSERT_TRUE(album.mkpath("."));
    Configuration::set("phone/album", album.path());
    ASSERT_TRUE(QFile::link(folder.filePath("outside.png"), album.filePath("20260615-100000.png")));
    ASSERT_TRUE(QFile::link("20260615-100000-2.png", album.filePath("20260615-100000-2.png")));
    QImage photo(4, 3, QImage::Format_RGB32);
    photo.fill(Qt::blue);

    EXPECT_TRUE(devices().photoAlbum->save(photo));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("outside.png")));
    EXPECT_EQ(QImage(album.filePath("20260615-100000-3.png")), photo);
    EXPECT_EQ(album.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"20260615-100000-2.png", "20260615-100000-3.png", "20260615-100000.png"}));
}

// A photo is never written again under its name, so what a save killed midway left is removed by the next save to
// the album: only the album writer's own new files of photos, never a file of the merchant's.
TEST_F(RealDevices, TheNextPhotoRemovesWhatAKilledSaveLeftAndNothingElse) {
    Clock::useVirtual(QDateTime({2026, 6, 15}, {10, 0}));
    const QDir album(folder.filePath("album"));
    ASSERT_TRUE(album.mkpath("."));
    Configuration::set("phone/album", album.path());
    const QStringList kept = {".20260615-095959.png.backup", ".notes.txt.Ab3xY9.vantelo-unsaved",
                              ".20260615-095959.png.Ab3xY.vantelo-unsaved", "20260615-095959.png"};
    for (const QString& name : kept + QStringList{".20260615-095959.png.Ab3xY9.vantelo-unsaved"}) {
        QFile file(album.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("realName");
    }
    QImage photo(4, 3, QImage::Format_RGB32);
    photo.fill(Qt::green);

    EXPECT_TRUE(devices().photoAlbum->save(photo));
    QStringList expected = kept + QStringList{"20260615-100000.png"};
    expected.sort();
    EXPECT_EQ(album.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot), expected);
}

// As ls shows it, in octal.
std::string modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return "missing";
    return QString::number(status.st_mode & 07777, 8).toStdString();
}

// A umask of 0 would open a new file to every local user, and one of 0777 would shut its owner out too.
TEST_F(RealDevices, TheAlbumAndEveryPhotoInItAreTheOwnersAloneWhateverTheUmask) {
    QImage photo(4, 3, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    constexpr auto kEveryone = QFile::Permissions(0x7777);
    const QString widened = folder.filePath("widened");
    const QString earlier = widened + "/20250101-090000.png";
    QDir().mkdir(widened);
    photo.save(earlier);
    for (const mode_t umask : {0000, 0777}) {
        const mode_t before = ::umask(umask);
        // A new album in a folder that is new too, as the first photo of a user without a pictures folder makes.
        for (const QString& album : {folder.filePath(QString("fresh-%1/photos").arg(umask)), widened}) {
            QFile::setPermissions(widened, kEveryone);
            QFile::setPermissions(earlier, kEveryone);
            Configuration::set("phone/album", album);
            EXPECT_TRUE(devices().photoAlbum->save(photo));
            EXPECT_EQ(modeOf(album), "700") << album.toStdString();
            for (const QFileInfo& file : QDir(album).entryInfoList(QDir::Files | QDir::Hidden)) {
                EXPECT_EQ(modeOf(file.filePath()), "600") << file.filePath().toStdString();
                EXPECT_EQ(QImage(file.filePath()), photo) << file.filePath().toStdString();
            }
        }
        ::umask(before);
    }
    EXPECT_EQ(QDir(widened).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// What a link in the album leads to may be anyone's file or folder, anywhere: narrowing the album never reaches it. The
// album's own path is the merchant's setting, and a link there leads to the album itself.
TEST_F(RealDevices, TheAlbumNarrowsNothingThroughALinkInIt) {
    QImage photo(4, 3, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const QString elsewhere = folder.filePath("elsewhere");
    const QString outsider = elsewhere + "/notes.png";
    QDir().mkdir(elsewhere);
    photo.save(outsider);
    const QString album = folder.filePath("album");
    QDir().mkdir(album);
    ASSERT_TRUE(QFile::link(outsider, album + "/linked.png"));
    for (const QString& path : {elsewhere, outsider, album}) ::chmod(QFile::encodeName(path), 0755);

    Configuration::set("phone/album", album);
    EXPECT_TRUE(devices().photoAlbum->save(photo));
    EXPECT_EQ(modeOf(album), "700");
    EXPECT_EQ(modeOf(outsider), "755");

    // An album that is itself a link is narrowed, with its photos, as a folder at the path would be.
    const QString linked = folder.filePath("linked-album");
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    Configuration::set("phone/album", linked);
    EXPECT_TRUE(devices().photoAlbum->save(photo));
    EXPECT_EQ(modeOf(elsewhere), "700");
    EXPECT_EQ(modeOf(outsider), "600");
    EXPECT_EQ(modeOf(linked), "700");
    const QStringList kept = QDir(elsewhere).entryList({"2*.png"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(modeOf(elsewhere + '/' + kept.first()), "600");
    EXPECT_EQ(QImage(elsewhere + '/' + kept.first()), photo);
}

// A folder shared with others, or a link to one, is not the merchant's to narrow: it takes the photo all the same,
// and that photo is the merchant's alone. One that the merchant may not write to takes none, and the log says which.
TEST_F(RealDevices, TheAlbumInAFolderOfAnotherOwnerKeepsEachPhotoTheOwnersAloneAndTheLogSaysWhatWasDone) {
    constexpr uid_t kNobody = 65534;
    // Pixels of this run's own, so that its photos are told from any other's in a folder that others share.
    QImage photo(4, 3, QImage::Format_RGB32);
    for (int pixel = 0; pixel < photo.width() * photo.height(); ++pixel)
        photo.setPixel(pixel % photo.width(), pixel / photo.width(), QRandomGenerator::system()->generate());
    const auto othersFolder = [&](const char* name, mode_t mode) {
        const QString made = folder.filePath(name);
        QDir().mkdir(made);
        EXPECT_EQ(::chown(QFile::encodeName(made), kNobody, kNobody), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(made), mode), 0);
        return made;
    };
    // Root hands two folders of its own to another owner. Anyone else can make no folder of another owner, and takes
    // the system's: the temporary folder, which is everyone's to write in, and the root folder, which is shut.
    const bool isRoot = ::geteuid() == 0;
    const QString shared = isRoot ? othersFolder("shared", 0777) : "/tmp";
    const QString closed = isRoot ? othersFolder("closed", 0755) : "/";
    for (const QString& album : {shared, closed})
        ASSERT_NE(QFileInfo(album).ownerId(), ::geteuid()) << album.toStdString();
    const QString linked = folder.filePath("linked-shared");
    ASSERT_TRUE(QFile::link(shared, linked));
    const std::string sharedMode = modeOf(shared);
    // What others write in the system's folders meanwhile is theirs: only the photos of this run's pixels are counted,
    // and only those removed. A photo is a regular file of the user's, named as the album names them, so nothing else
    // there is opened.
    const auto photosOfThisRun = [&](const QString& album) {
        static const QRegularExpression kPhoto(R"(^\d{8}-\d{6}(-\d+)?\.png$)");
        QStringList made;
        for (const QFileInfo& entry : QDir(album).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!entry.isSymLink() && entry.ownerId() == ::geteuid() && kPhoto.match(entry.fileName()).hasMatch() &&
                QImage(entry.filePath()) == photo)
                made << entry.filePath();
        return made;
    };
    const auto entries = [](const QString& album) {
        return QDir(album).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    // Root may change the mode of any file and write in any folder; a merchant may not.
    const DroppedCapabilities unprivileged({CAP_FOWNER, CAP_DAC_OVERRIDE});
    const LogCapture log;
    for (const QString& album : {shared, linked, closed}) {
        Configuration::set("phone/album", album);
        for (int photos = 0; photos < 2; ++photos)
            EXPECT_EQ(devices().photoAlbum->save(photo), album != closed) << album.toStdString();
    }
    EXPECT_EQ(modeOf(shared), sharedMode);
    const QStringList kept = photosOfThisRun(shared);
    EXPECT_EQ(kept.size(), 4) << kept.join(' ').toStdString();
    for (const QString& path : kept) EXPECT_EQ(modeOf(path), "600") << path.toStdString();
    // In folders of its own, nothing but the photos is left behind.
    if (isRoot) {
        EXPECT_EQ(entries(shared).size(), 4);
        EXPECT_EQ(entries(closed), QStringList());
    }
    for (const QString& path : kept) QFile::remove(path);
    EXPECT_EQ(photosOfThisRun(closed), QStringList());
    // Once for each path the album was set to, with what became of its first photo.
    const QStringList told = log.text().split('\n').filter("is left as it was");
    ASSERT_EQ(told.size(), 3) << log.text().toStdString();
    for (int path = 0; path < 2; ++path)
        EXPECT_THAT(told[path].toStdString(), HasSubstr("saved in it is the owner's alone"));
    EXPECT_THAT(told[2].toStdString(),
                AllOf(HasSubstr("The album " + closed.toStdString() + " is left"),
                      HasSubstr("could not be saved in it (Permission denied)"), Not(HasSubstr("owner's alone"))));
}

struct Geocoding : RealDevices, Http {
    Geocoding() { devices().http = this; }

    void send(const HttpRequest& request, Completion completion) override {
        asked.push_back(request.url.toString().toStdString());
        RunLoop::main().post(*this, [this, completion] { completion(response); });
    }

    std::optional<Address> lookUp() {
        std::vector<std::optional<Address>> results;
        devices().geocoder->reverseGeocode(*this, {.longitude = 120.15, .latitude = 30.28},
                                           [&](const auto& address) { results.push_back(address); });
        EXPECT_TRUE(results.empty());
        driveUntil([&] { return !results.empty(); }, kPatience);
        return results.at(0);
    }

    std::optional<HttpResponse> response;
    std::vector<std::string> asked;
};

TEST_F(Geocoding, NamesThePlace) {
    Configuration::set("phone/geocoder", "https://geo.example.com/reverse?key=k");
    response = {200, R"({"address":{"state":"浙江省","city":"杭州市","suburb":"西湖区","road":"文三路"}})"};
    const Address address = lookUp().value();
    EXPECT_EQ(QStringList({address.province, address.city, address.district, address.streetName}).join(' '),
              "浙江省 杭州市 西湖区 文三路");
    EXPECT_TRUE(address.streetNumber.isNull());
    EXPECT_THAT(asked, ElementsAre("https://geo.example.com/reverse?key=k&format=json&lat=30.280000&lon=120.150000"
                                   "&accept-language=zh-CN"));
}

TEST_F(Geocoding, FailsWithoutAServiceOrAnAddressInItsReply) {
    EXPECT_FALSE(lookUp());
    EXPECT_TRUE(asked.empty());

    Configuration::set("phone/geocoder", "https://geo.example.com/reverse");
    const std::optional<HttpResponse> responses[] = {std::nullopt, HttpResponse{500, R"({"address":{"city":"x"}})"},
                                                     HttpResponse{200, "<html>"},
                                                     HttpResponse{200, R"({"error":"Unable to geocode"})"}};
    for (const auto& bad : responses) {
        response = bad;
        EXPECT_FALSE(lookUp());
    }
}

}  // namespace
}  // namespace vantelo

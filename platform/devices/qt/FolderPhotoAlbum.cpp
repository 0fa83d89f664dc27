#include "platform/devices/qt/FolderPhotoAlbum.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/Clock.h"
#include "platform/core/Configuration.h"

namespace vantelo {
namespace {

const auto kAlbum = textSetting("phone/album");

QDir albumFolder() {
    const QString folder = kAlbum();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/Vantelo" : folder;
}

QString unusedPath(const QDir& folder) {
    const QString stamp = Clock::now().toString("yyyyMMdd-HHmmss");
    QString name = stamp + ".png";
    for (int number = 2; folder.exists(name); ++number) name = QString("%1-%2.png").arg(stamp).arg(number);
    return folder.filePath(name);
}

}  // namespace

bool FolderPhotoAlbum::save(const QImage& photo) {
    const QDir folder = albumFolder();
    if (!folder.mkpath(".")) return false;
    QSaveFile file(unusedPath(folder));
    return file.open(QIODevice::WriteOnly) && photo.save(&file, "PNG") && file.commit();
}

}  // namespace vantelo

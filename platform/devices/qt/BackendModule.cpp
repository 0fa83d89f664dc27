#include "platform/devices/qt/BackendModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(devicesLog, "devices");

}  // namespace

QString BackendModule::folder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib");
}

void (*BackendModule::entry(const QString& folder, const char* name))() {
    QLibrary module(QDir(folder).filePath(QString("libvantelo_%1.so").arg(name)));
    if (const QFunctionPointer make = module.resolve(QByteArray("vantelo_") + name)) return make;
    qCWarning(devicesLog).noquote() << "The device" << name << "is missing:" << module.errorString();
    return nullptr;
}

}  // namespace vantelo

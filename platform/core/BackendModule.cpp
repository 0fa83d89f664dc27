/*
 * Finds the folder this library was loaded from and resolves a module's maker function there.
 */
#include "platform/core/BackendModule.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/core/Log.h"

namespace vantelo {
namespace {

VANTELO_LOG(modulesLog, "modules");

// An address inside this library, to find where it was loaded from.
const char kAnchor = 0;

}  // namespace

QString BackendModule::folder() {
    Dl_info info{};
    if (dladdr(&kAnchor, &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// For the name "ciphers" this opens libvantelo_ciphers.so and looks up vantelo_ciphers. The
// QLibrary object going out of scope does not unload the file, so the returned pointer stays
// valid.
void (*BackendModule::entry(const QString& folder, const char* name))() {
    QLibrary module(QDir(folder).filePath(QString("libvantelo_%1.so").arg(name)));
    if (const QFunctionPointer make = module.resolve(QByteArray("vantelo_") + name)) return make;
    qCWarning(modulesLog).noquote() << "The module" << name << "is missing:" << module.errorString();
    return nullptr;
}

}  // namespace vantelo

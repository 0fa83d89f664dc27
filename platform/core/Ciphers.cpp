/*
 * Opens the cipher module once and shares the object among callers.
 */
#include "platform/core/Ciphers.h"

#include "platform/core/BackendModule.h"

namespace vantelo {

Ciphers* Ciphers::system() {
    // A failed opening is remembered too, so later calls are refused without another try.
    static const std::unique_ptr<Ciphers> opened = BackendModule::open<Ciphers>(BackendModule::folder(), "ciphers");
    if (!opened) BackendModule::refuse("ciphers");
    return opened.get();
}

}  // namespace vantelo

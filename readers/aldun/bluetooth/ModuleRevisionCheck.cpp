#include "readers/aldun/bluetooth/ModuleRevisionCheck.h"

#include "readers/aldun/DebugLog.h"
#include "readers/aldun/bluetooth/AldunMyPeripheral.h"
#include "readers/aldun/protocol/Hex.h"

namespace vantelo::aldun {
namespace {

struct Revision {
    const char* label;
    const char* hardware;
    const char* firmware;
    std::uint16_t address;
};

constexpr Revision kRevisions[] = {
    {"MODULE_A_HW", "353035305f535050", "32303233303230", 0xD97E},
    {"MODULE_B_HW", "353035305f424c455452", "32303032303130", 0x4833},
};

const Bytes kRightValue = bigEndian(23, 2);

// The prefixes are compared in decimal, which hardly any module matches. Reading them as ASCII would start writing to
// the memory of modules that have always worked without it.
bool begins(const QString& revision, const char* prefix) {
    return revision.startsWith(stringFromHexString(prefix));
}

}  // namespace

void ModuleRevisionCheck::didUpdateHardwareRevision(AldunMyPeripheral& module, const QString& text,
                                                    const BluetoothError& error) {
    if (error) return;
    hardwareRevision_ = text;
    for (const Revision& revision : kRevisions) {
        if (!begins(text, revision.hardware)) continue;
        qCDebug(aldunLog) << revision.label;
        return module.readFirmwareRevision();
    }
    module.setTransDataNotification(true);
}

void ModuleRevisionCheck::didUpdateFirmwareRevision(AldunMyPeripheral& module, const QString& text,
                                                    const BluetoothError& error) {
    module.setTransDataNotification(true);
    if (error) return;
    firmwareRevision_ = text;
    for (const Revision& revision : kRevisions)
        if (begins(text, revision.firmware)) return module.readMemoryValue(revision.address, kRightValue.size());
}

void ModuleRevisionCheck::didReceiveMemoryAddress(AldunMyPeripheral& module, std::uint16_t address, ByteView data) {
    module.setTransDataNotification(true);
    Bytes value = toBytes(data);
    value.resize(kRightValue.size());
    if (value == kRightValue) return;
    for (const Revision& revision : kRevisions)
        if (address == revision.address && begins(hardwareRevision_, revision.hardware) &&
            begins(firmwareRevision_, revision.firmware))
            return module.writeMemoryValue(address, kRightValue);
}

void ModuleRevisionCheck::didWriteMemoryAddress(AldunMyPeripheral& module, const ModuleError& error) {
    if (!error) module.setTransDataNotification(true);
}

}  // namespace vantelo::aldun

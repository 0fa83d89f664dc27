/*
 * Passes a device's values to the central linked to it and lets the device end that link; with no
 * central, none of this has an effect.
 */
#include "sandbox/links/BluetoothDevice.h"

#include "sandbox/links/SandboxCentral.h"

namespace vantelo::sandbox {

void BluetoothDevice::notify(const Characteristic& characteristic, ByteView value) {
    if (central_ && notifying_.contains(characteristic))
        central_->report(&BluetoothCentralDelegate::onValue, peripheral, characteristic, toBytes(value), std::nullopt);
}

// An empty value sends nothing; 45 bytes at size 20 go out as 20, 20 and 5.
void BluetoothDevice::notifyInPieces(const Characteristic& characteristic, ByteView value, std::size_t pieceSize) {
    for (std::size_t at = 0; at < value.size(); at += pieceSize)
        notify(characteristic, value.subspan(at, std::min(pieceSize, value.size() - at)));
}

void BluetoothDevice::dropLink() {
    if (central_) central_->unlink(*this, "The connection has timed out.");
}

}  // namespace vantelo::sandbox

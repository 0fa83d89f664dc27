/*
 * Keeps one sdk::Orvek for the process, made on first use, and stays its delegate throughout.
 * Callbacks are relayed to the ShareOrvekDelegate set last, if there is one, so screens take over
 * from each other through attach while the library object stays the same.
 */
#include "app/binding/ShareOrvek.h"
#include "platform/core/Shared.h"

namespace vantelo {

ShareOrvek& ShareOrvek::shareOrvek() {
    static Shared<ShareOrvek> owner([] { return new ShareOrvek; });
    return *owner;
}

// Calling this without an argument also detaches the present delegate, even when the caller only
// wants to read isConnected.
sdk::Orvek& ShareOrvek::attach(ShareOrvekDelegate* delegate) {
    shareOrvek().setDelegate(delegate);
    return shareOrvek().CreatOrvek();
}

sdk::Orvek& ShareOrvek::CreatOrvek() {
    if (!orvek_) {
        orvek_ = std::make_unique<sdk::Orvek>(sdk::ENCRYPT_TYPE_FIXED_KEY, "");
        orvek_->setDelegate(this);
        orvek_->setDeviceType(sdk::DEVICE_TYPE_FF00);
    }
    return *orvek_;
}

void ShareOrvek::onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices& all) {
    if (delegate_) delegate_->onFoundDevice(device, all);
}

void ShareOrvek::onScanFinished(const sdk::FoundDevices& all) {
    if (delegate_) delegate_->onScanFinished(all);
}

void ShareOrvek::onDeviceConnected() {
    if (delegate_) delegate_->onDeviceConnected();
}

void ShareOrvek::onConnectFailed() {
    if (delegate_) delegate_->onConnectFailed();
}

void ShareOrvek::onDeviceDisconnected() {
    if (delegate_) delegate_->onDeviceDisconnected();
    // Cleared after the delegate has run, which therefore still sees the flag as the library left
    // it.
    orvek_->isConnected = false;
}

void ShareOrvek::onResponse(int type, const QString& data, int code, const QString&) {
    if (delegate_) delegate_->onResponse(type, data, code);
}

}  // namespace vantelo

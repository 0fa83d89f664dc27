#pragma once

#include "sdk/Orvek.h"

namespace vantelo {

// What the library tells whoever drives the library reader at present.
class ShareOrvekDelegate : public virtual Owner {
public:
    virtual void onFoundDevice(const sdk::FoundDevice&, const sdk::FoundDevices& /*all*/) {}
    virtual void onScanFinished(const sdk::FoundDevices&) {}
    virtual void onDeviceConnected() {}
    virtual void onDeviceDisconnected() {}
    virtual void onResponse(int /*type*/, const QString& /*data*/, int /*code*/) {}
    virtual void onConnectFailed() {}
};

// The owner of the process's one library object. It passes the library's callbacks on to the delegate that attached
// last, for as long as that lives.
class ShareOrvek final : private sdk::OrvekDelegate {
public:
    static ShareOrvek& shareOrvek();
    // Sets the delegate and gives the library object. Without a delegate the callbacks are dropped.
    static sdk::Orvek& attach(ShareOrvekDelegate* delegate = nullptr);

    // Makes the library object, the first time.
    sdk::Orvek& CreatOrvek();
    // Null before that.
    sdk::Orvek* orvek() const { return orvek_.get(); }

    ShareOrvekDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ShareOrvekDelegate* delegate) { delegate_ = delegate; }

private:
    ShareOrvek() = default;

    void onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices& all) override;
    void onScanFinished(const sdk::FoundDevices& all) override;
    void onDeviceConnected() override;
    void onConnectFailed() override;
    void onDeviceDisconnected() override;
    void onResponse(int type, const QString& data, int code, const QString& frame) override;

    std::unique_ptr<sdk::Orvek> orvek_;
    Weak<ShareOrvekDelegate> delegate_;
};

}  // namespace vantelo

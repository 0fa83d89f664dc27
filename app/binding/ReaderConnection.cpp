#include "app/binding/ReaderConnection.h"

#include "app/binding/AldunLink.h"
#include "app/binding/BluetoothWatch.h"
#include "app/binding/ShareOrvek.h"
#include "app/binding/ZezovLink.h"
#include "app/shell/CustomAlertView.h"

namespace vantelo {
namespace {

// Scans for the reader's name. The merchant then taps the row to connect.
class LibraryConnection : public ReaderConnection, private ShareOrvekDelegate {
public:
    LibraryConnection(const ReaderFamily& family, const QString& posSn, Events events)
        : ReaderConnection(family, posSn, std::move(events)) {}

    void start() override {
        radio_.start();
        orvek_ = &ShareOrvek::attach(this);
        found_.reset();
        events_.showRow({.isBusy = true});
        orvek_->scan();
        isScanning_ = true;
    }

    void stop() override {
        radio_.stop();
        if (isScanning_) orvek_->stopScan();
        // A reader left half connected stops advertising, and no later scan would find it again.
        if (isConnecting_) orvek_->disconnect();
        isConnecting_ = false;
        renew();
    }

    void tapRow() override {
        showReader("正在连接机具...", true);
        isConnecting_ = true;
        orvek_->connect(*found_);
    }

private:
    void onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices&) override {
        if (found_ || !isMerchants(device.advertisementData.localName)) return;
        found_ = device;
        showNotConnected();
        orvek_->stopScan();
        CustomAlertView::showMsg("请选择已绑定的设备");
    }

    void onScanFinished(const sdk::FoundDevices&) override {
        isScanning_ = false;
        if (!found_) events_.showRow({});
    }

    void onDeviceConnected() override {
        isConnecting_ = false;
        orvek_->isConnected = true;
        showReader("已连接", false);
        events_.onConnected();
    }

    void onConnectFailed() override { showNotConnected(); }
    void onDeviceDisconnected() override { showNotConnected(); }

    void showNotConnected() {
        if (found_) showReader("未连接", false);
    }

    BluetoothWatch radio_;
    sdk::Orvek* orvek_ = nullptr;
    std::optional<sdk::FoundDevice> found_;
    bool isScanning_ = false;
    // From the tap on the row until the reader is ready.
    bool isConnecting_ = false;
};

// Searches without end, and opens the reader as soon as it is seen.
class AldunConnection : public ReaderConnection,
                        private aldun::CommunicationCallBack,
                        private aldun::DeviceSearchListener {
public:
    AldunConnection(const ReaderFamily& family, const QString& posSn, Events events)
        : ReaderConnection(family, posSn, std::move(events)) {}

    void start() override {
        showReader("", true);
        radio_.start([this] { onPoweredOn(); });
    }

    void stop() override {
        radio_.stop();
        // So that the end of this search starts no other.
        renew();
        if (!reader_) return;
        destoryAldun();
        std::exchange(reader_, nullptr)->stopSearching();
    }

private:
    static constexpr int kDebugLevel = 6;
    static constexpr long kSearchMilliseconds = 60'000;
    static constexpr long kOpenMilliseconds = 10'000;

    void onPoweredOn() {
        reader_ = &creatAldun(this);
        reader_->setDebug(kDebugLevel);
        if (!reader_->isConnected()) return search();
        showMatch();
        events_.onConnected();
    }

    void search() {
        isMatched_ = false;
        showReader("正在搜索机具...", true);
        reader_->searchDevices(this, kSearchMilliseconds);
    }

    void showMatch() {
        isMatched_ = true;
        showReader("正在连接机具...", true);
    }

    void discoverBLeDevice(const QMap<QString, QString>& device) override {
        const QString identifier = device[kMainKey];
        if (isMatched_ || !isMerchants(device[identifier])) return;
        showMatch();
        const Token stay = token();
        isOpening_ = true;
        const bool isOpen = reader_->openDevice(identifier, this, kOpenMilliseconds) == 0;
        isOpening_ = false;
        // Opening turns the loops, so the screen may have left the view meanwhile.
        if (!stay.expired()) isOpen ? events_.onConnected() : search();
    }

    void discoverComplete() override {
        if (!isMatched_) search();
    }

    void onError(int, const QString&) override {
        if (!isOpening_) RunLoop::main().post(*this, [this] { search(); });
    }

    void dataArrive(const aldun::RetData* record, int) override {
        if (record && !isKnownAldunStatus(record->status)) RunLoop::main().post(*this, events_.onGivenUp);
    }

    BluetoothWatch radio_;
    aldun::AldunCommunicationManagerBase* reader_ = nullptr;
    bool isMatched_ = false;
    bool isOpening_ = false;
};

// Asks whatever is plugged into the jack for its serial. Its row shows the serial alone.
class ZezovConnection : public ReaderConnection, private zezov::DezErezoControllerDelegate {
public:
    ZezovConnection(const ReaderFamily& family, const QString& posSn, Events events)
        : ReaderConnection(family, posSn, std::move(events)) {}

    void start() override {
        showReader({}, true);
        reader_ = &creatZEZOV(*this);
        if (reader_->isDevicePresent()) askWhoItIs();
    }

    void stop() override { destroyZEZOV(); }

    void tapRow() override { reader_->isDevicePresent() ? askWhoItIs() : CustomAlertView::showMsg("ZEZOV连接失败"); }

private:
    void askWhoItIs() {
        showReader({}, true);
        reader_->getDeviceInfo();
    }

    void onDevicePlugged() override { askWhoItIs(); }

    void onDeviceUnplugged() override {
        showReader({}, true);
        CustomAlertView::showMsg("ZEZOV已断开");
    }

    void onReturnDeviceInfo(const QVariantMap& deviceInfo) override {
        showReader({}, false);
        if (checkZezovReader(deviceInfo, posSn_)) events_.onConnected();
    }

    void onError(zezov::ErrorType type, const QString&) override { showZezovError(type); }

    zezov::DezErezoController* reader_ = nullptr;
};

}  // namespace

std::unique_ptr<ReaderConnection> ReaderConnection::make(const ReaderFamily& family, const QString& posSn,
                                                         Events events) {
    if (family.driver == ReaderFamily::Library)
        return std::make_unique<LibraryConnection>(family, posSn, std::move(events));
    if (family.driver == ReaderFamily::Zezov)
        return std::make_unique<ZezovConnection>(family, posSn, std::move(events));
    return std::make_unique<AldunConnection>(family, posSn, std::move(events));
}

}  // namespace vantelo

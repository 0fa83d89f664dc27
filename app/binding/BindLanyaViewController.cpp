#include "app/binding/BindLanyaViewController.h"

#include "app/binding/AldunLink.h"
#include "app/binding/ReaderLinkPicture.h"
#include "app/shell/Unity.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;
using aldun::AldunCommunicationManagerBase;

namespace {

const bool kIsScene = Unity::addScene<BindLanyaViewController>("BindLanyaViewController");

constexpr long kAldunSearchMilliseconds = 5000;
constexpr char kFailure[] = "绑定失败,请重新绑定";

}  // namespace

void BindLanyaViewController::viewDidLoad() {
    addleftAndTitle("蓝牙设备绑定");
    Label* hint = label("请打开刷卡器和手机蓝牙", scaled(14), kSecondary)->centred();
    table_ = column({});
    setContent(page({
        column({new ReaderLinkPicture(*family), hint})->filled(kWhite, kRadius)->padded(kGap, 20),
        row({space(4), caption("点击设备完成绑定")}, 0),
        table_,
    }));
    if (family->driver == ReaderFamily::Library) {
        isSearching_ = true;
        ShareOrvek::attach(this).scan();
    } else if (!creatAldun().isConnected()) {
        scanAldun();
    }
    showReaders();
}

void BindLanyaViewController::viewWillAppear() {
    BindReaderViewController::viewWillAppear();
    findCity([this] { showReaders(); });
}

void BindLanyaViewController::viewWillDisappear() {
    BindReaderViewController::viewWillDisappear();
    if (family->driver == ReaderFamily::Aldun) AldunCommunicationManagerBase::getInstance().stopSearching();
}

void BindLanyaViewController::scanAldun() {
    isSearching_ = true;
    AldunCommunicationManagerBase::getInstance().searchDevices(this, kAldunSearchMilliseconds);
}

void BindLanyaViewController::discoverBLeDevice(const QMap<QString, QString>& device) {
    const QString name = device[device[kMainKey]];
    if (name.size() >= family->serialLength) list(family->cut(name));
    // So the search ends only when nothing has been heard for its whole time.
    if (isInView()) scanAldun();
}

void BindLanyaViewController::discoverComplete() {
    endSearch();
}

void BindLanyaViewController::onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices&) {
    list(device.advertisementData.localName);
}

void BindLanyaViewController::onScanFinished(const sdk::FoundDevices&) {
    endSearch();
}

void BindLanyaViewController::endSearch() {
    isSearching_ = false;
    showReaders();
}

void BindLanyaViewController::list(const QString& serial) {
    if (ReaderFamily::of(serial) != family || serials_.contains(serial)) return;
    serials_.append(serial);
    showReaders();
}

void BindLanyaViewController::showReaders() {
    // No reader can be bound without the city, so none is named until it is known.
    std::vector<QWidget*> rows;
    for (const QString& serial : knowsCity() ? serials_ : QStringList())
        rows.push_back(menuRow("bluetooth", serial, [this, serial] { tapRow(serial); }));
    if (rows.empty()) {
        // The placeholder row, which says what is awaited while something is.
        Items awaited;
        if (!knowsCity() || isSearching_)
            awaited = {new ActivityIndicator(18),
                       grow(label(knowsCity() ? "正在搜索..." : "正在定位...", kBody, kGrey))};
        rows.push_back(new Tappable(listRow(awaited), [this] { tapRow({}); }));
    }
    table_->clear();
    table_->add(card(rows));
}

void BindLanyaViewController::tapRow(const QString& serial) {
    if (!knowsCity()) {
        Alert::show({"提示", "当前未获取到地理位置,请重新绑定设备"}, *this, [this](int) { pop(); });
    } else if (!serial.isEmpty()) {
        bind(
            serial, serial, [this](const QString&) { flashAndPop(kFailure); }, flashing(kFailure, kOutcomeTime));
    }
}

}  // namespace vantelo

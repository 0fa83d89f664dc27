#include "app/binding/BindLanyaViewController.h"

#include "app/binding/AldunLink.h"
#include "app/binding/ReaderLinkPicture.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;
using aldun::AldunCommunicationManagerBase;

namespace {

const bool kIsScene = Unity::addScene<BindLanyaViewController>("BindLanyaViewController");

constexpr long kAldunSearchMilliseconds = 5000;
constexpr char kFailure[] = "绑定失败,请重新绑定";
// Read out for the blank row of an empty list.
constexpr char kNoReaders[] = "设备列表";
const QSize kAldunPicture(70, 46);

}  // namespace

void BindLanyaViewController::viewDidLoad() {
    addleftAndTitle("蓝牙设备绑定");
    setBackground(kWhite);
    Label* hint = label("请打开刷卡器和手机蓝牙\n点击设备完成绑定", scaled(17), kSecondary)->centred()->wrapped();
    // An Aldun reader is drawn at the size its picture has on this screen, not at the phone's.
    auto* picture = family->driver == ReaderFamily::Aldun ? new ReaderLinkPicture(*family, kAldunPicture)
                                                          : new ReaderLinkPicture(*family);
    table_ = column({}, 0);
    setContent(page({column({picture, hint})->padded(kGap, 20), table_}, 0, 0));
    if (family->driver == ReaderFamily::Library)
        ShareOrvek::attach(this).scan();
    else if (!creatAldun().isConnected())
        scanAldun();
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
    AldunCommunicationManagerBase::getInstance().searchDevices(this, kAldunSearchMilliseconds);
}

void BindLanyaViewController::discoverBLeDevice(const QMap<QString, QString>& device) {
    list(device[device[kMainKey]]);
    // So the search ends only when nothing has been heard for its whole time.
    if (isInView()) scanAldun();
}

void BindLanyaViewController::onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices&) {
    list(device.advertisementData.localName);
}

void BindLanyaViewController::list(const QString& name) {
    if (ReaderFamily::of(name) != family || names_.contains(name)) return;
    names_.append(name);
    showReaders();
}

QString BindLanyaViewController::serialOf(const QString& name) const {
    // A library reader advertises its serial; an Aldun reader's name starts with it, and a shorter one names none.
    if (family->driver == ReaderFamily::Library) return name;
    return name.size() >= family->serialLength ? family->cut(name) : QString();
}

void BindLanyaViewController::showReaders() {
    // No reader can be bound without the city, so the rows stay blank until it is known.
    std::vector<QWidget*> rows;
    const int type = family->driver == ReaderFamily::Library ? scaled(17) : rowType();
    for (const QString& name : std::as_const(names_)) {
        const QString serial = serialOf(name);
        rows.push_back(new Tappable(listRow({label(knowsCity() ? serial : "", type)}, scaled(44)),
                                    [this, serial] { tapRow(serial); }));
    }
    if (rows.empty()) {
        rows.push_back(new Tappable(listRow({}, scaled(44)), [this] { tapRow({}); }));
        rows.back()->setAccessibleName(kNoReaders);
    }
    table_->clear();
    const Rule line{.left = kMargin};
    table_->add(plainList(rows, {.between = line, .bottom = line}));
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

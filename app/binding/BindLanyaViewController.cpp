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
    // Readers are heard one at a time, each a row more at the end of the list.
    table_ = new TableView;
    table_->rowCount = [this](int) { return std::max<int>(1, names_->size()); };
    table_->rowHeight = [height = scaled(44)](IndexPath) { return height; };
    table_->cell = [this](IndexPath index) { return makeRow(index.row); };
    table_->lines = [](int) {
        const Rule line{.left = kMargin};
        return ListLines{.between = line, .bottom = line};
    };
    table_->onSelect = [this](IndexPath index) {
        tapRow(names_->isEmpty() ? QString() : serialOf((*names_)[index.row]));
    };
    setContent(column({column({picture, hint})->padded(kGap, 20), grow(table_)}, 0));
    table_->reloadData();
    if (family->driver == ReaderFamily::Library)
        ShareOrvek::attach(this).scan();
    else if (!creatAldun().isConnected())
        scanAldun();
}

void BindLanyaViewController::viewWillAppear() {
    BindReaderViewController::viewWillAppear();
    findCity([this] { table_->reloadData(); });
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
    if (ReaderFamily::of(name) != family || listed_.contains(name)) return;
    listed_.insert(name);
    const auto add = [&](QStringList& names) { names.append(name); };
    // The first takes the blank row's place.
    if (names_->isEmpty())
        table_->reloadData(names_, add);
    else
        table_->appendRows(names_, add);
}

QString BindLanyaViewController::serialOf(const QString& name) const {
    // A library reader advertises its serial; an Aldun reader's name starts with it, and a shorter one names none.
    if (family->driver == ReaderFamily::Library) return name;
    return name.size() >= family->serialLength ? family->cut(name) : QString();
}

QWidget* BindLanyaViewController::makeRow(int row) const {
    // No reader can be bound without the city, so the rows stay blank until it is known.
    if (names_->isEmpty()) {
        Box* blank = listRow({}, scaled(44));
        blank->setAccessibleName(kNoReaders);
        return blank;
    }
    const int type = family->driver == ReaderFamily::Library ? scaled(17) : rowType();
    return listRow({label(knowsCity() ? serialOf((*names_)[row]) : "", type)}, scaled(44));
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

#include "app/binding/LanyaViewController.h"

#include "app/binding/ReaderLinkPicture.h"
#include "app/payment/BCardEnterViewController.h"
#include "app/payment/CardRoad.h"
#include "app/shell/Unity.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<LanyaViewController>("LanyaViewController");

struct LinkLook {
    const char* title;
    const char* heading;
    std::array<const char*, 4> hints;
};

constexpr LinkLook kBluetooth{
    "连接蓝牙设备",
    "蓝牙连接刷卡器",
    {"1.请保持蓝牙设备已开机及电量充足", "2.手机与设备保持在5米范围之内", "3.请确认手机网络环境良好",
     "4.请将手机蓝牙已开启"},
};
constexpr LinkLook kAudio{
    "连接音频设备",
    "音频刷卡器",
    {"1.请保持音频设备电量充足", "2.请确保手机已开启到最大音量", "3.请确认手机网络环境良好",
     "4.请将音频设备插入到手机耳机孔中"},
};

const LinkLook& lookOf(const ReaderFamily& family) {
    return family.driver == ReaderFamily::Zezov ? kAudio : kBluetooth;
}

// The hints of an Aldun reader keep the theme's type.
int hintType(const ReaderFamily& family) {
    return family.driver == ReaderFamily::Aldun ? kBody : scaled(16);
}

}  // namespace

void LanyaViewController::viewDidLoad() {
    if (isChangeCustomer) announceMerchant();
    family_ = ReaderFamily::of(posSn_lanyaVC);
    addleftAndTitle(family_ ? lookOf(*family_).title : "");
    setBackground(kWhite);
    if (!family_) return;

    const LinkLook& look = lookOf(*family_);
    Box* hints = column({}, 6);
    for (const char* hint : look.hints) hints->add(label(hint, hintType(*family_), kSecondary)->wrapped());
    table_ = column({});
    setContent(page(
        {
            column({new ReaderLinkPicture(*family_), separator(0), hints}, kMargin)->padded(20, scaled(16)),
            row({caption(look.heading)})->padded(kMargin, 0),
            table_,
        },
        0, kGap));

    connection_ = ReaderConnection::make(*family_, posSn_lanyaVC,
                                         {.showRow = [this](const auto& reader) { showRow(reader); },
                                          .onConnected = [this] { openCardScreen(); },
                                          .onGivenUp = [this] { pop(); }});
}

void LanyaViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (connection_) connection_->start();
}

void LanyaViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    if (connection_) connection_->stop();
}

void LanyaViewController::showRow(const ReaderConnection::Row& reader) {
    table_->clear();
    if (reader.name.isEmpty()) {
        if (reader.isBusy) table_->add(centred(new ActivityIndicator));
        return;
    }
    Box* line = listRow({grow(label(reader.name, rowType())), caption(reader.detail)});
    if (reader.isBusy) line->add(new ActivityIndicator(18));
    table_->add(new Tappable(line, [this] { connection_->tapRow(); }));
}

void LanyaViewController::announceMerchant() const {
    NotificationCenter::post(notices::kChangeCustomer, {merchantName, posSn_lanyaVC, customerNo});
}

void LanyaViewController::openCardScreen() {
    if (payment) return openCardRead(*this, *payment);
    const bool isLibrary = family_->driver == ReaderFamily::Library;
    if (isLibrary && !ada) return;
    if (isLibrary && !isFromCertification) announceMerchant();
    auto read = std::make_unique<BCardEnterViewController>();
    read->posSn_please_card = posSn_lanyaVC;
    read->customerNo = customerNo;
    read->isFromCertification = isFromCertification;
    read->abc = true;
    push(std::move(read));
}

}  // namespace vantelo

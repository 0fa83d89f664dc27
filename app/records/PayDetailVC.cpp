#include "app/records/PayDetailVC.h"

#include "app/records/MapViewController.h"
#include "app/records/SignatureView.h"
#include "app/records/SlipServicesPanel.h"
#include "app/shell/Amount.h"
#include "app/shell/Notices.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr QStringView kCardPayment = u"1";
constexpr QStringView kQuickPayment = u"2";
constexpr QStringView kSucceeded = u"交易成功";

constexpr QColor kSlipInk(0, 48, 89);
constexpr QColor kSlipRule(69, 141, 206);
constexpr QColor kSlipGreen(28, 191, 26);
constexpr QColor kSlipGrey(96, 96, 96);
constexpr int kHoleSize = 18;
constexpr int kHoleCount = 14;

Box* slipRow(const QString& title, const QString& value, QColor color = kSlipInk) {
    Label* heading = label(title, scaled(11), kSlipInk);
    heading->setFixedWidth(scaled(64));
    return row({heading, grow(label(value, scaled(12), color)->wrapped())}, 4);
}

QWidget* slipRule() {
    return rule({.color = kSlipRule, .thickness = 1});
}

QWidget* punchedEdge() {
    Box* edge = column({}, 0)->padded(2, 0);
    for (int hole = 0; hole < kHoleCount; ++hole) edge->add(icon("xiaokongImage", kHoleSize));
    return edge;
}

}  // namespace

void PayDetailVC::viewDidLoad() {
    addleftAndTitle("交易详情");
    if (noCardvo2)
        fetch(noCardvo2->externalId, noCardvo2->transTime);
    else if (!externalId.isNull() && !datetime.isNull())
        fetch(externalId, datetime);
}

void PayDetailVC::backItemButton() {
    if (isfromList) return pop();
    NotificationCenter::post(notices::kQueryBasicInfo);
    popToHome();
}

void PayDetailVC::fetch(const QString& order, const QString& time) {
    Handlers<OrdersVODetail2> handlers{.progress = "正在载入",
                                       .onSuccess = [this](const OrdersVODetail2& record) { creatUI(record); }};
    if (noCardvo2) {
        // The money has moved, so a failure here must not look like a failed payment.
        const auto showWhatIsKnown = [this](const auto&...) { creatUI(*noCardvo2); };
        handlers.onRefusal = showWhatIsKnown;
        handlers.onNetworkFailure = showWhatIsKnown;
    }
    request("QueryOrderDetail.action", {{"username", Util::get_username()}, {"externalId", order}, {"dateTime", time}},
            std::move(handlers));
}

bool PayDetailVC::isSigned() const {
    return orderDetail2_.type == kCardPayment && orderDetail2_.status == kSucceeded;
}

void PayDetailVC::creatUI(const OrdersVODetail2& order) {
    orderDetail2_ = order;
    Box* paper = row({punchedEdge(), grow(makeSlip()), punchedEdge()}, 2)->filled(kWhite, 5)->padded(2, kGap);
    Box* content = column({grow(page({paper}))}, 0);
    if (isSigned()) content->add(new SlipServicesPanel(*this, order));
    setContent(content);
    content->show();
}

QWidget* PayDetailVC::makeSlip() {
    const OrdersVODetail2& order = orderDetail2_;
    Box* slip = column({centred(new ImageView("yinlian-logo_04-1", {54, 34}))}, 6);
    if (order.type != kQuickPayment)
        slip->add(label("签购单", kBody, kSlipInk)->bold()->centred())->add(label("持卡人存根", scaled(10), kSlipInk));

    Button* locationBtn = textButton({}, [this] { locationBtnClick(); })->colored(kSlipRule)->sized(kBody, 30);
    locationBtn->withImage("place")->setAccessibleName("查看地图");
    locationBtn->setFixedWidth(30);
    const Items lines = {
        slipRow("商户名称", order.merchantName),
        slipRow("商品名称", order.prdtName),
        slipRow("商户编号", order.merchantNo),
        slipRule(),
        slipRow(order.type == kCardPayment ? "终 端 号" : "", order.sn),
        slipRow("发 卡 行", order.bankInfo),
        slipRow("卡   号", masked(order.pan, 4, 4)),
        slipRow("交易状态", order.status, order.status == kSucceeded ? kSlipGreen : kRed),
        slipRow("金   额", order.amount.isEmpty() ? "" : Amount::fromText(order.amount).text() + "元"),
        slipRow("交易时间", order.transTime),
        slipRule(),
        slipRow("交易地点", order.coordinate)->add(locationBtn),
        slipRow("参 考 号", order.externalId),
        slipRow("订 单 号", order.orderId),
    };
    for (const Item& line : lines) slip->add(line);
    if (isSigned()) {
        slip->add(slipRow("签   名", {}))->add(centred(new SignatureView(order.sign)));
        slip->add(label("本人确认以上交易，同意将其计入本卡账户", 12, kSlipGrey)->centred()->wrapped());
    }
    return slip;
}

void PayDetailVC::locationBtnClick() {
    auto map = std::make_unique<MapViewController>();
    map->latitude = orderDetail2_.latitude;
    map->longitude = orderDetail2_.longitude;
    push(std::move(map));
}

}  // namespace vantelo

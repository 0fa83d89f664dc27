#include "app/records/PayDetailVC.h"

#include "app/records/MapViewController.h"
#include "app/records/SignatureView.h"
#include "app/records/SlipServicesPanel.h"
#include "app/shell/Amount.h"
#include "app/shell/Notices.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/ScrollView.h"

#include <QPainter>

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

// The type of a slip, wider screens first.
struct SlipType {
    int title;
    int caption;
    int secondCaption;
    int value;
};
constexpr SlipType kWideType{15, 12, 10, 14};
constexpr SlipType kNarrowType{15, 10, 8, 12};
constexpr int kNarrowestWide = 321;

// Where the slip's texts stand, from the screen's left edge.
constexpr int kFrameInset = 10;
constexpr int kHoleSize = 18;
constexpr int kHoleCount = 14;
constexpr int kHolePadding = 2;
constexpr int kRowsLeft = kFrameInset + kHoleSize + 2 * kHolePadding;
constexpr int kValueColumn = 135;
constexpr int kPlaceButtonGap = 10;
constexpr int kPlaceButtonSize = 30;

constexpr int kSignatureUnderCaption = 40;
constexpr int kSentenceUnderSignature = 3;
constexpr int kSentenceType = 12;
// Of the scrolling slip, signed or plain.
constexpr int kSignedHeight = 760;
constexpr int kSignedNarrowHeight = 720;
constexpr int kPlainHeight = 700;
constexpr int kPlainNarrowHeight = 650;

// The room that one empty line of the type takes.
int emptyLine(int size) {
    return QFontMetrics(font(size)).height();
}

// Where the slip is too narrow for both degrees on a line, the latitude goes on the next.
QString placeOf(QString coordinate) {
    constexpr QChar kZeroWidthSpace(0x200B);
    return coordinate.replace(u',', QString(u',') + kZeroWidthSpace);
}

bool isWide() {
    return screenSize().width() >= kNarrowestWide;
}

const SlipType& slipType() {
    return isWide() ? kWideType : kNarrowType;
}

// A caption over an empty second line, then the value in the column that all values share.
Box* slipRow(const QString& title, Label* value) {
    Box* heading = column({label(title, slipType().caption, kSlipInk), space(emptyLine(slipType().secondCaption))}, 0);
    heading->setFixedWidth(kValueColumn - kRowsLeft);
    Item shown = grow(value);
    shown.alignment = Qt::AlignTop;
    return row({heading, shown}, 0);
}

Box* slipRow(const QString& title, const QString& value, QColor color = kSlipInk) {
    return slipRow(title, label(value, slipType().value, color));
}

QWidget* slipRule() {
    return rule({.color = kSlipRule, .thickness = 1});
}

QWidget* punchedEdge() {
    Box* edge = column({}, 0)->padded(kHolePadding, 0);
    for (int hole = 0; hole < kHoleCount; ++hole) edge->add(icon("xiaokongImage", kHoleSize));
    return edge;
}

// The paper: white, rounded, and edged in the blue of its rules.
class SlipFrame : public Box {
public:
    static constexpr qreal kRadius = 5;

    explicit SlipFrame(const Items& items) : Box(QBoxLayout::LeftToRight, items, 0) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kSlipRule, 1));
        painter.setBrush(kWhite);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

}  // namespace

void PayDetailVC::viewDidLoad() {
    addleftAndTitle("交易详情");
    setBackground(kWhite);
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
    request(Call::Read, "QueryOrderDetail.action",
            {{"username", Util::get_username()}, {"externalId", order}, {"dateTime", time}}, std::move(handlers));
}

bool PayDetailVC::isSigned() const {
    return orderDetail2_.type == kCardPayment && orderDetail2_.status == kSucceeded;
}

void PayDetailVC::creatUI(const OrdersVODetail2& order) {
    orderDetail2_ = order;
    Box* slip = column({grow(new SlipFrame({punchedEdge(), grow(makeSlip()), punchedEdge()})), stretch()}, 0)
                    ->padded(kFrameInset, kFrameInset);
    const bool isSigned = this->isSigned();
    slip->setMinimumHeight(isWide() ? (isSigned ? kSignedHeight : kPlainHeight)
                                    : (isSigned ? kSignedNarrowHeight : kPlainNarrowHeight));
    Box* content = column({grow(new ScrollView(slip))}, 0)->filled(kWhite);
    if (isSigned) content->add(new SlipServicesPanel(*this, order));
    setContent(content);
    content->show();
}

QWidget* PayDetailVC::makeSlip() {
    const OrdersVODetail2& order = orderDetail2_;
    const SlipType& type = slipType();
    Box* slip = column({centred(new ImageView("yinlian-logo_04-1", {54, 34}))}, 4)->padded(0, kFrameInset);
    if (order.type != kQuickPayment) {
        slip->add(label("签购单", type.title, kSlipInk)->centred())
            ->add(label("持卡人存根", type.caption, kSlipInk))
            ->add(space(emptyLine(type.caption)));
    }

    Button* locationBtn =
        textButton({}, [this] { locationBtnClick(); })->colored(kSlipRule)->sized(kBody, kPlaceButtonSize);
    locationBtn->withImage("place")->setAccessibleName("查看地图");
    locationBtn->setFixedWidth(kPlaceButtonSize);
    const bool isTerminal = order.type == kCardPayment;
    const Items lines = {
        slipRow("商户名称", order.merchantName),
        slipRow("商品名称", order.prdtName),
        slipRow("商户编号", order.merchantNo),
        slipRule(),
        slipRow(isTerminal ? "终 端 号" : "", isTerminal || isWide() ? order.sn : ""),
        slipRow("发 卡 行", order.bankInfo),
        slipRow("卡   号", shownMasked(order.pan, 4, 4)),
        slipRow("交易状态", order.status, order.status == kSucceeded ? kSlipGreen : kRed),
        slipRow("金   额", order.amount.isEmpty() ? "" : Amount::fromText(order.amount).text() + "元"),
        slipRow("交易时间", order.transTime),
        slipRule(),
        slipRow("交易地点", label(placeOf(order.coordinate), type.value, kSlipInk)->wrapped())
            ->add(space(kPlaceButtonGap))
            ->add(locationBtn),
        slipRow("参 考 号", order.externalId),
        slipRow("订 单 号", order.orderId),
    };
    for (const Item& line : lines) slip->add(line);
    if (isSigned()) {
        slip->add(
            column({label("签   名", type.caption, kSlipInk), space(kSignatureUnderCaption),
                    centred(new SignatureView(order.sign)), space(kSentenceUnderSignature),
                    label("本人确认以上交易，同意将其计入本卡账户", kSentenceType, kSlipGrey)->centred()->wrapped()},
                   0));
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

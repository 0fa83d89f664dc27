/*
 * Builds the strip under a slip: a row that sends the slip to a typed phone number and, for some
 * payments, a withdrawal button below it. The constructor lays out both and decides from the
 * order's amount and time whether the second part exists. Each button then leads to its own
 * handler, which sends one write request through the hosting screen, with the panel's own copy of
 * the order supplying the parameters. The screen is held by reference, so it must outlive the
 * panel.
 */
#include "app/records/SlipServicesPanel.h"

#include "app/shell/Amount.h"
#include "app/shell/MobileNumberField.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// The bound is inclusive: 500.00 qualifies and 499.99 does not.
constexpr Amount kLeastWithdrawal = Amount::fromYuan(500);
constexpr int kOpeningHour = 9;
constexpr int kClosingHour = 21;
constexpr Duration kOutcomeTime = 1s;

constexpr QColor kPanelLine = kBackground;
constexpr QColor kOffTitle = kBackground;
constexpr int kPanelHeight = 110;
constexpr int kPhoneRowHeight = 50;
constexpr int kPanelType = 14;
constexpr int kCaptionWidth = 60;
constexpr int kSendWidth = 93;
constexpr qreal kSendRadius = 2;
constexpr int kWithdrawGap = 10;
constexpr int kWithdrawHeight = 30;

// The clock is read once, so the date and the hour are judged at the same instant. transTime must
// begin with the date as yyyy-MM-dd; an empty or differently written time gives false.
bool isWithdrawTime(const QString& transTime) {
    const QDateTime now = Clock::now();
    // secsTo drops milliseconds, so the closing second still counts: 21:00:00.900 gives 0 and
    // passes, 21:00:01 gives 1 and fails.
    return transTime.startsWith(now.toString("yyyy-MM-dd")) && now.time() >= QTime(kOpeningHour, 0) &&
           QTime(kClosingHour, 0).secsTo(now.time()) <= 0;
}

}  // namespace

SlipServicesPanel::SlipServicesPanel(ViewController& screen, const OrdersVODetail2& order)
    : Box(QBoxLayout::TopToBottom, {rule({.color = kPanelLine, .thickness = 1})}, 0), screen_(screen), order_(order) {
    filled(kWhite);
    Button* send = outlinedButton("发送凭证", [this] { sendBtnClick(); })
                       ->colored(kGreen)
                       ->colored(ButtonColors{.offTitle = kOffTitle})
                       ->rounded(kSendRadius)
                       ->sized(kPanelType, kPhoneRowHeight - 2 * kWithdrawGap);
    send->setFixedWidth(kSendWidth);
    // Stays off until the field's callback reports a usable number.
    send->setEnabled(false);
    phoneField_ =
        new MobileNumberField("请输入手机号码", guarded(screen, [send](bool isUsable) { send->setEnabled(isUsable); }));
    phoneField_->fillingItsFrame()->setFont(ui::font(kPanelType));
    phoneField_->onReturn = [this] { phoneField_->clearFocus(); };
    if (screenSize().width() > 320) phoneField_->clearable();
    Label* caption = label("手机号", kPanelType, kInk);
    caption->setFixedWidth(kCaptionWidth);
    // The field starts right after its caption.
    add(listRow({grow(row({caption, grow(phoneField_)}, 0)), send}, kPhoneRowHeight - 1)
            ->withHeight(kPhoneRowHeight - 1));

    // An unreadable amount becomes 0 and so gets no withdrawal. On this return withdrawBtn_ stays
    // null, which holds because its click handler is the one place that uses it later.
    if (Amount::fromText(order.amount) < kLeastWithdrawal || !isWithdrawTime(order.transTime)) {
        withHeight(kPhoneRowHeight);
        return;
    }
    withdrawBtn_ =
        textButton("提现", [this] { withdrawBtnClick(); })->colored(kInk)->sized(scaled(kPanelType), kWithdrawHeight);
    // The stretch takes what the fixed parts leave of the 110 points.
    add(rule({.color = kPanelLine}))->add(space(kWithdrawGap - 1))->add(withdrawBtn_)->add(stretch());
    withHeight(kPanelHeight);
}

void SlipServicesPanel::sendBtnClick() {
    phoneField_->clearFocus();
    const std::optional<QString> phone = phoneField_->text();
    // Covers both an absent value and an empty one.
    if (!phone || phone->isEmpty()) return CustomAlertView::showMsg("手机号不能为空!");
    if (order_.externalId.isNull()) return;
    screen_.request<RetrunVO>(
        Call::Write, "SendSign.action",
        {{"externalId", order_.externalId}, {"tel", *phone}, {"username", Util::get_username()}},
        {
            .progress = "正在提交",
            .onSuccess = ViewController::flashing("提交成功", kOutcomeTime),
            .onRefusal = ViewController::flashingMessage(kOutcomeTime),
            // Nothing reads a sent message back but the phone that it went to.
            .onUnknownOutcome = ViewController::alerting("网络连接超时,签购单可能已发送,请先查看该手机的短信"),
        });
}

void SlipServicesPanel::withdrawBtnClick() {
    // Nothing enables the button again, so one accepted request is the last this panel sends.
    const auto markSubmitted = [this](const RetrunVO&) {
        withdrawBtn_->setEnabled(false);
        withdrawBtn_->setText("已提交");
    };
    screen_.request<RetrunVO>(
        Call::Write, "AppT0.action",
        {{"external", order_.externalId}, {"dateTime", order_.transTime}, {"userName", Util::get_username()}},
        {.progress = "",
         .onSuccess = markSubmitted,
         // The slip reads no withdrawal back; the withdrawal page's query does. Until it is opened again, the slip
         // offers no second withdrawal of an outcome not known; the server refuses one that stood.
         .onUnknownOutcome = [this] {
             // The caption stays as it was, since "已提交" would claim a success that is not known.
             withdrawBtn_->setEnabled(false);
             CustomAlertView::showMsg("网络连接超时,提现申请可能已提交,请在提现中查询该笔交易");
         }});
}

}  // namespace vantelo

/*
 * Takes a new card from a typed form to a confirmed payment through a chain of server calls. Each
 * step starts in the success handler of the one before: the card's type, its verification, the
 * order, then the SMS code. The fields and the identity are shared by the steps, and the order
 * reads them again when it is placed. A refusal on the way ends the chain with an alert, where the
 * screen is still in view.
 */
#include "app/quickpay/AddBankCardViewController.h"

#include <QFontMetrics>

#include "app/payment/CardToVerify.h"
#include "app/quickpay/CardNumberField.h"
#include "app/quickpay/ServiceMerchants.h"
#include "app/quickpay/SmsCodeBox.h"
#include "app/shell/Notices.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// Kept for its initializer, which registers the screen under the name that
// InvitationCodeViewController asks for.
const bool kIsScene = Unity::addScene<AddBankCardViewController>("AddBankCardViewController");

constexpr int kValidityLength = 4;
constexpr int kCvvLength = 3;
constexpr char kProgressText[] = "正在提交";
constexpr char kNetworkText[] = "当前网络异常，请稍后重试！";
constexpr char kBadMobileNumber[] = "请输入正确的手机号";
// The form lies this far under the navigation bar.
constexpr int kFormTop = 34;
constexpr int kFormRowHeight = 53;
constexpr int kButtonRadius = 2;

Box* formLine(const QString& title, QWidget* content) {
    // A field that already has an accessible name keeps it; the others are named by their row's
    // title.
    if (content->accessibleName().isEmpty()) content->setAccessibleName(title);
    Label* left = label(title, rowType());
    // The widest title sets where the values start.
    left->setMinimumWidth(QFontMetrics(left->font()).horizontalAdvance("卡片有效期"));
    return listRow({left, grow(content)}, kFormRowHeight);
}

// The card reads MMYY; the server takes YYMM.
QString expireDateOf(const QString& validity) {
    // "0928" becomes "28" + "09", so "2809". Text of another length is passed on as it is.
    return validity.size() == kValidityLength ? validity.right(2) + validity.left(2) : validity;
}

}  // namespace

void AddBankCardViewController::viewDidLoad() {
    addleftAndTitle("添加新卡支付");
    name = UserSettings::standard().value("realName").toString(name);
    idNum = UserSettings::standard().value("identityNo").toString(idNum);
    // The rows below take the field pointers, which are null until this has run.
    makeFields();
    // Hides the eight characters after the first six: an 18-character number shows 6, then 8
    // stars, then the last 4. Taking the size of mid() keeps a shorter one at its length: 10
    // characters show 6 and 4 stars. Only the label is masked; idNum is sent whole.
    const QString masked = idNum.left(6) + QString(idNum.mid(6, 8).size(), '*') + idNum.mid(14);
    const std::vector<QWidget*> rows{
        formLine("姓名", label(name, rowType())),
        formLine("身份证号", label(masked, rowType())),
        formLine("银行卡号", tfBankCard_),
        formLine("卡片有效期", tfValidity_),
        formLine("卡片CVV", tfCVV_),
        formLine("手机号码", tfMobileNumber_),
    };
    // The button's text takes the amount here, once, so payment has to be set before the view
    // loads.
    setContent(page(
        {
            space(kFormTop),
            plainList(rows, {.top = Rule{}, .between = Rule{.left = kMargin, .right = kMargin}, .bottom = Rule{}}),
            column({row({caption("支付成功后将保存此卡，下次可直接使用。")->wrapped()}),
                    button("支付 ￥" + payment.main_amont.text(), [this] { didSubmit(); })->rounded(kButtonRadius)},
                   kGap)
                ->padded(kMargin, kGap),
        },
        0, 0));
}

void AddBankCardViewController::makeFields() {
    tfBankCard_ = new CardNumberField("只支持本人的信用卡");
    tfBankCard_->clearable();
    tfValidity_ = (new TextField("MMYY"))->limitedTo(kValidityLength)->clearable();
    tfCVV_ = (new TextField("卡背面签名栏后3位数字"))->limitedTo(kCvvLength)->clearable();
    tfMobileNumber_ = (new TextField("银行卡预留手机号"))->digitsOnly()->limitedTo(11)->clearable();

    // Sets a check that runs when the cardholder leaves a field. An empty field passes without a
    // word, so that one can move through the form freely; complaint() catches it on submission.
    const auto warnOnLeaving = [this](TextField* field, std::function<bool(const QString&)> isWellFormed,
                                      const char* warning) {
        field->onEndEditing = [=, this] {
            if (!field->isEmpty() && !isWellFormed(*field->text())) alertIfInView(warning);
        };
    };
    // The argument is ignored because the field's text holds the spaces between groups, while the
    // field's own check works on the bare digits.
    warnOnLeaving(
        tfBankCard_, [this](const QString&) { return tfBankCard_->isValidCardNumber(); },
        "信用卡卡号输入有误，请重新输入当前账户的信用卡的卡号");
    warnOnLeaving(
        tfValidity_, [](const QString& validity) { return validity.size() == kValidityLength; },
        "信用卡有效期输入有误，请重新输入");
    warnOnLeaving(
        tfCVV_, [](const QString& cvv) { return cvv.size() == kCvvLength; }, "信用卡CVV输入有误，请重新输入");
    warnOnLeaving(tfMobileNumber_, checkPhoneNumInput, kBadMobileNumber);
}

// Goes down the form and stops at the first trouble, asking for a missing value before judging a
// wrong one. didSubmit tests the result with isNull, so the good case must return a null string,
// not just an empty one.
QString AddBankCardViewController::complaint() const {
    if (tfBankCard_->isEmpty()) return "请输入银行卡号";
    if (!tfBankCard_->isValidCardNumber()) return "请输入正确的信用卡卡号";
    if (tfValidity_->isEmpty()) return "请输入卡片的有效期";
    if (tfCVV_->isEmpty()) return "请输入卡片的CVV";
    if (tfMobileNumber_->isEmpty()) return "请输入持卡人手机号";
    return checkPhoneNumInput(*tfMobileNumber_->text()) ? QString() : kBadMobileNumber;
}

void AddBankCardViewController::didSubmit() {
    endEditing();
    if (const QString text = complaint(); !text.isNull()) return CustomAlertView::showMsg(text);

    // digits() drops the spaces that the field shows between groups.
    CardToVerify card{.cardNumber = tfBankCard_->digits(), .noUsing20 = "epos"};
    request<RetrunVO>(Call::Read, "FindCardType.action", card.cardTypeParams(),
                      {
                          .progress = kProgressText,
                          .onSuccess =
                              [=, this](const RetrunVO& answer) mutable {
                                  // The lambda is mutable because this changes its own copy of the
                                  // card. It must come before authenticationVerify, which builds
                                  // its parameters from that card.
                                  card.takeCardType(answer);
                                  authenticationVerify(card);
                              },
                          .onRefusal =
                              [this](const RetrunVO& refusal) {
                                  // If the user has left the screen meanwhile, the refusal is
                                  // dropped; otherwise answering the alert closes the screen.
                                  if (isInView())
                                      Alert::show({"提示", CardToVerify::cardTypeRefusalText(refusal.msg)}, *this,
                                                  [this](int) { pop(); });
                              },
                          .onNetworkFailure = alerting("网络异常，请稍后再试"),
                      });
}

// Sends the card together with its holder's name, identity number and phone. If the card yields no
// parameters, nothing is sent and the chain ends here.
void AddBankCardViewController::authenticationVerify(const CardToVerify& card) {
    std::optional<Dictionary> params = card.verificationParams();
    if (!params) return;
    params->insert({{"name", name}, {"idCard", idNum}, {"phoneNum", *tfMobileNumber_->text()}});
    // The holder's data certify the card. Without an answer its certification is read, with none of them, and the
    // payment goes on only once the card is known to be certified.
    const auto reread = [=, this] {
        // This can run long after the method has returned, so the lambda holds a copy of the card,
        // not the caller's reference. The parameters are built afresh, since params has had the
        // holder's data added.
        request<RetrunVO>(Call::Read, "AuthenticationVerify.action", card.verificationParams(),
                          {.progress = kProgressText,
                           .onSuccess = [this](const auto&) { regularQuickTrans(); },
                           .onRefusal = [this](const RetrunVO&) { alertIfInView("该卡未实名认证,请重新提交"); }});
    };
    // The order is placed after a success, either of this request or of the reread that follows an
    // unknown outcome. A refusal leaves the form open to be corrected.
    request<RetrunVO>(Call::Write, "AuthenticationVerify.action", params,
                      {
                          .progress = kProgressText,
                          .onSuccess = [this](const auto&) { regularQuickTrans(); },
                          .onRefusal = [this](const RetrunVO& refusal) { alertIfInView(refusal.msg); },
                          .onUnknownOutcome = unknownOutcomeThen(kCertificationUnknown, reread),
                      });
}

// Places the order from the fields and the identity. It doesn't charge the card yet: that takes
// the SMS code, which takeOrder goes on to ask for.
void AddBankCardViewController::regularQuickTrans() {
    Dictionary params = payment.orderParams(tfBankCard_->digits(), *tfCVV_->text(), customerNo);
    params.insert({{"expireDate", expireDateOf(*tfValidity_->text())},
                   {"bankInfo", ""},
                   {"uid", idNum},
                   {"name", name},
                   {"tel", *tfMobileNumber_->text()},
                   {"agentNo", orEmpty(agentNo)}});
    // orderParams has already put in both of these keys, so this step relies on insert replacing a
    // value that is there.
    if (!agentNo.isEmpty()) params.insert({{"prdtName", "其他"}, {"customerNo", ""}});

    const auto progress = showProgress(kProgressText);
    // It sends the code that the payment needs; asking again only sends another.
    TransportAF::doPost(*this, Call::Read, "QuickCardPay.action", params, {"data"}, [=, this](const RetrunVO& reply) {
        progress->hide();
        // A reply without an order in it is reported as a network failure.
        const auto order = reply.record<OrdersVODetail2>();
        order ? takeOrder(*order) : alertIfInView(kNetworkText);
    });
}

void AddBankCardViewController::takeOrder(const OrdersVODetail2& order) {
    // The server's call for a code outranks the reply's own code.
    if (order.isUseValidCode()) return askForSmsCode(order.externalId);
    // Success leads to the SMS code as the branch above does, but only here is the notice posted,
    // and before the box opens.
    if (isSuccess(order.code)) {
        NotificationCenter::post(notices::kAddCustomer, {kQuickMerchantName, "", Util::get_customerNo()});
        askForSmsCode(order.externalId);
    } else if (isInView() || !agentNo.isEmpty()) {
        // Reached while the screen is in view, or with a referral code even when it isn't. An
        // empty message gets a general text, and the screen closes half a second after the alert
        // is answered.
        Alert::show({"提示", order.msg.isEmpty() ? "交易失败" : order.msg}, *this,
                    [this](int) { after(500ms, [this] { pop(); }); });
    }
}

void AddBankCardViewController::askForSmsCode(const QString& externalId) {
    // A reply that comes after the user has left opens no box, so the order isn't confirmed from
    // here.
    if (!isInView()) return;
    // The closure keeps its own copy of externalId, which ties the typed code to this order. A
    // refused code shows the server's message.
    new SmsCodeBox(*this, [=, this](const QString& code) {
        confirmQuickPayment(*this, externalId, code, "正在提交...",
                            [this](const OrdersVODetail2& refusal) { alertIfInView(refusal.msg); });
    });
}

}  // namespace vantelo

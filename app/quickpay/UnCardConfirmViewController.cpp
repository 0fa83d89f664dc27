#include "app/quickpay/UnCardConfirmViewController.h"

#include "app/quickpay/UnCardConsumeViewController.h"
#include "app/shell/BankBadge.h"
#include "app/shell/SendCodeButton.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kCvvLength = 3;
constexpr int kCodeLength = 3;
constexpr char kBadCode[] = "请重新输入验证码";
// The white details start this far under the navigation bar, and their first line this far into them.
constexpr int kDetailsTop = 10;
constexpr int kSummaryTop = 15;
// Where the fields start, from the left edge.
constexpr int kFieldLeft = 91;
constexpr int kNarrowFieldLeft = 85;
constexpr int kNarrowWidth = 320;
constexpr int kCodeButtonGap = 15;
constexpr int kUnderCodeButton = 5;
constexpr int kSubmitGap = 35;
constexpr int kSubmitSide = 20;
constexpr int kSubmitHeight = 40;
constexpr int kButtonRadius = 2;

}  // namespace

void UnCardConfirmViewController::viewDidLoad() {
    addleftAndTitle("快捷支付");
    makeControls();
    const auto fieldRow = [](const QString& title, QWidget* field, QWidget* accessory = nullptr) {
        if (field->accessibleName().isEmpty()) field->setAccessibleName(title);
        Label* left = label(title, rowType());
        left->setFixedWidth((screenSize().width() == kNarrowWidth ? kNarrowFieldLeft : kFieldLeft) - kMargin - kGap);
        return row({left, grow(accessory ? row({grow(field), accessory}, kCodeButtonGap) : field)})
            ->inset(kMargin, kMargin);
    };
    Box* details = column({space(kSummaryTop)}, 0)->filled(kWhite);
    details->add(makeSummary())
        ->add(rule({.left = kMargin, .right = kMargin}))
        ->add(fieldRow("CVV", cvvField_ ? static_cast<QWidget*>(cvvField_) : label("***", rowType()))
                  ->withHeight(kRowHeight))
        ->add(fieldRow("验证码", codeField_, getCodeBtn_))
        ->add(space(kUnderCodeButton));
    setContent(
        page({space(kDetailsTop), details, space(kSubmitGap), row({grow(submitBtn_)})->inset(kSubmitSide, kSubmitSide)},
             0, 0));
}

QWidget* UnCardConfirmViewController::makeSummary() const {
    return column(
               {
                   row({label("本次交易", scaled(14))})->inset(kMargin, kMargin),
                   baselineRow({label("￥", scaled(14)), label(payment.main_amont.text(), scaled(30))->bold()}),
                   label(name, rowType())->centred(),
                   row({stretch(), new BankBadge(bankImage, scaled(37)),
                        label(sentence(" %1 (尾号%2)", bankName, pan.right(4)), rowType()), stretch()},
                       0),
                   label(payment.main_product, rowType(), kSecondary)->centred(),
               },
               6)
        ->padded(0, 0)
        ->add(space(kGap));
}

void UnCardConfirmViewController::makeControls() {
    if (cvv.isEmpty()) {
        cvvField_ = (new TextField("卡片背面签名栏后3位数"))->digitsOnly();
        cvvField_->onBeginEditing = [this] { cvvField_->setText({}); };
    }
    codeField_ = (new TextField("请输入验证码"))->digitsOnly()->limitedTo(kCodeLength);
    codeField_->setEnabled(false);
    codeField_->onBeginEditing = [this] { codeField_->setText({}); };
    codeField_->onEndEditing = [this] { checkCode(); };
    getCodeBtn_ = new SendCodeButton({.waiting = " %1 秒"}, [this] { getCodeBtnClick(); });
    getCodeBtn_->sized(scaled(12), getCodeBtn_->sizeHint().height());
    getCodeBtn_->onCountdownEnd = [this] { codeField_->setEnabled(false); };
    submitBtn_ =
        button("提 交", [this] { submitBtnClick(); })->sized(scaled(18), scaled(kSubmitHeight))->rounded(kButtonRadius);
    submitBtn_->setEnabled(false);
}

void UnCardConfirmViewController::backItemButton() {
    popTo<UnCardConsumeViewController>();
}

void UnCardConfirmViewController::getCodeBtnClick() {
    const QString usedCvv = cvvField_ ? cvvField_->text().value_or(QString()) : cvv;
    if (usedCvv.size() != kCvvLength) return CustomAlertView::showMsg("请输入CVV");
    getCodeBtn_->startCountdown();
    codeField_->setEnabled(true);
    Dictionary params = payment.orderParams(orEmpty(pan), usedCvv, customerNo);
    params["coordinate"] = orEmpty(payment.main_street);
    // It sends the code that the payment needs; asking again only sends another.
    request<OrdersVODetail2>(Call::Read, "QuickCardPay.action", params,
                             {
                                 .progress = "",
                                 .onSuccess =
                                     [this](const OrdersVODetail2& order) {
                                         returnvo_ = order;
                                         codeField_->setEnabled(true);
                                         ProgressView::flash("发送成功", 1s);
                                     },
                                 .onRefusal =
                                     [this](const OrdersVODetail2& refusal) {
                                         returnvo_ = refusal;
                                         getCodeBtn_->stopCountdown();
                                         getCodeBtn_->setText("获取验证码");
                                         ProgressView::flash(refusal.msg, 1s);
                                     },
                             });
}

void UnCardConfirmViewController::checkCode() {
    // Editing also ends when the screen is covered or left, which is no moment for a complaint.
    if (codeField_->text().value_or(QString()).size() == kCodeLength) return submitBtn_->setEnabled(true);
    if (isEnabled() && isInView()) CustomAlertView::showMsg(kBadCode);
}

void UnCardConfirmViewController::submitBtnClick() {
    if (returnvo_ && returnvo_->msg == u"单笔限额超限") return;
    endEditing();
    if (!returnvo_) return CustomAlertView::showMsg("请先点击 获取验证码 按钮");
    const std::optional<QString> code = codeField_->text();
    if (!code || code->size() != kCodeLength) return CustomAlertView::showMsg(kBadCode);
    confirmQuickPayment(*this, returnvo_->externalId, *code, "正在提交", [this](const OrdersVODetail2& refusal) {
        refusal.msg.isEmpty() ? failPush() : ProgressView::flash(refusal.msg, 1s);
    });
}

}  // namespace vantelo

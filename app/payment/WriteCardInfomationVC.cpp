#include "app/payment/WriteCardInfomationVC.h"

#include "app/payment/WriteCardInfoCell.h"
#include "app/shell/MobileNumberField.h"
#include "app/shell/SendCodeButton.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/ScrollView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kIdentityLength = 18;
constexpr int kValidityLength = 4;
constexpr int kCvvLength = 3;
constexpr int kCodeLength = 6;
constexpr int kSectionFooter = 15;

template <int length>
bool hasLength(const QString& text) {
    return text.size() == length;
}

// A field that the layout lacks breaks no rule; one that holds no text is empty.
bool isEmpty(const TextField* field) {
    return field && field->isEmpty();
}
bool fails(const TextField* field, bool (*isWellFormed)(const QString&)) {
    return field && !isWellFormed(field->text().value_or(QString()));
}
// These fields are only typed into, so each holds a text.
QString textOf(const TextField* field) {
    return field ? orEmpty(field->text().value()) : "";
}

TextField* makeField(const QString& placeholder, int length) {
    return (new TextField(placeholder))->limitedTo(length);
}

QString withoutBirthDate(QString identityNo) {
    const QString birthDate = identityNo.mid(6, 8);
    return birthDate.isEmpty() ? identityNo : identityNo.replace(birthDate, "********");
}

}  // namespace

void WriteCardInfomationVC::viewDidLoad() {
    addleftAndTitle("验证实名信息");
    submitBtn_ = button("提交", [this] { submit(); })
                     ->sized(rowType(), scaledY(40))
                     ->colored(ButtonColors{.title = kWhite, .offTitle = kPaleGreen, .off = kGreen});
    submitBtn_->setEnabled(false);

    const QString hint = isFromQuick ? "为了你的资金安全，我们需要跟您核实信息" : "请填写持卡人在银行预留的信息";
    Box* form = column({row({label(hint, scaled(13), kSecondary)})->padded(kMargin, kGap)}, 0);
    const ListLines lines{.between = Rule{.left = kMargin, .thickness = 1}};
    if (!card.isNumberEnciphered()) {
        form->add(plainList({new WriteCardInfoCell("银行卡号", label(shownMasked(card.cardNumber, 4, 4)))}, lines));
        form->add(space(scaledY(kSectionFooter)));
    }
    form->add(plainList(makeHolderRows(), lines))
        ->add(space(kGap))
        ->add(row({submitBtn_})->padded(kMargin, kGap))
        ->add(stretch());
    setContent(new ScrollView(form));

    for (TextField* field :
         std::initializer_list<TextField*>{tfName_, tfId_, tfValidDate_, tfCVV_, tfMobileNumber_, tfCode_})
        if (field) field->clearable()->onReturn = [this] { endEditing(); };
    if (isFromQuick) getPrincipalInfomation();
}

std::vector<QWidget*> WriteCardInfomationVC::makeHolderRows() {
    std::vector<QWidget*> rows;
    if (isFromQuick) {
        rows.push_back(new WriteCardInfoCell("姓名", principalName_ = label()));
        rows.push_back(new WriteCardInfoCell("身份证号", principalId_ = label()));
    } else {
        rows.push_back(new WriteCardInfoCell("姓名", tfName_ = new TextField("请输入持卡人姓名")));
        rows.push_back(new WriteCardInfoCell("身份证号", tfId_ = makeField("请输入持卡人身份证号", kIdentityLength)));
        warnOnLeaving(tfId_, checkIdentityCardNumberInput, "身份证号有误，请重新输入");
    }
    if (asksCreditCardData()) {
        tfValidDate_ = makeField("MMYY", kValidityLength)->digitsOnly();
        tfCVV_ = makeField("卡片背面签名栏后3位数字", kCvvLength)->digitsOnly();
        warnOnLeaving(tfValidDate_, hasLength<kValidityLength>, "信用卡有效期输入有误，请重新输入");
        warnOnLeaving(tfCVV_, hasLength<kCvvLength>, "CVV输入有误，请重新输入");
        rows.push_back(new WriteCardInfoCell("卡片有效期", tfValidDate_));
        rows.push_back(new WriteCardInfoCell("卡片CVV", tfCVV_));
    }
    tfMobileNumber_ = new MobileNumberField("请输入银行预留手机",
                                            guarded(*this, [this](bool isUsable) { showMobileVerdict(isUsable); }));
    rows.push_back(new WriteCardInfoCell("银行预留手机", tfMobileNumber_));
    if (!isFromQuick) {
        makeCodeField();
        rows.push_back(new WriteCardInfoCell("请输入短信验证码", tfCode_, getCodeBtn_));
    }
    return rows;
}

void WriteCardInfomationVC::makeCodeField() {
    getCodeBtn_ = new SendCodeButton({.first = "短信验证码", .waiting = " %1 秒 "}, [this] { sendMessageBtnClick(); });
    getCodeBtn_->sized(rowType(), getCodeBtn_->height())
        ->colored(ButtonColors{.title = kGreen, .offTitle = kBackground, .off = kGrey});
    getCodeBtn_->setEnabled(false);
    tfCode_ = (new TextField("验证码 "))->digitsOnly();
    tfCode_->setEnabled(false);
    tfCode_->shouldChange = [this](const Edit& edit) {
        const bool isDeletion = edit.replacement.isEmpty();
        submitBtn_->setEnabled(edit.position >= (isDeletion ? kCodeLength : kCodeLength - 1));
        return isDeletion || edit.position < kCodeLength;
    };
    tfCode_->onEndEditing =
        guarded(*this, [this] { submitBtn_->setEnabled(hasLength<kCodeLength>(tfCode_->text().value_or(QString()))); });
}

void WriteCardInfomationVC::warnOnLeaving(TextField* field, bool (*isWellFormed)(const QString&),
                                          const QString& warning) {
    field->onEndEditing = guarded(*this, [=, this] {
        // The alert takes the focus, which must not happen while the focus is changing hands.
        after(Duration::zero(), [=, this] {
            if (!isEmpty(field) && fails(field, isWellFormed)) alertIfInView(warning);
        });
    });
}

void WriteCardInfomationVC::showMobileVerdict(bool isUsable) {
    if (isFromQuick) return submitBtn_->setEnabled(isUsable);
    getCodeBtn_->setEnabled(isUsable && !getCodeBtn_->isCountingDown());
}

void WriteCardInfomationVC::getPrincipalInfomation() {
    const auto show = [this](const UserVO& merchant) {
        bizniss_ = merchant;
        principalName_->setText(merchant.legalPerson);
        principalId_->setText(withoutBirthDate(merchant.identityNo));
    };
    request<UserVO>(
        Call::Read, "QueryDetailInfoNew.action", loginParams(),
        {.progress = "正在载入", .onSuccess = show, .onNetworkFailure = alerting("网络异常，请稍后再试！")});
}

void WriteCardInfomationVC::sendMessageBtnClick() {
    if (const QString complaint = complaintBeforeCode(); !complaint.isNull())
        return CustomAlertView::showMsg(complaint);
    endEditing();
    getCodeBtn_->startCountdown();
    tfCode_->setEnabled(true);
    request<RetrunVO>(Call::Read, "ValidCode.action", {{"phoneNum", textOf(tfMobileNumber_)}},
                      {.progress = "正在发送...", .onSuccess = flashing("发送成功", 2500ms)});
}

void WriteCardInfomationVC::submit() {
    endEditing();
    if (const QString complaint = complaintBeforeSubmit(); !complaint.isNull())
        return CustomAlertView::showMsg(complaint);
    const std::optional<Dictionary> params = filledParams();
    if (!params) return;
    const QString name = params->value("name");
    const auto congratulate = [this, name](const RetrunVO& answer) {
        Alert::show({"提示", answer.msg}, *this, [this, name](int) { onVerified(name); });
    };
    // Without an answer the card's certification is read, as the card gate reads it, with no holder data.
    const auto reread = [=, this] {
        request<RetrunVO>(Call::Read, "AuthenticationVerify.action", card.verificationParams(),
                          {.progress = "正在查询",
                           .onSuccess =
                               [=, this](const RetrunVO&) {
                                   Alert::show({"提示", "该卡已实名认证"}, *this, [=, this](int) { onVerified(name); });
                               },
                           .onRefusal = alerting("该卡未实名认证,请重新提交")});
    };
    request<RetrunVO>(Call::Write, "AuthenticationVerify.action", *params,
                      {.progress = "正在提交....",
                       .onSuccess = congratulate,
                       .onUnknownOutcome = unknownOutcomeThen(kCertificationUnknown, reread)});
}

QString WriteCardInfomationVC::complaintBeforeCode() const {
    if (isEmpty(tfId_)) return "请输入持卡人身份证号";
    if (isEmpty(tfName_)) return "请输入持卡人姓名";
    if (isEmpty(tfValidDate_)) return "请输入持卡人卡片的有效期";
    if (isEmpty(tfCVV_)) return "请输入持卡人卡片的CVV";
    return mobileComplaint();
}

QString WriteCardInfomationVC::complaintBeforeSubmit() const {
    if (isEmpty(tfName_)) return "请输入持卡人姓名";
    if (isEmpty(tfId_)) return "请输入持卡人身份证号";
    if (fails(tfId_, checkIdentityCardNumberInput)) return "请输入正确的身份证号";
    if (isEmpty(tfValidDate_)) return "请输入持卡人卡片的有效期";
    if (fails(tfValidDate_, hasLength<kValidityLength>)) return "请重新输入持卡人卡片的有效期";
    if (isEmpty(tfCVV_)) return "请输入持卡人卡片的CVV";
    if (fails(tfCVV_, hasLength<kCvvLength>)) return "请重新输入持卡人卡片的CVV";
    return mobileComplaint();
}

QString WriteCardInfomationVC::mobileComplaint() const {
    if (isEmpty(tfMobileNumber_)) return "请输入持卡人手机号";
    return tfMobileNumber_->isValid() ? QString() : "请输入正确的手机号";
}

std::optional<Dictionary> WriteCardInfomationVC::filledParams() const {
    // A card shows its validity as MMYY; the server takes YYMM.
    const QString validity = textOf(tfValidDate_);
    std::optional<Dictionary> params = card.verificationParams();
    if (!params) return std::nullopt;
    params->insert({
        {"name", isFromQuick ? bizniss_.legalPerson : textOf(tfName_)},
        {"idCard", isFromQuick ? bizniss_.identityNo : textOf(tfId_)},
        {"phoneNum", textOf(tfMobileNumber_)},
        {"validCode", textOf(tfCode_)},
        {"validDate", orEmpty(validity.mid(2) + validity.left(2))},
        {"cvv", textOf(tfCVV_)},
    });
    return params;
}

}  // namespace vantelo

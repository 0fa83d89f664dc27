/*
 * Prepares the two app server requests about a card under verification and keeps what the first
 * one answers. takeCardType() must run before verificationParams(), which sends the bank name it
 * stored; both requests get the number from encipheredNumber() and are not built when that fails.
 */
#include "app/payment/CardToVerify.h"

#include "app/net/Cryptor.h"
#include "app/net/Util.h"

namespace vantelo {

std::optional<QString> CardToVerify::encipheredNumber() const {
    return isNumberEnciphered() ? cardNumber : Cryptor::encryptUseDES(cardNumber);
}

std::optional<Dictionary> CardToVerify::cardTypeParams() const {
    const std::optional<QString> number = encipheredNumber();
    if (!number) return std::nullopt;
    return Dictionary{{"noUsing20", noUsing20}, {"pan", *number}};
}

void CardToVerify::takeCardType(const RetrunVO& answer) {
    bankName = answer.bankName;
    isCreditCards = answer.cardType == u"CREDIT_CARD";
}

QString CardToVerify::cardTypeRefusalText(const QString& msg) {
    // Only this exact message gets the advice to phone appended; other texts pass unchanged.
    return msg == u"卡类型识别失败" ? msg + ",请联系登录页的400电话" : msg;
}

std::optional<Dictionary> CardToVerify::verificationParams() const {
    const std::optional<QString> number = encipheredNumber();
    if (!number) return std::nullopt;
    Dictionary params{
        {"cardNum", *number}, {"userName", Util::get_username()}, {"noUsing20", noUsing20}, {"bankName", bankName}};
    for (const char* key : {"name", "idCard", "phoneNum", "validCode", "validDate", "cvv"}) params[key] = "";
    return params;
}

}  // namespace vantelo

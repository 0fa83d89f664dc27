#include "sandbox/server/Action.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/PresentedCard.h"

namespace vantelo::sandbox {
namespace {

// The last code sent to each mobile number; it serves once.
struct HolderCodes : QMap<QString, QString> {};

const Card* cardOf(const Call& call, const char* key) {
    return findCard(call.text("noUsing20"), call.text(key));
}

QJsonObject findCardType(Call& call) {
    const Card* card = cardOf(call, "pan");
    if (!card) return refusal("卡类型识别失败");
    return success({{"bankName", card->bankName.c_str()}, {"cardType", card->isCredit ? "CREDIT_CARD" : "DEBIT_CARD"}});
}

QJsonObject sendHolderCode(Call& call) {
    const QString mobile = call.text("phoneNum");
    if (!isMobileNumber(mobile)) return refusal("手机号码有误");
    call.server.state<HolderCodes>()[mobile] = call.server.sendCode(mobile, 6);
    return success();
}

// Why the form does not prove that its writer holds the card; null if it does.
QString formRefusal(Call& call, const Card& card) {
    if (call.text("name") != cardholder::kName || call.text("idCard") != cardholder::kIdentityNo)
        return "持卡人身份信息不符";
    if (!isMobileNumber(call.text("phoneNum"))) return "手机号码有误";
    if (call.text("phoneNum") != cardholder::kMobile) return "银行预留手机号不符";
    // A quick payment proves the rest when it is confirmed.
    if (call.text("noUsing20") == u"epos") return {};
    if (card.isCredit && (call.text("validDate") != card.expiry.c_str() || call.text("cvv") != card.cvv.c_str()))
        return "卡片有效期或CVV不符";
    auto& codes = call.server.state<HolderCodes>();
    const auto sent = codes.constFind(call.text("phoneNum"));
    if (sent == codes.cend() || *sent != call.text("validCode")) return "验证码错误";
    codes.erase(sent);
    return {};
}

// Without a mobile number the request only asks whether the card has passed before.
QJsonObject verify(Call& call) {
    const Card* card = cardOf(call, "cardNum");
    if (!card || call.text("bankName") != card->bankName.c_str()) return refusal("卡号无效");
    auto& certified = call.server.state<CertifiedCards>();
    if (call.text("phoneNum").isEmpty())
        return certified.contains(call.account->username, *card) ? success() : refusal("该卡未实名认证");
    if (const QString reason = formRefusal(call, *card); !reason.isNull()) return refusal(reason);
    certified.certify(call.account->username, *card);
    return success({{"msg", "实名认证成功"}});
}

const Action kActions[] = {
    {"FindCardType.action", findCardType},
    {"ValidCode.action", sendHolderCode},
    {"AuthenticationVerify.action", verify},
};

}  // namespace
}  // namespace vantelo::sandbox

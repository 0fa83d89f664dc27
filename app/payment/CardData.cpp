/*
 * Turns what a reader took from a card into the fields the app server is sent. cardDictionary()
 * joins the card's fields with the payment's, and leaves to pan() and psamId() the two that depend
 * on how the card was read. The family pointer is followed without a check, so it must be set
 * first, as CardRead::take() does.
 */
#include "app/payment/CardData.h"

#include "app/net/Cryptor.h"
#include "app/net/Util.h"
#include "app/shell/TextTools.h"

namespace vantelo {

std::optional<QString> CardData::pan() const {
    return isFromLibrary() ? cardNumber : Cryptor::encryptUseDES(cardNumber);
}

QString CardData::psamId() const {
    // The first two digits tell chip (05) from swipe (02), the last whether there is a PIN: a chip
    // card without one gives "052".
    return isICC ? (hasPin ? "051" : "052") : (hasPin ? "021" : "022");
}

std::optional<Dictionary> cardDictionary(const CardPayment& payment, const CardData& card) {
    const std::optional<QString> pan = card.pan();
    if (!pan) return std::nullopt;
    Dictionary keys{
        {"pan", *pan},
        {"track2", card.track2},
        {"track3", ""},
        {"noUsing22", card.field55},
        {"field23", card.field23},
        {"pin", card.pin},
        {"psamId", card.psamId()},
        {"noUsing20", card.family->kind},
        {"noUsing21", ""},
        {"randomkey", card.randomkey},
        {"posSn", card.family->cut(payment.merchant.posSn)},
        {"posCati", ""},
        {"currency_type", "CNY"},
        {"type", "1"},
        {"img", ""},
        {"cardAcceptorId", ""},
        {"remarks", ""},
        {"username", Util::get_username()},
        {"userSn", payment.merchant.posSn},
        {"coordinate", payment.coordinate},
        {"prdtName", payment.prdName},
        {"amount", payment.amount.text()},
    };
    // For a swiped card of this family noUsing21 is left out altogether, not sent empty.
    if (card.family->driver == ReaderFamily::Zezov && !card.isICC) {
        keys["track3"] = card.track3;
        keys.remove("noUsing21");
    }
    // What a reader left out is sent empty.
    for (QString& value : keys) value = orEmpty(value);
    return keys;
}

}  // namespace vantelo

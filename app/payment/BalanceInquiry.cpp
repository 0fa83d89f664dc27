/*
 * Asks the app server for a card's balance and turns the reply, or the lack of one, into a result
 * screen. send() first builds the parameters with params(), which can fail, and then makes a
 * single request. Its handlers end a library reader's card dialogue where that is needed before
 * showResult() pushes the outcome over the asking screen.
 */
#include "app/payment/BalanceInquiry.h"

#include "app/payment/CardRoad.h"
#include "app/payment/CheckAmountViewController.h"
#include "app/shell/TextTools.h"

namespace vantelo {
namespace {

void showResult(ViewController& screen, const QString& code, const QString& balance, const QString& failReason) {
    auto result = std::make_unique<CheckAmountViewController>();
    result->code = code;
    result->balance = Amount::fromText(balance).text();
    result->failReason = failReason;
    screen.push(std::move(result));
}

}  // namespace

bool BalanceInquiry::send(ViewController& screen) const {
    const bool isFromLibrary = card.isFromLibrary();
    // The handlers copy the card's flags instead of capturing this, so the inquiry itself need not
    // live until the reply. One handler takes both success and refusal, because the code in the
    // answer already tells them apart.
    const auto onAnswer = [&screen, isFromLibrary, isICC = card.isICC](const UserVO& answer) {
        if (isFromLibrary) answerLibraryCard(isICC, isSuccess(answer.code));
        showResult(screen, answer.code, answer.balance, answer.msg);
    };
    // Without a reply only a waiting chip is told of a refusal; the empty code makes the result
    // screen show the reason.
    const auto onSilence = [&screen, isChipWaiting = card.awaitsIssuerAnswer()] {
        if (isChipWaiting) answerChipCard(false);
        showResult(screen, {}, {}, "当前网络异常，请稍后重试！");
    };
    const std::optional<Dictionary> keys = params();
    if (!keys) return false;
    screen.request<UserVO>(Call::Read, "BalanceInquiry.action", *keys,
                           {.progress = isFromLibrary ? "正在查询..." : "",
                            .onSuccess = onAnswer,
                            .onRefusal = onAnswer,
                            .onNetworkFailure = onSilence});
    return true;
}

std::optional<Dictionary> BalanceInquiry::params() const {
    const std::optional<QString> pan = card.pan();
    if (!pan) return std::nullopt;
    Dictionary keys{
        {"pan", *pan},
        {"track2", card.track2},
        {"track3", card.track3},
        {"field23", card.field23},
        {"field55", card.field55},
        {"randomkey", card.randomkey},
        {"expiredDate", card.expiredDate},
        {"posSn", posSn},
        {"noUsing20", card.family->kind},
        {"userName", Util::get_username()},
        {"customerNo", customerNo},
        {"pin", card.pin},
        {"psamId", card.psamId()},
    };
    for (QString& value : keys) value = orEmpty(value);
    return keys;
}

}  // namespace vantelo

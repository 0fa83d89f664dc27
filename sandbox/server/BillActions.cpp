/*
 * Lists a login's charges by page, texts the slip of a card charge and marks a card charge as
 * withdrawn. The actions share the server's ledger and look only at charges of the calling
 * account. Refusals come before a change takes effect, so a refused request leaves ledger and
 * outbox as they were.
 */
#include <QJsonArray>
#include <span>

#include "sandbox/server/Action.h"

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kBillsPerPage = 20;
// In fen, so 500.00 yuan.
constexpr std::int64_t kLeastWithdrawalFen = 500'00;

QJsonObject billOf(const Charge& charge) {
    return {{"amount", yuanText(charge.amountFen)},
            {"externalId", charge.externalId},
            {"pan", charge.pan},
            {"type", QString::number(static_cast<int>(charge.type))},
            {"status", "交易成功"},
            {"time", charge.time.toString("HH:mm:ss")},
            {"transTime", charge.time.toString("yyyy-MM-dd HH:mm:ss")},
            {"bankInfo", charge.bankCode.isEmpty() ? QJsonValue() : charge.bankCode}};
}

// The charges are newest first, so those of one day are neighbours.
QJsonArray byDay(std::span<const Charge* const> charges) {
    QJsonArray days;
    for (auto next = charges.begin(); next != charges.end();) {
        const QDate date = (*next)->time.date();
        QJsonArray bills;
        // Totals only the charges passed in, so a day split between two pages appears on both,
        // each with its part of the sum.
        std::int64_t totalFen = 0;
        // Advances the outer loop's iterator, so each charge lands in exactly one day.
        for (; next != charges.end() && (*next)->time.date() == date; ++next) {
            bills.append(billOf(**next));
            totalFen += (*next)->amountFen;
        }
        days.append(QJsonObject{
            {"transDate", date.toString(Qt::ISODate)}, {"totalAmount", yuanText(totalFen)}, {"transListByDay", bills}});
    }
    return days;
}

QJsonObject ordersByPage(Call& call) {
    const int page = call.text("pageNo").toInt();
    // toInt() gives 0 for text that is no number, so that is refused here too; page - 1 below must
    // not go negative, as it is multiplied as unsigned.
    if (page < 1) return refusal("页码无效");
    std::vector<const Charge*> own;
    for (const Charge& charge : call.server.ledger())
        if (charge.username == call.account->username) own.push_back(&charge);
    // The ledger appends as it books, so reversing puts the latest first, as byDay() expects.
    std::ranges::reverse(own);
    // The clamp keeps subspan() in range: of 45 charges, page 3 starts at 40 and holds 5, while
    // page 4 starts at 45 and is empty.
    const std::size_t first = std::min((page - 1) * kBillsPerPage, own.size());
    return success({{"totalPage", static_cast<int>((own.size() + kBillsPerPage - 1) / kBillsPerPage)},
                    {"transList", byDay(std::span(own).subspan(first, std::min(kBillsPerPage, own.size() - first)))}});
}

QJsonObject sendSlip(Call& call) {
    const Charge* charge = call.server.ledger().find(call.account->username, call.text("externalId"));
    if (!charge || charge->type != Charge::Type::Card) return refusal("订单不存在");
    if (!isMobileNumber(call.text("tel"))) return refusal("手机号码有误");
    call.server.smsOutbox.push_back(
        {call.text("tel"), QString("【霁榕】签购单：%1，消费%2元，参考号%3。")
                               .arg(charge->merchantName, yuanText(charge->amountFen), charge->externalId)});
    return success();
}

QJsonObject withdrawAtOnce(Call& call) {
    Charge* charge = call.server.ledger().find(call.account->username, call.text("external"));
    if (!charge || charge->time.toString("yyyy-MM-dd HH:mm:ss") != call.text("dateTime")) return refusal("订单不存在");
    if (charge->type != Charge::Type::Card || charge->amountFen < kLeastWithdrawalFen ||
        charge->time.date() != Clock::now().date())
        return refusal("该笔交易不可提现");
    // Tests and sets the flag in one step, so it must stay the last check; earlier, it would mark
    // a charge that is then refused.
    if (std::exchange(charge->isWithdrawn, true)) return refusal("该笔交易已提现");
    return success();
}

const Action kActions[] = {
    {"QueryOrdersByPage.action", ordersByPage},
    {"SendSign.action", sendSlip},
    {"AppT0.action", withdrawAtOnce},
};

}  // namespace
}  // namespace vantelo::sandbox

/*
 * Lays out one certification record in two lines: bank and verdict above, card number and expiry
 * below. The left parts grow, which pushes the right ones to the edge.
 */
#include "app/account/CertificationListCell.h"

#include "app/quickpay/BankCodeNames.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kDateLength = 10;
constexpr QColor kRefused(255, 59, 48);

QString bankNameOf(const CertificationModel& card) {
    // A null in the raw reply counts as unknown just like the code for it, and neither is looked
    // up.
    const bool isUnknown = card.raw["bankInfo"].isNull() || card.bankInfo == BankCodeNames::kUnknownBank;
    return isUnknown ? "未知银行" : BankCodeNames::lookUp(card.bankInfo).name;
}

}  // namespace

CertificationListCell::CertificationListCell(const CertificationModel& card, bool isFirst)
    : Box(QBoxLayout::TopToBottom, {}, 0) {
    // Any status other than exactly TRUE, an empty one included, shows as failed.
    Label* verdict =
        card.status == u"TRUE" ? label("审核通过", scaled(14), kGreen) : label("审核失败", scaled(14), kRefused);
    // Keeps the first ten characters: "2030-05-31 00:00:00" becomes "2030-05-31". A shorter text
    // shows no validity at all.
    const QString validity =
        card.expireTime.size() < kDateLength ? "" : sentence("有效期至 %1", card.expireTime.left(kDateLength));
    Box* lines = column({row({grow(label(bankNameOf(card), scaled(14))), verdict}),
                         row({grow(label(card.pan, scaled(13), kSecondary)), label(validity, scaled(13), kGrey)})},
                        6)
                     ->padded(kMargin, 0);
    if (!isFirst) add(rule({.thickness = 1}));
    add(stretch())->add(lines)->add(stretch())->filled(kWhite);
}

}  // namespace vantelo

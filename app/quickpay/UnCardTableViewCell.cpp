#include "app/quickpay/UnCardTableViewCell.h"

#include "app/quickpay/BankCodeNames.h"
#include "app/shell/BankBadge.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

UnCardTableViewCell::UnCardTableViewCell(const NoCardConstanceVO& card) : Box(QBoxLayout::LeftToRight, {}, 0) {
    const BankLook bank = BankCodeNames::lookOf(card.raw["bankInfo"]);
    const bool isKnown = !bank.name.isNull();
    const QColor ink = isKnown ? kWhite : kInk;
    Box* face = row({
        new BankBadge(bank.logo, scaled(37), BankBadge::Style::Inverted),
        grow(column(
            {
                stretch(),
                row({grow(label(bank.name, scaled(14), ink)->bold()), label(card.name, scaled(14), ink)}),
                label(masked(QString(card.pan).remove(' '), 4, 4, 9), scaled(14), ink),
                stretch(),
            },
            4)),
    });
    padded(kGap, 5)->add(face->padded(kMargin, 0)->filled(bank.color.isValid() ? bank.color : kWhite, 7));
}

QWidget* cardListFrame(QWidget* cards, QWidget* addCardEntry) {
    return column({row({label("*只支持信用卡", 12, kRed)->rightAligned()})->padded(kMargin, 0)->withHeight(34),
                   grow(cards), addCardEntry},
                  0);
}

QWidget* addCardEntry(Work onTap) {
    return row({textButton("添加新卡支付", std::move(onTap))
                    ->colored(kOrange)
                    ->sized(scaled(15), 60)
                    ->withImage("add")})
        ->filled(kWhite);
}

}  // namespace vantelo

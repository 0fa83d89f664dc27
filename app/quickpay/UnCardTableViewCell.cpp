#include "app/quickpay/UnCardTableViewCell.h"

#include "app/quickpay/BankCodeNames.h"
#include "app/shell/BankBadge.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kRuleInset = 20;
constexpr int kRuleThickness = 2;
constexpr int kCardRadius = 7;
constexpr int kNoteHeight = 34;
constexpr int kNoteTop = 10;
constexpr int kNoteRight = 25;
constexpr int kEntryHeight = 60;
constexpr int kPlusSide = 16;
constexpr int kPlusGap = 5;

QWidget* cardRule() {
    return rule({.left = kRuleInset, .right = kRuleInset, .color = kLine, .thickness = kRuleThickness});
}

}  // namespace

UnCardTableViewCell::UnCardTableViewCell(const NoCardConstanceVO& card, const Look& look)
    : Box(QBoxLayout::TopToBottom, {}, 0) {
    const BankLook bank = BankCodeNames::lookOf(card.raw["bankInfo"]);
    const bool isKnown = !bank.name.isNull();
    const QColor ink = isKnown ? kWhite : kInk;
    Box* face = row({
        new BankBadge(bank.logo, look.badge, BankBadge::Style::Inverted),
        grow(column(
            {
                stretch(),
                row({grow(label(bank.name, look.type, ink)), label(card.name, look.type, ink)}),
                label(shownMasked(QString(card.pan).remove(' '), 4, 4, 9), look.type, ink),
                stretch(),
            },
            4)),
    });
    // A card without a bank code keeps a card's shape on the white list.
    face->padded(kMargin, 0)->filled(bank.color.isValid() ? bank.color : kBackground, kCardRadius);
    if (look.rule == Rule::Above) add(cardRule());
    add(grow(column({grow(face)})->padded(kRuleInset, 8)));
    if (look.rule == Rule::Below) add(cardRule());
    withHeight(look.height);
}

UnCardTableViewCell::Look UnCardTableViewCell::listLook(bool isFirst) {
    return {.height = rowHeight(), .badge = scaled(37), .type = scaled(14), .rule = isFirst ? Rule::None : Rule::Above};
}

QWidget* cardListFrame(QWidget* cards, QWidget* addCardEntry) {
    Box* note = row({label("*只支持信用卡", 12, kRed)->rightAligned()})->inset(0, kNoteRight);
    return column({column({space(kNoteTop), note, stretch()}, 0)->filled(kBackground)->withHeight(kNoteHeight),
                   grow(cards), rule({.thickness = 1}), addCardEntry},
                  0);
}

Tappable* addCardEntry(Work onTap, int type) {
    Box* content =
        row({stretch(), icon("add", kPlusSide, kOrange), label("添加新卡支付", type, kOrange), stretch()}, kPlusGap)
            ->withHeight(kEntryHeight)
            ->filled(kWhite);
    auto* entry = new Tappable(content, std::move(onTap));
    entry->setAccessibleName("添加新卡支付");
    return entry;
}

}  // namespace vantelo

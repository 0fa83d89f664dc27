#include "app/account/AccountInfoHeadCell.h"

#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

namespace {

// Where the name starts, scrolling or not, and how far before the rate its room ends.
constexpr int kNameLeft = 10;
constexpr int kNameToRate = 10;

}  // namespace

AccountInfoHeadCell::AccountInfoHeadCell(const MerchantChoice& merchant, const UserVO& details)
    : Box(QBoxLayout::LeftToRight, {}, kNameToRate) {
    // With a reader, a name too wide for the room left of the rate scrolls there; without one it is only cut short.
    const bool hasReader = !merchant.posSn.isEmpty();
    Label* name = hasReader ? new MarqueeLabel(merchant.merchantName, rowType(), kInk)
                            : label(merchant.merchantName, rowType(), kInk);
    Box* names = column({stretch(), name}, 2);
    if (hasReader) names->add(caption(merchant.posSn));
    names->add(stretch());
    names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Label* cap = details.upperLimitFee.isEmpty()
                     ? label("  --", rowType(), kGrey)
                     : label(Amount::fromText(details.upperLimitFee).text(), rowType(), kOrange);
    // The rate's label spans what the titles below it leave, so that the name's room is measured from the label.
    Label* rate = label(percentText(details.fee), rowType(), kOrange)->rightAligned();
    Box* figures = row({grow(rate), label("|", rowType(), kGrey), cap}, 6);
    Box* titles = row({stretch(), label("费率", rowType(), kSecondary), label("/", rowType(), kSecondary),
                       label("封顶", rowType(), kSecondary)},
                      4);
    add(grow(names))
        ->add(column({stretch(), figures, titles, stretch()}, 2))
        ->filled(kWhite)
        ->inset(kNameLeft, kMargin)
        ->withHeight(scaled(68));
}

}  // namespace vantelo

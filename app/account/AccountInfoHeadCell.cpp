#include "app/account/AccountInfoHeadCell.h"

#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

namespace {

// Where the name starts, scrolling or not.
constexpr int kNameLeft = 10;

}  // namespace

AccountInfoHeadCell::AccountInfoHeadCell(const MerchantChoice& merchant, const UserVO& details)
    : Box(QBoxLayout::LeftToRight, {}, kGap) {
    // A name too wide for the room left of the rate scrolls there.
    Box* names = column({stretch(), new MarqueeLabel(merchant.merchantName, rowType(), kInk)}, 2);
    if (!merchant.posSn.isEmpty()) names->add(caption(merchant.posSn));
    names->add(stretch());
    names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Label* cap = details.upperLimitFee.isEmpty()
                     ? label("  --", rowType(), kGrey)
                     : label(Amount::fromText(details.upperLimitFee).text(), rowType(), kOrange);
    Box* figures =
        row({stretch(), label(percentText(details.fee), rowType(), kOrange), label("|", rowType(), kGrey), cap}, 6);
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

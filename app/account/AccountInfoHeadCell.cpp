#include "app/account/AccountInfoHeadCell.h"

#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

AccountInfoHeadCell::AccountInfoHeadCell(const MerchantChoice& merchant, const UserVO& details)
    : Box(QBoxLayout::LeftToRight, {}, kGap) {
    Box* names = column({(new MarqueeLabel(merchant.merchantName, kTitle, kInk))->bold()}, 2);
    if (!merchant.posSn.isEmpty()) names->add(caption(merchant.posSn));
    names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Label* cap = details.upperLimitFee.isEmpty()
                     ? label("  --", kBody, kGrey)
                     : label(Amount::fromText(details.upperLimitFee).text(), kBody, kOrange);
    Box* figures =
        row({stretch(), label(percentText(details.fee), kBody, kOrange), label("|", kCaption, kLine), cap}, 6);
    Box* titles = row({stretch(), caption("费率"), caption("/"), caption("封顶")}, 4);
    add(grow(names))->add(column({figures, titles}, 2))->filled(kWhite, kRadius)->padded(kMargin, kMargin);
}

}  // namespace vantelo

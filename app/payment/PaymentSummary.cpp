#include "app/payment/PaymentSummary.h"

#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

Box* makePaymentSummary(const CardPayment& payment) {
    const MerchantChoice& merchant = payment.merchant;
    const int size = scaled(13);
    Box* amount = baselineRow({label("￥", scaled(15), kGreen), label(payment.amount.text(), scaled(40), kGreen)});
    // Where room is short it is the name that gives way, and scrolls.
    const auto whole = [](Label* text) {
        text->setMinimumWidth(text->sizeHint().width());
        return text;
    };
    Box* terms =
        row({new MarqueeLabel(merchant.merchantName, size, kInk), whole(label("(费率/封顶值)", size, kSecondary)),
             stretch(), whole(label(percentText(merchant.fee), size, kOrange)), whole(label("|", size, kLine)),
             whole(label(capText(merchant.upperLimit), size, merchant.upperLimit.isEmpty() ? kGrey : kOrange))},
            4);
    return column({amount, separator(0), terms}, scaled(6))->filled(kWhite, kRadius)->padded(kMargin, scaled(8));
}

}  // namespace vantelo

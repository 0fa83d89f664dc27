#include "app/payment/PaymentSummary.h"

#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr char kTerms[] = "(费率/封顶值)";
// Where the lines start, and what the rate and cap keep of the merchant's line.
constexpr int kInset = 20;
constexpr int kTermsRoom = 135;
constexpr int kTermsGap = 10;

// A name with no room to show whole scrolls, and the words after it keep their place. The name is measured as the
// labels show it, so that a server's megabytes cost no more than a screenful.
QWidget* merchantLine(const QString& whole, int termsSize) {
    const QString name = Label::shownForm(whole, Lines::One);
    const QFontMetrics type(font(rowType()));
    const int room = screenSize().width() - kTermsRoom - kInset - type.horizontalAdvance(kTerms);
    if (type.horizontalAdvance(name) <= room) return label(sentence(QString("%1") + kTerms, name), rowType());
    auto* marquee = new MarqueeLabel(name, rowType(), kInk);
    marquee->setFixedWidth(room);
    return row({marquee, label(kTerms, termsSize)->rightAligned()}, kTermsGap);
}

}  // namespace

Box* makePaymentSummary(const CardPayment& payment, int termsAfterScrollingName) {
    const MerchantChoice& merchant = payment.merchant;
    Box* amount = baselineRow({label("￥", scaled(15), kGreen), label(payment.amount.text(), scaled(40), kGreen)});
    const QString cap = capText(merchant.upperLimit);
    Box* terms = row({merchantLine(merchant.merchantName, termsAfterScrollingName), stretch(),
                      label(percentText(merchant.fee), rowType(), kOrange), label(" | ", rowType(), kLine),
                      label(cap, rowType(), merchant.upperLimit.isEmpty() ? kLine : kOrange)},
                     0);
    return column({amount, terms}, scaled(6))->filled(kWhite)->padded(kInset, scaled(10));
}

}  // namespace vantelo

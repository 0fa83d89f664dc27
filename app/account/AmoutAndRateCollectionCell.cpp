#include "app/account/AmoutAndRateCollectionCell.h"

#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

AmoutAndRateCollectionCell::AmoutAndRateCollectionCell(const QString& title, const QString& detail, QColor color)
    : Box(QBoxLayout::TopToBottom, {new MarqueeLabel(title, 14, kSecondary)}, 2),
      figures_(row({label(detail, kTitle, color)}, 8)) {
    add(row({figures_, stretch()}, 0))->padded(kMargin, kGap);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

AmoutAndRateCollectionCell::AmoutAndRateCollectionCell(const RateModel& merchant)
    : AmoutAndRateCollectionCell(merchant.merchartName, percentText(merchant.fee), kOrange) {
    const QString& cap = merchant.upperLimitFee;
    figures_->add(label("|", kCaption, kLine));
    figures_->add(cap.isEmpty() ? label("---", kTitle, kGrey) : label(Amount::fromText(cap).text(), kTitle));
}

}  // namespace vantelo

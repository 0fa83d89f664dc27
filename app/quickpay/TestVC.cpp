#include "app/quickpay/TestVC.h"

#include "app/quickpay/UnCardTableViewCell.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kBadgeSide = 36;
constexpr int kEntryType = 15;

QWidget* sampleCard(const QString& bank, const QString& pan, int height) {
    const auto card =
        InterfaceVO::diction2Bean<NoCardConstanceVO>({{"bankInfo", bank}, {"pan", pan}, {"name", "持卡人"}});
    return new UnCardTableViewCell(
        card, {.height = height, .badge = kBadgeSide, .type = rowType(), .rule = UnCardTableViewCell::Rule::Below});
}

}  // namespace

void TestVC::viewDidLoad() {
    addleftAndTitle("快捷支付");
    setBackground(kWhite);
    setContent(cardListFrame(
        column({sampleCard("CMB", "6225000000001234", 100), sampleCard("CCB", "6217000000005678", 95), stretch()}, 0),
        addCardEntry({}, kEntryType)));
}

}  // namespace vantelo

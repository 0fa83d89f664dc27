#include "app/quickpay/TestVC.h"

#include "app/quickpay/UnCardTableViewCell.h"

namespace vantelo {

using namespace ui;

namespace {

QWidget* sampleCard(const QString& bank, const QString& pan, int height) {
    const auto card =
        InterfaceVO::diction2Bean<NoCardConstanceVO>({{"bankInfo", bank}, {"pan", pan}, {"name", "持卡人"}});
    return (new UnCardTableViewCell(card))->withHeight(height);
}

}  // namespace

void TestVC::viewDidLoad() {
    addleftAndTitle("快捷支付");
    setContent(cardListFrame(
        column({sampleCard("CMB", "6225000000001234", 100), sampleCard("CCB", "6217000000005678", 95), stretch()}, 0),
        addCardEntry({})));
}

}  // namespace vantelo

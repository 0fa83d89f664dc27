#include "app/records/PayListViewController.h"
#include "app/shell/mainViewController.h"
#include "platform/ui/Label.h"

namespace vantelo {

void mainViewController::openBills() {
    auto bills = std::make_unique<PayListViewController>();
    bills->Text = balanceLabel_->text();
    push(std::move(bills));
}

}  // namespace vantelo

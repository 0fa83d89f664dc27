#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// A page that has a title and no content.
class ModifyBankViewController : public BaseViewController {
private:
    void viewDidLoad() override { addleftAndTitle("修改收款银行"); }
};

}  // namespace vantelo

#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The menu of the reader's information, help and about, and how to reach customer service.
class OtherVC : public BaseViewController {
public:
    // Empty for a merchant without a reader.
    QString posSn;

private:
    void viewDidLoad() override;
    void openReader();
};

}  // namespace vantelo

#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// Shows the reader that the merchant has bound.
class BCardLinkViewController : public BaseViewController {
public:
    // Cut to its family's length; null for a serial of no known family.
    QString transPossn;

private:
    void viewDidLoad() override;
};

}  // namespace vantelo

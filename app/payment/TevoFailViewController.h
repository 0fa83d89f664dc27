#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

// Tells the merchant that a card payment failed, and why.
class TevoFailViewController : public ViewController {
public:
    QString failString;

private:
    void viewDidLoad() override;
    QString reason() const;
};

}  // namespace vantelo

#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

// The base of most screens: while one is in view, the result of a wallet payment opens over it.
// A derived screen runs these steps before its own.
class BaseViewController : public ViewController {
protected:
    void viewWillAppear() override {}
    void viewWillDisappear() override {}
};

}  // namespace vantelo

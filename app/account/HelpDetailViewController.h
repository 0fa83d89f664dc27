#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class WebView;
}

// The help document that the app server's host serves.
class HelpDetailViewController : public BaseViewController {
private:
    void viewDidLoad() override;

    ui::WebView* mywebview = nullptr;
};

}  // namespace vantelo

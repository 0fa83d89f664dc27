#pragma once

#include "app/binding/ReaderInfoPage.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// Takes the place of the reader's information while none is bound.
class BCardLinkFailViewController : public ViewController {
private:
    void viewDidLoad() override {
        addleftAndTitle("设备信息");
        setContent(readerInfoPage("common_fail", "未绑定", "未绑定", "未绑定"));
    }
};

}  // namespace vantelo

#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

class MobileNumberField;
namespace ui {
class Button;
}

// Stands under the slip of a successful card payment: sends the signed slip to a mobile number and, on the day of
// the payment, asks for its amount to be paid out at once.
class SlipServicesPanel : public ui::Box {
public:
    // Whether the withdrawal is offered is settled here, once.
    SlipServicesPanel(ViewController& screen, const OrdersVODetail2& order);

private:
    void sendBtnClick();
    void withdrawBtnClick();

    ViewController& screen_;
    OrdersVODetail2 order_;
    MobileNumberField* phoneField_;
    ui::Button* withdrawBtn_ = nullptr;
};

}  // namespace vantelo

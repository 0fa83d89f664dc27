#pragma once

#include "sdk/Keyboard/TangibleLabel.h"
#include "sdk/Orvek.h"

namespace vantelo::sdk {

// The PIN keyboard for a reader without a keypad. Confirming sends the digits as MSG_TYPE_GET_PIN_INFO, whose answer
// comes to the library's delegate. The library must outlive it.
class OVKeyboardView : public QWidget, private TangibleLabelDelegate {
public:
    explicit OVKeyboardView(Orvek& orvek, QWidget* parent = nullptr);
    ~OVKeyboardView() override { wipe(pin_); }

private:
    QWidget* key(int tag);
    void tangibleLabel(TangibleLabel& label, std::int64_t tag) override;
    void confirm();
    void showPin();

    Orvek& orvek_;
    ui::Label* dots_;
    std::string pin_;
};

}  // namespace vantelo::sdk

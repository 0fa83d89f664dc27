#pragma once

#include "platform/ui/Screen.h"

namespace vantelo::ui {

// The address book. A tap hands over the number as it is written there, and closes the picker.
class ContactPicker : public Screen {
public:
    explicit ContactPicker(std::function<void(const QString& phoneNumber)> onPicked) : onPicked_(std::move(onPicked)) {}

private:
    void viewDidLoad() override;

    std::function<void(const QString&)> onPicked_;
};

}  // namespace vantelo::ui

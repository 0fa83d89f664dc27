#pragma once

#include "platform/ui/TextField.h"

namespace vantelo {

// A field for a mobile number that tells, edit by edit, whether the button that depends on it may be tapped.
// The place of the edit decides, so a pasted number counts only once editing ends.
class MobileNumberField : public ui::TextField {
public:
    MobileNumberField(const QString& placeholder, std::function<void(bool isUsable)> onVerdict);

    bool isValid() const;
};

}  // namespace vantelo

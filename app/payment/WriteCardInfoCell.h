#pragma once

#include "platform/ui/Layout.h"

namespace vantelo {

// A row of the real-name form: a title, then a field or a value, then perhaps the button that sends a code.
class WriteCardInfoCell : public ui::Box {
public:
    WriteCardInfoCell(const QString& title, QWidget* content, QWidget* sendMessageBtn = nullptr);
};

}  // namespace vantelo

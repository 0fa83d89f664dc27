#pragma once

#include <functional>

#include "platform/ui/Layout.h"

namespace vantelo {

// The keypad's twelve keys: the digits, the point and delete.
class keyBoard : public ui::Box {
public:
    static constexpr char kPoint = '.';
    static constexpr char kDelete = '\b';

    // A key is told by its character. Without the point, its place stays empty.
    explicit keyBoard(std::function<void(char key)> keyBlock, bool hasPoint = true);
};

}  // namespace vantelo

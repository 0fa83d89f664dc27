#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/Layout.h"

namespace vantelo {

namespace ui {
class Button;
}

// The product categories, which slide in from the right over the amount screen.
class ProductPanel : public ui::Box, private Owner {
public:
    ProductPanel(QWidget& screen, Work onChoice);

    // The chosen category as the app server knows it.
    QString product() const;
    void toggle();

private:
    void makeButtons();
    void choose(std::size_t index);
    void markChoice();
    void slide();

    Work onChoice_;
    std::vector<ui::Button*> buttons_;
    std::size_t chosen_ = 0;
    bool isOpen_ = false;
    Timer sliding_;
};

}  // namespace vantelo

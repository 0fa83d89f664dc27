#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"

namespace vantelo {

class ProductButton;

// The product categories, which slide in from the right over the top of the amount screen. The keypad below them
// stays in use.
class ProductPanel : public QWidget, private Owner {
public:
    explicit ProductPanel(QWidget& screen);

    // The chosen category as the app server knows it.
    QString product() const;
    void toggle();

private:
    void makeButtons();
    void choose(std::size_t index);
    void markChoice();
    void slide();

    std::vector<ProductButton*> buttons_;
    std::size_t chosen_ = 0;
    bool isOpen_ = false;
    Timer sliding_;
};

}  // namespace vantelo

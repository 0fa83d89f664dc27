#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/Layout.h"

namespace vantelo::ui {
namespace {

Window* currentWindow = nullptr;

}  // namespace

Window::Window() : navigation_(new NavigationController(*this)) {
    currentWindow = this;
    setFocusPolicy(Qt::ClickFocus);
    setLandscape(false);
}

Window::~Window() {
    // The screens go first, while they can still take their overlays away.
    delete std::exchange(navigation_, nullptr);
    currentWindow = nullptr;
}

Window& Window::current() {
    return *currentWindow;
}

void Window::setLandscape(bool isLandscape) {
    setFixedSize(isLandscape ? screenSize().transposed() : screenSize());
    arrange();
}

void Window::cover(QWidget* overlay, Level level) {
    // Taking the focus ends any editing, and keeps Qt from handing the focus to the overlay's first button.
    setFocus();
    overlay->setParent(this);
    layers_.insert(std::ranges::upper_bound(layers_, level, {}, &Layer::level), {overlay, level});
    arrange();
    overlay->show();
}

void Window::uncover(QWidget* overlay) {
    if (overlay->isAncestorOf(focusWidget())) setFocus();
    std::erase_if(layers_, [&](const Layer& layer) { return layer.widget == overlay; });
    discard(overlay);
    arrange();
}

void Window::arrange() {
    if (!navigation_) return;
    navigation_->setGeometry(rect());
    navigation_->setEnabled(layers_.empty());
    for (const Layer& layer : layers_) {
        layer.widget->setGeometry(rect());
        layer.widget->setEnabled(&layer == &layers_.back());
        layer.widget->raise();
    }
}

}  // namespace vantelo::ui

#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/core/Owner.h"

namespace vantelo::ui {

class Box;
class Screen;
class Window;

// The one stack of screens under the navigation bar. The stack changes at once; the display follows in a later turn
// of the main loop, and takes no input until then. So an opener may still set a screen up after pushing it.
class NavigationController : public QWidget, private Owner {
public:
    explicit NavigationController(Window& window);
    ~NavigationController() override;

    // Root first.
    const std::vector<Screen*>& screens() const { return stack_; }
    Screen* top() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The screen on display, which is the top one once a change has been followed.
    Screen* shown() const { return shown_; }

    void push(std::unique_ptr<Screen> screen);
    void popTo(const Screen& screen);
    void refreshBar();

private:
    void followStackSoon();
    void followStack();
    static void release(Screen& screen);

    Window& window_;
    Box* bar_;
    Box* content_;
    std::vector<Screen*> stack_;
    Screen* shown_ = nullptr;
};

}  // namespace vantelo::ui

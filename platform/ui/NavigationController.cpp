#include "platform/ui/NavigationController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace vantelo::ui {
namespace {

constexpr int kBarTitleSize = 16;
constexpr int kBarItemWidth = 92;

// The back button's image is drawn larger on any display but one as wide as the design's.
int backType() {
    constexpr double kEnlarged = 1.3;
    return screenSize().width() == 320 ? kBarTitleSize : qRound(kBarTitleSize * kEnlarged);
}

QWidget* barSide(const BarItem& item, Work onTap, bool isLeft) {
    Box* side = row({stretch()}, 0);
    side->setFixedWidth(kBarItemWidth);
    if (item.title.isEmpty()) return side;
    Button* button = textButton(item.image.isEmpty() ? item.title : QString(), std::move(onTap))->colored(kWhite);
    button->setAccessibleName(shownForm(item.title, Lines::One));
    button->setEnabled(item.isEnabled);
    if (!item.image.isEmpty())
        button->withImage(item.image)->sized(isLeft ? backType() : kBarTitleSize, 44);
    else if (screenSize().width() == 320)
        button->sized(kCaption, 44);
    static_cast<QBoxLayout*>(side->layout())->insertWidget(isLeft ? 0 : 1, button);
    return side;
}

}  // namespace

NavigationController::NavigationController(Window& window)
    : QWidget(&window),
      window_(window),
      bar_(row({}, 0)->filled(kBar)->padded(2, 0)->withHeight(kBarHeight)),
      content_(column({})) {
    // The display never grows to fit a screen.
    content_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    content_->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    fillWith(*this, column({bar_, grow(content_)}, 0));
}

NavigationController::~NavigationController() {
    for (Screen* screen : stack_) screen->retire();
}

void NavigationController::push(std::unique_ptr<Screen> screen) {
    screen->navigation_ = this;
    screen->hide();
    content_->add(screen.get());
    stack_.push_back(screen.release());
    followStackSoon();
}

void NavigationController::popTo(const Screen& screen) {
    if (screen.navigation_ != this) return;
    while (top() != &screen) {
        Screen* leaving = top();
        stack_.pop_back();
        leaving->navigation_ = nullptr;
        if (leaving != shown_) release(*leaving);
    }
    followStackSoon();
}

void NavigationController::followStackSoon() {
    if (top() != shown_) {
        window_.setFocus();
        bar_->setEnabled(false);
        content_->setEnabled(false);
    }
    RunLoop::main().post(*this, [this] { followStack(); });
}

void NavigationController::followStack() {
    // Any of a screen's steps may change the stack again, or turn the loops and so come back here.
    if (shown_ && shown_ != top()) {
        Screen& old = *std::exchange(shown_, nullptr);
        old.isInView_ = false;
        old.viewWillDisappear();
        old.hide();
        old.viewDidDisappear();
        if (!old.navigation_) release(old);
    }
    Screen& next = *top();
    if (!std::exchange(next.isLoaded_, true)) next.viewDidLoad();
    if (&next != top()) return;
    bar_->setEnabled(true);
    content_->setEnabled(true);
    if (std::exchange(shown_, &next) == &next) return;

    next.isInView_ = true;
    window_.setLandscape(next.isLandscape());
    refreshBar();
    next.viewWillAppear();
    if (shown_ != &next) return;
    next.show();
    next.viewDidAppear();
}

void NavigationController::release(Screen& screen) {
    screen.leave();
    discard(&screen);
}

void NavigationController::refreshBar() {
    if (!shown_) return;
    const NavigationItem& item = shown_->navigationItem();
    bar_->clear();
    bar_->add(barSide(item.left, guarded(*shown_, [screen = shown_] { screen->backItemButton(); }), true));
    bar_->add(grow(label(item.title, kBarTitleSize, kWhite)->bold()->centred()));
    bar_->add(barSide(item.right, guarded(*shown_, [screen = shown_] { screen->rightItemButton(); }), false));
    bar_->setVisible(!item.isHidden);
}

}  // namespace vantelo::ui

#include "platform/ui/Screen.h"

#include <algorithm>

namespace vantelo::ui {
namespace {

const BarItem kBack{"返回", "back-icon"};

}  // namespace

Screen::Screen() {
    // So a tap on the background ends editing.
    setFocusPolicy(Qt::ClickFocus);
    setBackground(kBackground);
}

void Screen::push(std::unique_ptr<Screen> screen) {
    if (navigation_) navigation_->push(std::move(screen));
}

void Screen::pop() {
    if (const Screen* below = screenBelow()) navigation_->popTo(*below);
}

void Screen::popAbove() {
    if (navigation_) navigation_->popTo(*this);
}

void Screen::popToRoot() {
    popTo<Screen>();
}

std::vector<Screen*> Screen::stack() const {
    return navigation_ ? navigation_->screens() : std::vector<Screen*>();
}

Screen* Screen::screenBelow() const {
    const std::vector<Screen*> screens = stack();
    const auto self = std::ranges::find(screens, this);
    return self == screens.begin() ? nullptr : *std::prev(self);
}

std::shared_ptr<ProgressView> Screen::showProgress(const QString& text) {
    auto view = std::make_shared<ProgressView>();
    if (!token().expired()) view->show(text);
    std::erase_if(progressViews_, [](const auto& earlier) { return earlier.expired(); });
    progressViews_.push_back(view);
    return view;
}

void Screen::leave() {
    retire();
    hideProgress();
}

void Screen::hideProgress() {
    for (const auto& view : progressViews_)
        if (const auto alive = view.lock()) alive->hide();
}

void Screen::setBackground(QColor color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    setAutoFillBackground(true);
}

void Screen::endEditing() {
    if (isAncestorOf(window()->focusWidget())) setFocus();
}

void Screen::setNavigationItem(NavigationItem item) {
    navigationItem_ = std::move(item);
    if (navigation_ && isInView_) navigation_->refreshBar();
}

void Screen::addleftAndTitle(const QString& title) {
    setNavigationItem({title, kBack});
}

void Screen::addTitle(const QString& title, const QString& right) {
    const bool isImage = right.endsWith(".png") || right.endsWith(".jpg");
    setNavigationItem({title, kBack, {right, isImage ? right : QString()}});
}

void Screen::addTitle(const QString& title) {
    setNavigationItem({title});
}

}  // namespace vantelo::ui

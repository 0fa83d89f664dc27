#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"

namespace vantelo::ui {

// A bar button. With an image, the title is only its accessible name; without a title there is no button.
struct BarItem {
    QString title;
    QString image;
    bool isEnabled = true;
};

struct NavigationItem {
    QString title;
    BarItem left;
    BarItem right;
    bool isHidden = false;
};

// One page of the application. It lives while it is on the navigation stack: when it leaves, its delayed work,
// replies, observations, delegate roles and progress views end with it.
class Screen : public QWidget, public virtual Owner {
public:
    Screen();

    // From the about-to-appear step to the about-to-disappear step.
    bool isInView() const { return isInView_; }
    const NavigationItem& navigationItem() const { return navigationItem_; }
    virtual bool isLandscape() const { return false; }

    // These do nothing for a screen that is not on the stack. A covered screen pushes on top of all, and its pop()
    // also removes what covers it.
    void push(std::unique_ptr<Screen> screen);
    void pop();
    void popToRoot();
    // Removes all that covers this screen.
    void popAbove();
    // To the lowest screen of the class; false if there is none.
    template <class Class>
    bool popTo() {
        Class* target = find<Class>();
        if (target) navigation_->popTo(*target);
        return target != nullptr;
    }
    template <class Class>
    Class* find() const {
        for (Screen* screen : stack())
            if (auto* found = dynamic_cast<Class*>(screen)) return found;
        return nullptr;
    }
    std::vector<Screen*> stack() const;
    Screen* screenBelow() const;

    // Covers the window until the result is hidden or dropped, or this screen leaves the stack.
    std::shared_ptr<ProgressView> showProgress(const QString& text = {});
    // Hides every progress view that this screen has shown.
    void hideProgress();
    Timer after(Duration delay, Work work) { return RunLoop::main().after(*this, delay, std::move(work)); }

protected:
    // Once, before the first appearance. The old screen's two disappear steps come before the new one's steps.
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    virtual void backItemButton() { pop(); }
    virtual void rightItemButton() {}

    // Once, in viewDidLoad().
    void setContent(QWidget* content) { fillWith(*this, content); }
    void setBackground(QColor color);
    void endEditing();

    void setNavigationItem(NavigationItem item);
    // A title and a back button.
    void addleftAndTitle(const QString& title);
    // The same with a right button: an image for a name that ends in ".png" or ".jpg", else a text.
    void addTitle(const QString& title, const QString& right);
    // A title alone.
    void addTitle(const QString& title);

private:
    friend class NavigationController;
    void leave();

    NavigationController* navigation_ = nullptr;
    NavigationItem navigationItem_;
    std::vector<std::weak_ptr<ProgressView>> progressViews_;
    bool isLoaded_ = false;
    bool isInView_ = false;
};

}  // namespace vantelo::ui

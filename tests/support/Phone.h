#pragma once

#include <stdexcept>

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace vantelo {

// A person with the phone. They act through real mouse and key events, so they cannot reach what is covered or
// disabled; they scroll to what is out of sight. A control is named by its text, placeholder or accessible name.
// An action waits a while for its control, and throws Stuck, which tells what is on the screen, if it never comes.
class Phone {
public:
    struct Stuck : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static constexpr Duration kPatience = 30s;

    explicit Phone(ui::Window& window);
    // Or at another surface in reach, such as the sandbox's panel, which has no screens.
    explicit Phone(QWidget& surface);

    Phone& tap(const QString& name);
    Phone& tap(QWidget& widget);
    Phone& back() { return tap("返回"); }
    // Taps the keypad's keys, one for each character.
    Phone& keys(const QString& characters);
    // Replaces a field's text, key by key; or adds to it in one edit.
    Phone& type(const QString& field, const QString& text);
    Phone& paste(const QString& field, const QString& text);
    Phone& press(Qt::Key key);
    // Points are in the widget's own coordinates.
    Phone& drag(QWidget& widget, const QList<QPoint>& path);
    // A finger put down and held, moved and lifted, where drag does all three at once.
    Phone& touch(QWidget& widget, QPoint at);
    Phone& moveTo(QPoint to);
    Phone& lift();
    // The colour that shows at a point of the widget, whatever lies over it.
    QColor colorAt(const QWidget& widget, QPoint at) const;
    Phone& swipeLeft(const QString& name);

    Phone& wait(Duration duration);
    // For any text on show that contains this one, covered or not.
    Phone& waitFor(const QString& text, Duration patience = kPatience);
    Phone& waitUntil(const std::function<bool()>& condition, const QString& what = "a condition",
                     Duration patience = kPatience);
    // Until nothing covers the screen.
    Phone& waitUntilIdle();
    // Over the time given, looking often enough to catch a text flashed for a moment: how often a text came into view.
    int timesShown(const QString& text, Duration duration);
    template <class Class>
    Class& waitForScreen(Duration patience = kPatience) {
        waitUntil([this] { return screen<Class>() != nullptr; }, className(typeid(Class)), patience);
        return *screen<Class>();
    }

    bool sees(const QString& text) const;
    bool canTap(const QString& name) const { return control(name) != nullptr; }
    QStringList texts() const;
    // The screen on show, if it is of this class.
    template <class Class = ui::Screen>
    Class* screen() const {
        return window_ ? dynamic_cast<Class*>(window_->navigation().shown()) : nullptr;
    }
    // The first widget of the class on show; it must be there.
    template <class Class>
    Class& widget() const {
        for (QWidget* candidate : widgetsOnShow())
            if (auto* found = dynamic_cast<Class*>(candidate)) return *found;
        giveUp(className(typeid(Class)));
    }
    // Opens a screen that nothing leads to.
    Phone& open(std::unique_ptr<ui::Screen> screen);

    // Saves build/screens/<class of the screen or surface>[-variant].png; a missing image is a failure.
    Phone& screenshot(const QString& variant = {});

private:
    static QString className(const std::type_info& type);
    [[noreturn]] void giveUp(const QString& what) const;
    std::vector<QWidget*> widgetsOnShow() const;
    QWidget* control(const QString& name, bool isField = false) const;
    QWidget& awaitControl(const QString& name, bool isField = false);
    void enter(const QString& text);
    void settle();

    QWidget& surface_;
    ui::Window* window_ = nullptr;
    // Where the touched widget's origin lies in the window, and where the finger is.
    QPoint touchedOrigin_;
    QPoint fingerAt_;
};

}  // namespace vantelo

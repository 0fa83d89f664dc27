#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/core/Clock.h"

namespace vantelo::ui {

// A spinner with an optional text that covers the window and blocks all input, until it is hidden or destroyed.
class ProgressView {
public:
    ProgressView() = default;
    ProgressView(const ProgressView&) = delete;
    ProgressView& operator=(const ProgressView&) = delete;
    ~ProgressView() { hide(); }

    void show(const QString& text = {});
    void hide();
    bool isShown() const { return !overlay_.isNull(); }

    // A text alone, which blocks likewise and hides itself after the delay, whatever happens to the screen.
    static void flash(const QString& text, Duration delay);

private:
    QPointer<QWidget> overlay_;
};

}  // namespace vantelo::ui

#pragma once

#include <QPointer>
#include <functional>

#include "platform/core/Owner.h"
#include "platform/ui/Layout.h"

namespace vantelo::ui {

class TextField;

struct AlertContent {
    QString title;
    QString message;
    QStringList buttons = {"确定"};
    // Shown under the message, and the alert's from then on. It can still be read in the handler.
    TextField* field = nullptr;
};

// A question or message drawn inside the phone. Showing one returns at once; a tap on a button closes it and then
// calls the handler with the button's index, unless the owner is gone.
class Alert : public Box {
public:
    using Handler = std::function<void(int button)>;

    static QPointer<Alert> show(const AlertContent& content);
    static QPointer<Alert> show(const AlertContent& content, const Owner& owner, Handler handler);
    // A list of choices at the bottom of the window, with a cancel button that calls nothing.
    static void showActionSheet(const QString& title, const QStringList& choices, const Owner& owner, Handler handler);

    // Closes it unanswered.
    void dismiss();

private:
    Alert(const Owner& owner, Handler handler);
    QWidget* answerButton(const QString& title, int index, QColor color);

    Handler handler_;
};

}  // namespace vantelo::ui

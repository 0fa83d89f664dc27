#pragma once

#include <QLineEdit>

#include "platform/core/RunLoop.h"

namespace vantelo::ui {

// What the user is about to do to a field's text.
struct Edit {
    int position;
    // Empty for a deletion.
    QString replacement;
    QString result;
    QString before;
};

// A field holds its text whole or not at all, so that it never sends other than what it was given or typed. It holds
// at most kLongestKept characters, which it lays out in a few milliseconds: an edit, typed or pasted, that would carry
// it past them is refused as a whole, and a longer text given to it is not put in; the field is left empty, and says
// so in red where its placeholder stands until it is given or typed another text.
class TextField : public QLineEdit {
public:
    static constexpr int kLongestKept = 32'767;
    static constexpr char kRefusal[] = "内容过长，未能填入";

    explicit TextField(const QString& placeholder = {});

    void setText(const QString& text);
    // Shown on one line, as a label's text (ShownForm.h).
    void setPlaceholderText(const QString& text);
    // Whether the last text given to it was too long to put in, and nothing has been given or typed since.
    bool isRefused() const { return refused_; }

    TextField* secure();
    // These two refuse an edit, typed or pasted, as a whole. Deleting is always allowed.
    TextField* limitedTo(int length);
    TextField* digitsOnly();
    // Shows a button that empties the field while it is being edited.
    TextField* clearable();

    // Returning false undoes the edit.
    std::function<bool(const Edit&)> shouldChange;
    // After an edit by the user, not after setText().
    Work onChange;
    Work onBeginEditing;
    Work onEndEditing;
    Work onReturn;

protected:
    bool event(QEvent* event) override;

private:
    bool allows(const Edit& edit) const;
    void judgeEdit();
    void placeClearButton();
    void showRefusal(bool isRefused);

    // The text as it was before the event being handled.
    QString before_;
    int maxLength_ = INT_MAX;
    bool isDigitsOnly_ = false;
    QWidget* clearButton_ = nullptr;
    QString placeholder_;
    QColor placeholderColor_;
    bool refused_ = false;
};

// The field inside a thin rounded border, as a box that asks for a code shows it.
QWidget* bordered(TextField* field);

}  // namespace vantelo::ui

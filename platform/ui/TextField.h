#pragma once

#include <QLineEdit>
#include <optional>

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
// only a text that it lays out in a fraction of a key's time: at most kLongestKept characters, no more than 30
// combining marks in a row (the rule of every widget, ShownForm.h), and no more than kMostWork of layout work. An
// edit, typed or pasted, that would carry it past them is refused as a whole, and a text given to it that breaks them
// is not put in; the field is then left empty, says so in red where its placeholder stands until it is given or typed
// another text, and reads as holding no text at all, which a form must not send as an empty one.
class TextField : public QLineEdit {
public:
    static constexpr int kLongestKept = 32'767;
    // Of layout work, in digits' worth, each character counted by its kind and each change of script or direction
    // (TextField.cpp): three times the longest text of digits. The dearest texts of so much work (one
    // of a script that reorders, such as Myanmar, one of flags, one that changes script at every letter) lay out in
    // under 50 ms of a 2.9 GHz core, digits in under 20.
    static constexpr qsizetype kMostWork = 3 * qsizetype{kLongestKept};
    static constexpr char kRefusal[] = "内容过长，未能填入";

    explicit TextField(const QString& placeholder = {});

    // What it holds, typed or given; nothing while it holds no text because it refused the one it was given, so that
    // no form can take that for an empty text and send it. The text on show is QLineEdit::text().
    std::optional<QString> text() const;
    // Holds no text: none was given or typed, or the one given was refused.
    bool isEmpty() const { return refused_ || QLineEdit::text().isEmpty(); }
    void setText(const QString& text);
    // Shown on one line, as a label's text (ShownForm.h).
    void setPlaceholderText(const QString& text);
    // Whether the last text given to it broke what it holds and was not put in, and nothing has been given or typed
    // since.
    bool isRefused() const { return refused_; }
    // What a form that has no words of its own tells the merchant of a refused field, naming it as its row does.
    QString refusal() const;
    // Whether it would hold the text.
    static bool holds(const QString& text);

    TextField* secure();
    // These two refuse an edit, typed or pasted, as a whole. Deleting is always allowed by them. A digits-only field
    // takes the digits of a number pasted in groups, with spaces or dashes between its digits ("6222 0212",
    // "010-8888"), as if they had been pasted alone.
    TextField* limitedTo(int length);
    TextField* digitsOnly();
    // Shows a button that empties the field while it is being edited.
    TextField* clearable();
    // Takes the height of the frame or row that holds it, lower than a field's own least height where that is lower.
    TextField* fillingItsFrame();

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

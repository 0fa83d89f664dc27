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

class TextField : public QLineEdit {
public:
    explicit TextField(const QString& placeholder = {});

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

    // The text as it was before the event being handled.
    QString before_;
    int maxLength_ = INT_MAX;
    bool isDigitsOnly_ = false;
    QWidget* clearButton_ = nullptr;
};

// The field inside a thin rounded border, as a box that asks for a code shows it.
QWidget* bordered(TextField* field);

}  // namespace vantelo::ui

#pragma once

#include "platform/core/Owner.h"
#include "platform/ui/Label.h"

namespace vantelo::sdk {

class TangibleLabel;

class TangibleLabelDelegate : public virtual Owner {
public:
    virtual void tangibleLabel(TangibleLabel& label, std::int64_t touchesWtihTag) = 0;
};

// A label that works as a key: lit while it is touched, and reported when the finger lifts.
class TangibleLabel : public ui::Label {
public:
    explicit TangibleLabel(const QString& text = {}, int size = ui::kBody);

    // What it is filled with just now.
    QColor shownColor() const { return isTouched_ ? tintColor : backgroundColor; }

    Weak<TangibleLabelDelegate> delegate;
    std::int64_t tag = 0;
    QColor backgroundColor = ui::kClear;
    QColor tintColor = ui::kLine;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setTouched(bool isTouched);

    bool isTouched_ = false;
};

}  // namespace vantelo::sdk

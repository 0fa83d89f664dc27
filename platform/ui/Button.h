#pragma once

#include <optional>

#include "platform/ui/Tappable.h"

namespace vantelo::ui {

// The colours that a button's screen states for it; the style decides the others.
struct ButtonColors {
    std::optional<QColor> title;
    std::optional<QColor> offTitle;
    // What fills the button while it is disabled, whatever its style.
    std::optional<QColor> off;
};

// A flat button with a title, an image or both. The title is one line: the button keeps, measures and draws only its
// shown form (ShownForm.h), whatever it is given, and a title that lacks room ends in an ellipsis, as a label does.
class Button : public Tappable {
public:
    enum class Style { Filled, Outlined, Plain };

    Button(const QString& title, Work onTap, Style style = Style::Filled);

    void setText(const QString& title);

    Button* colored(QColor color);
    Button* colored(const ButtonColors& colors);
    Button* sized(int fontSize, int height);
    // The theme's radius otherwise.
    Button* rounded(qreal radius);
    // The second image shows while the button is checked. Without a title, give it an accessible name.
    Button* withImage(const QString& name, const QString& checkedName = {});
    void setStyle(Style style);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int imageSize() const { return font().pixelSize() * 3 / 2; }
    // Also of a title set past setText(), as through QAbstractButton.
    QString title() const;
    int contentWidth(const QString& title) const;
    QString drawnTitle() const;

    Style style_;
    QColor color_ = kGreen;
    ButtonColors colors_;
    std::optional<qreal> radius_;
    QString image_;
    QString checkedImage_;
};

inline Button* button(const QString& title, Work onTap) {
    return new Button(title, std::move(onTap));
}
inline Button* outlinedButton(const QString& title, Work onTap) {
    return new Button(title, std::move(onTap), Button::Style::Outlined);
}
Button* textButton(const QString& title, Work onTap);

}  // namespace vantelo::ui

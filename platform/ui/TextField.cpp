#include "platform/ui/TextField.h"

#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ShownForm.h"
#include "platform/ui/Tappable.h"

namespace vantelo::ui {
namespace {

VANTELO_LOG(fieldLog, "ui.field");

// An edit leaves the cursor at its end, so what follows the cursor is unchanged.
Edit editBetween(const QString& before, const QString& after, int cursor) {
    const qsizetype limit = std::min<qsizetype>(cursor, before.size() - (after.size() - cursor));
    int start = 0;
    while (start < limit && before[start] == after[start]) ++start;
    return {start, after.mid(start, cursor - start), after, before};
}

bool isDigit(QChar character) {
    return character >= '0' && character <= '9';
}

// The digits of a number pasted as it is often written, in groups with spaces or dashes between them; nothing for any
// other text. One pass, at any length.
std::optional<QString> groupedDigits(const QString& text) {
    QString digits;
    bool isGrouped = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isDigit(text[at])) {
            digits += text[at];
            continue;
        }
        const bool isSeparator = text[at] == u'-' || text[at].category() == QChar::Separator_Space;
        if (!isSeparator || digits.isEmpty() || at + 1 == text.size()) return std::nullopt;
        isGrouped = true;
    }
    return isGrouped ? std::optional(digits) : std::nullopt;
}

void call(const Work& work) {
    if (work) work();
}

// The font's black circle is as wide as a Chinese character and nearly as tall, so a password's dots would touch.
// Its medium circle is about as high as a small letter, with space around it.
class PasswordDots : public QProxyStyle {
public:
    static constexpr char16_t kDot = u'\u26AB';

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        return hint == SH_LineEdit_PasswordCharacter ? kDot : QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

}  // namespace

TextField::TextField(const QString& placeholder) {
    // Qt cuts what goes past its own limit, silently: one past ours, anything longer is refused whole below.
    QLineEdit::setMaxLength(kLongestKept + 1);
    setPlaceholderText(placeholder);
    setFrame(false);
    setFont(ui::font(kBody));
    setMinimumHeight(40);
    setContextMenuPolicy(Qt::NoContextMenu);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, kClear);
    colors.setColor(QPalette::Text, kInk);
    colors.setColor(QPalette::PlaceholderText, kGrey);
    setPalette(colors);
    connect(this, &QLineEdit::textEdited, this, [this] { judgeEdit(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { call(onReturn); });
}

std::optional<QString> TextField::text() const {
    if (refused_) return std::nullopt;
    return QLineEdit::text();
}

void TextField::setText(const QString& text) {
    if (!holds(text)) {
        // Named as the merchant knows it, in a few words: the placeholder may be a server's too.
        constexpr qsizetype kNameLength = 24;
        const QString name = accessibleName().isEmpty() ? placeholder_ : accessibleName();
        qCWarning(fieldLog).noquote() << "The field" << QStringView(name).left(kNameLength) << "was given"
                                      << text.size() << "characters, more than it lays out in a key's time, and is left"
                                      << "empty";
        QLineEdit::setText({});
        return showRefusal(true);
    }
    QLineEdit::setText(text);
    showRefusal(false);
}

QString TextField::refusal() const {
    constexpr qsizetype kNameLength = 24;
    return accessibleName().left(kNameLength) + kRefusal + "，请重新输入";
}

namespace {

// Qt shapes a line in runs of one script and one direction, and each run costs as much as a few dozen digits: so a text
// that changes script or direction at every letter costs many times one that does not. Measured on this toolkit's
// fonts, a digit's worth is about 0.35 us of a 2.9 GHz core; each weight is the dearest of its kind, rounded up.
constexpr qsizetype kNewRunWork = 16;
// Joiners, direction marks and embeddings: each starts a run, and a joiner makes a cluster of its neighbours.
constexpr qsizetype kFormatWork = 48;
constexpr qsizetype kMarkWork = 4;
// A letter of a script that joins, reorders or is broken into words by a dictionary (Arabic, Thai, Tibetan, Indic...).
constexpr qsizetype kComplexLetterWork = 10;
// Emoji, flags and the rest beyond the basic plane, most of which are drawn from a font of their own.
constexpr qsizetype kSupplementaryWork = 8;

bool isOfSimpleShape(QChar::Script script) {
    switch (script) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Bopomofo:
            return true;
        default:
            return false;
    }
}

enum class Way { None, LeftToRight, RightToLeft, Number };

// Numbers read left to right among letters that do, and make a run of their own among letters that do not.
Way wayOf(QChar::Direction direction, Way lastLetters) {
    switch (direction) {
        case QChar::DirL:
            return Way::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Way::RightToLeft;
        case QChar::DirEN:
        case QChar::DirAN:
            return lastLetters == Way::RightToLeft ? Way::Number : Way::None;
        default:
            return Way::None;
    }
}

// What laying the text out on a line costs, in digits' worth.
qsizetype layoutWork(const QString& text) {
    qsizetype work = 0;
    QChar::Script lastScript = QChar::Script_Common;
    Way lastWay = Way::None, lastLetters = Way::None;
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t point = text[at].unicode();
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        }
        const QChar::Category category = QChar::category(point);
        const QChar::Script script = QChar::script(point);
        if (category == QChar::Other_Format) {
            work += kFormatWork;
        } else if (category == QChar::Other_Control) {
            work += kNewRunWork;
        } else if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                   category == QChar::Mark_Enclosing) {
            work += kMarkWork;
        } else if (point > 0xFFFF) {
            work += kSupplementaryWork;
        } else {
            work += isOfSimpleShape(script) ? 1 : kComplexLetterWork;
        }
        if (script != QChar::Script_Common && script != QChar::Script_Inherited) {
            if (lastScript != QChar::Script_Common && script != lastScript) work += kNewRunWork;
            lastScript = script;
        }
        const Way way = wayOf(QChar::direction(point), lastLetters);
        if (way == Way::None) continue;
        if (lastWay != Way::None && way != lastWay) work += kNewRunWork;
        lastWay = way;
        if (way != Way::Number) lastLetters = way;
    }
    return work;
}

}  // namespace

bool TextField::holds(const QString& text) {
    int marksInARow = 0;
    return text.size() <= kLongestKept && withFewMarks(text, marksInARow).size() == text.size() &&
           layoutWork(text) <= kMostWork;
}

void TextField::setPlaceholderText(const QString& text) {
    placeholder_ = shownForm(text, Lines::One);
    if (!refused_) QLineEdit::setPlaceholderText(placeholder_);
}

void TextField::showRefusal(bool isRefused) {
    if (std::exchange(refused_, isRefused) == isRefused) return;
    QLineEdit::setPlaceholderText(isRefused ? QString(kRefusal) : placeholder_);
    QPalette colors = palette();
    if (isRefused) placeholderColor_ = colors.color(QPalette::PlaceholderText);
    colors.setColor(QPalette::PlaceholderText, isRefused ? kRed : placeholderColor_);
    setPalette(colors);
}

TextField* TextField::secure() {
    static QStyle* const dots = new PasswordDots;
    setStyle(dots);
    setEchoMode(QLineEdit::Password);
    return this;
}

TextField* TextField::limitedTo(int length) {
    maxLength_ = length;
    return this;
}

TextField* TextField::digitsOnly() {
    isDigitsOnly_ = true;
    setInputMethodHints(inputMethodHints() | Qt::ImhDigitsOnly);
    return this;
}

TextField* TextField::fillingItsFrame() {
    setMinimumHeight(0);
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    return this;
}

TextField* TextField::clearable() {
    clearButton_ = new Tappable(icon("cancel", 18, kGrey), [this] {
        before_ = QLineEdit::text();
        clear();
        judgeEdit();
    });
    clearButton_->setParent(this);
    clearButton_->setAccessibleName("清除");
    clearButton_->setFocusPolicy(Qt::NoFocus);
    clearButton_->setCursor(Qt::ArrowCursor);
    clearButton_->setFixedSize(18, 18);
    connect(this, &QLineEdit::textChanged, this, [this] { placeClearButton(); });
    placeClearButton();
    return this;
}

void TextField::placeClearButton() {
    if (!clearButton_) return;
    const bool isShown = hasFocus() && !isEmpty();
    clearButton_->move(width() - clearButton_->width(), (height() - clearButton_->height()) / 2);
    clearButton_->setVisible(isShown);
    setTextMargins(0, 0, isShown ? clearButton_->width() : 0, 0);
}

bool TextField::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::Drop ||
        type == QEvent::MouseButtonRelease)
        before_ = QLineEdit::text();
    const bool isHandled = QLineEdit::event(event);
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Resize) placeClearButton();
    if (type == QEvent::FocusIn) call(onBeginEditing);
    if (type == QEvent::FocusOut) call(onEndEditing);
    return isHandled;
}

bool TextField::allows(const Edit& edit) const {
    if (!edit.replacement.isEmpty()) {
        if (edit.result.size() > maxLength_ || (isDigitsOnly_ && !std::ranges::all_of(edit.replacement, isDigit)))
            return false;
    }
    // A deletion too, which may bring two runs of marks together.
    if (!holds(edit.result)) return false;
    return !shouldChange || shouldChange(edit);
}

void TextField::judgeEdit() {
    Edit edit = editBetween(before_, QLineEdit::text(), cursorPosition());
    const std::optional<QString> digits = isDigitsOnly_ ? groupedDigits(edit.replacement) : std::nullopt;
    if (digits) {
        // Judged as the field then stands, as every edit is.
        edit.result =
            edit.result.left(edit.position) + *digits + edit.result.mid(edit.position + edit.replacement.size());
        edit.replacement = *digits;
        QLineEdit::setText(edit.result);
        setCursorPosition(edit.position + static_cast<int>(digits->size()));
    }
    if (allows(edit)) {
        showRefusal(false);
        return call(onChange);
    }
    QLineEdit::setText(before_);
    setCursorPosition(edit.position);
}

namespace {

class Bordered : public QWidget {
public:
    static constexpr int kRadius = 5;
    static constexpr int kInset = 6;

    explicit Bordered(QWidget* field) { fillWith(*this, row({grow(field)})->padded(kInset, 0)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(kLine);
        painter.setBrush(kWhite);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

}  // namespace

QWidget* bordered(TextField* field) {
    return new Bordered(field);
}

}  // namespace vantelo::ui

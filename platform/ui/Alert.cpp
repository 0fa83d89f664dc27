/*
 * Builds alerts and action sheets as a dimmed box laid over the current window. Both kinds share
 * the constructor, whose opening stretch pushes their content down, and answerButton(), whose taps
 * go through dismiss() to the stored handler.
 */
#include "platform/ui/Alert.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace vantelo::ui {
namespace {

constexpr int kAlertWidth = 284;
constexpr int kAlertRadius = 14;
// Outside the range of real indexes, which start at 0, so a cancel can't be taken for a choice.
constexpr int kNoAnswer = -1;

}  // namespace

Alert::Alert(const Owner& owner, Handler handler)
    : Box(QBoxLayout::TopToBottom, {stretch()}, 8), handler_(guarded(owner, std::move(handler))) {
    filled(kDimming)->padded(8, 8);
}

QPointer<Alert> Alert::show(const AlertContent& content) {
    return show(content, Owner(), [](int) {});
}

QPointer<Alert> Alert::show(const AlertContent& content, const Owner& owner, Handler handler) {
    auto* alert = new Alert(owner, std::move(handler));
    Box* body = column({}, 8)->padded(20, 22);
    // An empty title or message gets no label, so it leaves no gap in the column.
    if (!content.title.isEmpty()) body->add(label(content.title, kTitle)->bold()->centred()->wrapped());
    if (!content.message.isEmpty()) body->add(label(content.message)->centred()->wrapped());
    if (content.field) body->add(row({content.field})->filled(kBackground, 6)->padded(8, 0));

    Box* answers = row({}, 0);
    // The last button is the green one: of two, index 1; a single button is green too.
    for (int index = 0; index < content.buttons.size(); ++index)
        answers->add(grow(alert->answerButton(content.buttons[index], index,
                                              index + 1 == content.buttons.size() ? kGreen : kSecondary)));

    Box* plate = column({body, separator(0), answers}, 0)->filled(kWhite, kAlertRadius);
    plate->setFixedWidth(kAlertWidth);
    // The closing stretch balances the constructor's opening one, which centres the plate
    // vertically.
    alert->add(row({stretch(), plate, stretch()}, 0))->add(stretch());
    Window::current().cover(alert, Window::Level::Alert);
    // Focus is set once the field is in the window that covers the screen.
    if (content.field) content.field->setFocus();
    return alert;
}

void Alert::showActionSheet(const QString& title, const QStringList& choices, const Owner& owner, Handler handler) {
    auto* sheet = new Alert(owner, std::move(handler));
    std::vector<QWidget*> rows;
    if (!title.isEmpty()) rows.push_back(row({caption(title)->centred()})->withHeight(44));
    for (int index = 0; index < choices.size(); ++index)
        rows.push_back(sheet->answerButton(choices[index], index, kInk));
    // No closing stretch follows, so the constructor's one holds the cards at the bottom.
    sheet->add(card(rows))->add(card({sheet->answerButton("取消", kNoAnswer, kSecondary)}));
    Window::current().cover(sheet, Window::Level::Alert);
}

void Alert::dismiss() {
    Window::current().uncover(this);
}

QWidget* Alert::answerButton(const QString& title, int index, QColor color) {
    // The handler is read from this alert after dismiss(), so uncover() must leave the alert alive
    // until the tap has been handled.
    const auto answer = [this, index] {
        dismiss();
        if (index != kNoAnswer) handler_(index);
    };
    return textButton(title, answer)->colored(color)->sized(kTitle, kRowHeight);
}

}  // namespace vantelo::ui

#include "app/payment/keyBoard.h"

#include "platform/ui/Button.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr char kKeys[4][3] = {
    {'1', '2', '3'}, {'4', '5', '6'}, {'7', '8', '9'}, {keyBoard::kPoint, '0', keyBoard::kDelete}};
constexpr int kLeastKeyHeight = 34;

QWidget* makeKey(char key, Work onTap) {
    const bool isDelete = key == keyBoard::kDelete;
    Button* button = textButton(isDelete ? QString() : QString(key), std::move(onTap))->colored(kInk);
    button->sized(isDelete ? kTitle : scaled(22), kLeastKeyHeight)->setMaximumHeight(QWIDGETSIZE_MAX);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (isDelete) button->withImage("backspace")->setAccessibleName("删除");
    return button;
}

QWidget* divider() {
    Box* line = column({})->filled(kBackground);
    line->setFixedWidth(1);
    return line;
}

}  // namespace

keyBoard::keyBoard(std::function<void(char key)> keyBlock, bool hasPoint) : Box(QBoxLayout::TopToBottom, {}, 0) {
    filled(kWhite, kRadius);
    for (const auto& keys : kKeys) {
        if (&keys != kKeys) add(separator(0));
        Box* line = row({}, 0);
        for (const char key : keys) {
            if (key != keys[0]) line->add(divider());
            const bool isKey = key != kPoint || hasPoint;
            line->add(grow(isKey ? makeKey(key, [=] { keyBlock(key); }) : column({})));
        }
        add(grow(line));
    }
}

}  // namespace vantelo

#include "sdk/Keyboard/OVKeyboardView.h"

#include "platform/ui/Layout.h"

namespace vantelo::sdk {
namespace {

using namespace ui;

constexpr int kPinLength = 6;
constexpr int kKeyGap = 8;
// A digit's tag is the digit.
constexpr int kDelete = 10, kConfirm = 11;
constexpr int kKeys[][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {kDelete, 0, kConfirm}};

}  // namespace

OVKeyboardView::OVKeyboardView(Orvek& orvek, QWidget* parent)
    : QWidget(parent), orvek_(orvek), dots_(label({}, kTitle)->centred()) {
    dots_->setFixedHeight(kButtonHeight);
    Box* keys = column({dots_}, kKeyGap);
    for (const auto& [left, middle, right] : kKeys)
        keys->add(row({grow(key(left)), grow(key(middle)), grow(key(right))}, kKeyGap));
    fillWith(*this, keys->padded(kGap, kMargin)->filled(kBackground));
    showPin();
}

QWidget* OVKeyboardView::key(int tag) {
    auto* key = tag < kDelete ? new TangibleLabel(QString::number(tag), kFigure)
                              : new TangibleLabel(tag == kDelete ? "删除" : "确定", kTitle);
    key->centred()->setFixedHeight(kRowHeight);
    key->tag = tag;
    key->delegate = static_cast<TangibleLabelDelegate*>(this);
    key->backgroundColor = kWhite;
    if (tag == kConfirm) {
        key->colored(kWhite);
        key->backgroundColor = kGreen;
        key->tintColor = kPaleGreen;
    }
    return key;
}

void OVKeyboardView::tangibleLabel(TangibleLabel&, std::int64_t tag) {
    if (tag == kConfirm) return confirm();
    if (tag == kDelete && !pin_.empty()) pin_.pop_back();
    if (tag < kDelete && pin_.size() < kPinLength) pin_ += static_cast<char>('0' + tag);
    showPin();
}

// The answer comes from inside exec(), and the host may then close the keyboard.
void OVKeyboardView::confirm() {
    const QString params = QString(R"({"pin":"%1"})").arg(pin_.c_str());
    wipe(pin_);
    showPin();
    orvek_.exec(MSG_TYPE_GET_PIN_INFO, params);
}

void OVKeyboardView::showPin() {
    QStringList dots(std::ssize(pin_), "●");
    while (dots.size() < kPinLength) dots << "○";
    dots_->setText(dots.join("    "));
}

}  // namespace vantelo::sdk

#include "app/payment/PinEntry.h"

#include "app/net/Cryptor.h"
#include "app/payment/KeyBardViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

PinEntry::PinEntry(QWidget* heading, Work onConfirm, KeyBardViewController::Grid grid)
    : Box(QBoxLayout::TopToBottom, {}, scaled(8)),
      kbVControl_(new KeyBardViewController(KeyBardViewController::Mode::Pin, grid)) {
    Box* digits = row({}, 8);
    for (int position = 0; position < KeyBardViewController::kPinLength; ++position) {
        boxes_.push_back(label({}, kTitle)->centred());
        digits->add(grow(row({boxes_.back()})->filled(kWhite, 8)->withHeight(scaled(40))));
    }
    kbVControl_->keyBoardValue = [this](const QString&) { showDots(); };
    // Without a heading the boxes keep clear of the bar.
    add(heading ? Item(heading) : space(scaled(10)))->add(digits->inset(kGap, kGap))->add(kbVControl_)->add(stretch());
    add(row({grow(button("确定", std::move(onConfirm)))})->inset(kGap, kGap))->add(space(kGap));
}

void PinEntry::clear() {
    kbVControl_->clearText();
    showDots();
}

bool PinEntry::movePinTo(CardData& card) {
    const bool hasDigits = !kbVControl_->text().isEmpty();
    const std::optional<QString> pin = hasDigits ? Cryptor::encryptUseDES(kbVControl_->text()) : QString("");
    clear();
    card.hasPin = hasDigits && pin;
    card.pin = pin.value_or("");
    return pin.has_value();
}

void PinEntry::showDots() {
    qsizetype dots = kbVControl_->text().size();
    for (Label* box : boxes_) box->setText(dots-- > 0 ? "●" : "");
}

}  // namespace vantelo

#include "platform/ui/ProgressView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Window.h"

namespace vantelo::ui {
namespace {

constexpr QColor kPlate(20, 24, 30, 225);
constexpr int kMostTextWidth = 230;

struct Overlay : Box, Owner {
    Overlay(bool hasSpinner, const QString& text) : Box(QBoxLayout::TopToBottom, {}, 0) {
        // What cannot be touched meanwhile looks so.
        filled(kDimming);
        Box* plate = column({})->filled(kPlate, kRadius)->padded(22, hasSpinner ? 22 : 14);
        if (hasSpinner) plate->add(centred(new ActivityIndicator(38, kWhite)));
        if (!text.isEmpty()) {
            Label* message = label(text, kBody, kWhite)->centred();
            message->setFixedWidth(std::min(message->sizeHint().width() + 2, kMostTextWidth));
            plate->add(message->wrapped());
        }
        add(stretch())->add(row({stretch(), plate, stretch()}))->add(stretch());
        Window::current().cover(this, Window::Level::Progress);
    }
};

}  // namespace

void ProgressView::show(const QString& text) {
    hide();
    overlay_ = new Overlay(true, text);
}

void ProgressView::hide() {
    if (overlay_) Window::current().uncover(overlay_);
    overlay_ = nullptr;
}

void ProgressView::flash(const QString& text, Duration delay) {
    auto* overlay = new Overlay(false, text);
    RunLoop::main().after(*overlay, delay, [overlay] { Window::current().uncover(overlay); });
}

}  // namespace vantelo::ui

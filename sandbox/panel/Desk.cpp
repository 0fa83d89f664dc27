/*
 * Puts the phone's window and the panel side by side in one window of fixed size.
 */
#include "sandbox/panel/Desk.h"

#include "platform/ui/Layout.h"

namespace vantelo::sandbox {

using namespace ui;

Desk::Desk(ui::Window& phone, World& world) : phone_(&phone), panel_(new Panel(world)) {
    // Room for the phone upright and on its side.
    const int side = std::max(screenSize().width(), screenSize().height());
    Box* stand = column({centred(&phone)}, 0);
    stand->setFixedSize(side, side);
    fillWith(*this, row({stand, panel_}, kMargin)->padded(kMargin, kMargin)->filled(kLine));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle("Vantelo sandbox");
    phone.show();
}

Desk::~Desk() {
    // The base destructor deletes child widgets, so the phone is detached before it runs. The
    // pointer is null if the phone went first.
    if (phone_) phone_->setParent(nullptr);
}

}  // namespace vantelo::sandbox

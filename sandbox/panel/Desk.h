#pragma once

#include <QPointer>

#include "platform/ui/Window.h"
#include "sandbox/panel/Panel.h"

namespace vantelo::sandbox {

// The phone's window beside the panel. It keeps one size whichever way the phone is turned.
class Desk : public QWidget {
public:
    Desk(ui::Window& phone, World& world);
    // Hands the window back to the application, which owns it.
    ~Desk() override;

    Panel& panel() { return *panel_; }

private:
    QPointer<ui::Window> phone_;
    Panel* panel_;
};

}  // namespace vantelo::sandbox

#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A request to change the settlement card: whose it is and how it stands. One that can be tapped shows an arrow.
class ModifyAccountInfoCell : public ui::Tappable {
public:
    ModifyAccountInfoCell(const QString& title, const QString& reason, Work onTap = {}) {
        ui::Label* titleLabel = ui::label(title);
        titleLabel->setMinimumWidth(std::min(titleLabel->sizeHint().width(), ui::scaled(130)));
        ui::Box* line = ui::listRow({titleLabel, ui::grow(ui::label(reason, 14)->wrapped()->rightAligned())});
        if (onTap) line->add(ui::icon("chevron_right", 20, ui::kGrey));
        setContent(line);
        this->onTap = std::move(onTap);
    }
};

}  // namespace vantelo

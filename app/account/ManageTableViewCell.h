#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A menu row with an icon, a title, a sign for news and a button. Its owner fills it.
class ManageTableViewCell : public QWidget {
public:
    ManageTableViewCell() {
        ui::fillWith(*this, ui::listRow({ivIcon, labTitle, ivMessige, ui::stretch(), ivButton, ivDisclosureIndicator}));
    }

    ui::ImageView* const ivIcon = ui::icon({});
    ui::Label* const labTitle = ui::label();
    ui::ImageView* const ivMessige = ui::icon({}, 10, ui::kRed);
    ui::Button* const ivButton = ui::textButton({}, {});
    ui::ImageView* const ivDisclosureIndicator = ui::icon("chevron_right", 20, ui::kGrey);
};

}  // namespace vantelo

#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A fact of the account: an icon, a title and a content. One that can be tapped shows a chevron.
class AccountInfoPhoneCell : public ui::Tappable {
public:
    AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content, Work onTap = {});

    // A warning sign after the content, which explains itself on a tap.
    void addTips(const QString& name, Work onTap);

protected:
    ui::Label* contentLabel_;

private:
    ui::Box* line_;
};

}  // namespace vantelo

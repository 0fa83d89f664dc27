#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A fact of the account: an icon, a title and, just after it, a content. One that can be tapped shows a chevron.
class AccountInfoPhoneCell : public ui::Tappable {
public:
    AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content, Work onTap = {});

    // A warning sign near the right edge, which explains itself on a tap.
    void addTips(const QString& name, Work onTap);

protected:
    // The bank's row is taller, for a branch's name of two lines.
    AccountInfoPhoneCell(const QString& image, const QString& title, const QString& content, Work onTap, int height);

    ui::Label* contentLabel_;

private:
    ui::Box* line_;
};

}  // namespace vantelo

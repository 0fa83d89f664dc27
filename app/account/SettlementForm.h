#pragma once

#include <optional>

#include "platform/ui/Screen.h"

namespace vantelo {

namespace ui {
class Label;
class TextField;
}  // namespace ui

// The branch of a bank at which a card was opened.
struct Branch {
    QString bankCode;
    QString cityCode;
    QString name;
    QString alliedBankCode;
};

// The part of a screen in which a settlement card is entered: its number, and its branch, which the pickers hand back.
class SettlementForm {
public:
    virtual ~SettlementForm() = default;

    void setBranch(const Branch& branch);

protected:
    // Opens the pickers. It shows the present branch, if there is one, until another is picked. A locked row only
    // shows it, in grey.
    QWidget* makeBranchRow(ui::Screen& screen, const QString& presentBranch = {}, bool isLocked = false);
    QWidget* makeCardNumberRow();

    std::optional<Branch> picked_;
    ui::TextField* cardNumber_ = nullptr;

private:
    ui::Label* branchLabel_ = nullptr;
};

}  // namespace vantelo

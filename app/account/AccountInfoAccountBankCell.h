#pragma once

#include "app/account/AccountInfoPhoneCell.h"

namespace vantelo {

// The settlement card's branch, whose name may take two lines.
class AccountInfoAccountBankCell : public AccountInfoPhoneCell {
public:
    AccountInfoAccountBankCell(const QString& branch, Work onTap)
        : AccountInfoPhoneCell("account_balance", "收款银行", branch, std::move(onTap), ui::scaled(60)) {
        contentLabel_->wrapped();
    }
};

}  // namespace vantelo

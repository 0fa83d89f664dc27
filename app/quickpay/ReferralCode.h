#pragma once

#include "app/shell/ViewController.h"

// A user without a merchant of the kind that a payment needs may pay under a channel partner's referral code.
namespace vantelo::referral {

// The handler gets the text as it was typed.
void askForCode(const Owner& owner, std::function<void(const QString& code)> onEntered, Work onCancel = {});
void verify(ViewController& screen, const QString& code, Handlers<OrdersVODetail> handlers);

}  // namespace vantelo::referral

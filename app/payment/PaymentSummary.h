#pragma once

#include "app/payment/CardPayment.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// What the cardholder is about to pay, and to whom: amount, merchant, rate and cap, on a white band across the
// screen. More lines may be added. A name too long to show whole scrolls, and the words after it have a size of their
// own.
ui::Box* makePaymentSummary(const CardPayment& payment, int termsAfterScrollingName = 15);

}  // namespace vantelo

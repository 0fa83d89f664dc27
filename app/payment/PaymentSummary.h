#pragma once

#include "app/payment/CardPayment.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// What the cardholder is about to pay, and to whom: amount, merchant, rate and cap. More lines may be added.
ui::Box* makePaymentSummary(const CardPayment& payment);

}  // namespace vantelo

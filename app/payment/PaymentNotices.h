#pragma once

#include "app/net/Records.h"
#include "app/net/TransportAF.h"
#include "platform/core/NotificationCenter.h"

// What the screens of one card payment tell each other. The stack holds one payment at a time, and a screen that
// leaves it neither posts nor hears any more, so a notice never reaches another payment.
namespace vantelo {

struct Verdict {
    bool isSuccess = false;
    QString msg;
};

namespace notices {

// The cardholder has signed: the complete card dictionary.
constexpr Notice<Dictionary> kPostMdic{"PostMdic"};
// The request is about to be sent.
constexpr Notice<> kTransactionStart{"NotificationTransactionStart"};
// The reply's record; nothing when there is none, so that the card may or may not have been charged.
constexpr Notice<std::optional<OrdersVODetail2>> kTransactionResults{"NotificationtransactionResults"};
// The result has been shown, and the card answered.
constexpr Notice<Verdict> kTransactionSuccess{"NotificationtransactionSuccess"};

}  // namespace notices
}  // namespace vantelo

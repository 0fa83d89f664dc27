#pragma once

#include <variant>

#include "sandbox/server/Action.h"

// Quick and wallet payments each run under a merchant of their own, which the first such order opens.
namespace vantelo::sandbox {

inline constexpr char kReferralCode[] = "8600000001";

// The request's order, numbered but not yet charged; or why it is refused. It must name one of the account's
// merchants or carry the referral code.
std::variant<Charge, QString> serviceOrder(Call& call, Charge::Type type, const QString& customerNo);

}  // namespace vantelo::sandbox

#pragma once

#include <QJsonObject>

#include "sandbox/server/Ledger.h"

namespace vantelo::sandbox {

// The fields by which a reply tells of a payment.
QJsonObject orderRecord(const Charge& charge);

}  // namespace vantelo::sandbox

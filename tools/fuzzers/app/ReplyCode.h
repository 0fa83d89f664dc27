#pragma once

#include <QJsonValue>
#include <cstdlib>

namespace vantelo::fuzz {

// A record judged a success must have come with the code "0", as text or number; anything else is a fault.
inline void checkSuccessCode(bool isSuccess, const QJsonValue& code) {
    if (isSuccess && code != QJsonValue("0") && !(code.isDouble() && code.toDouble() == 0)) std::abort();
}

}  // namespace vantelo::fuzz

#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// The outcome of an operation that has result codes of its own, 0 being success. An operation that can only
// succeed or fail returns a std::optional.
template <class Value = Bytes>
struct Result {
    int code = 0;
    Value value{};

    bool ok() const { return code == 0; }
    bool operator==(const Result&) const = default;
};

}  // namespace vantelo::businesslib

#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::sandbox::library {

// The acquirer's and the reader factory's own copies of the keys that the default settings hold.
struct DemoKeys {
    Bytes fixed;
    Bytes rootAuth, rootMaster, rootApp;
    std::vector<Bytes> rootTmks;
};

const DemoKeys& demoKeys();

}  // namespace vantelo::sandbox::library

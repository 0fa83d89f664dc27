#pragma once

namespace vantelo::zezov {

// The state of a reader core. The legacy core has the first three.
enum class ControllerState { CommLinkUninitialized, Idle, WaitingForResponse, Printing };

}  // namespace vantelo::zezov

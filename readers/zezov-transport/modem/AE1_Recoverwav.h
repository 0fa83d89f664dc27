#pragma once

#include <QString>

namespace vantelo::zezov {

// After the audio unit has failed to start, plays a short silent clip to get the sound system working again.
class AE1_Recoverwav {
public:
    // The clip's file and its player go when it has played.
    static void TryRecover();
    // Makes way for the audio unit.
    static void stop();

    static QString clipPath();
};

}  // namespace vantelo::zezov

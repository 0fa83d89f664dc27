/*
 * Keeps one flag for foreground or background and posts a notice when it changes, but none when
 * the same state is reported again.
 */
#pragma once

#include "platform/core/NotificationCenter.h"

namespace vantelo {

// Whether the application is in front. A backend calls setInBackground().
class AppState {
public:
    static constexpr Notice<> kDidEnterBackground{"AppState.didEnterBackground"};
    static constexpr Notice<> kDidBecomeActive{"AppState.didBecomeActive"};

    bool isInBackground() const { return isInBackground_; }

    void setInBackground(bool isInBackground) {
        if (isInBackground == isInBackground_) return;
        // Set before the post, so an observer that asks isInBackground() gets the new state.
        isInBackground_ = isInBackground;
        NotificationCenter::post(isInBackground ? kDidEnterBackground : kDidBecomeActive);
    }

private:
    bool isInBackground_ = false;
};

}  // namespace vantelo

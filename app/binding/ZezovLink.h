#pragma once

#include "readers/zezov/DezErezoController.h"

// What every screen that drives a ZEZOV reader does alike.
namespace vantelo {

// Attaches the delegate, turns plug detection on and starts the audio link.
zezov::DezErezoController& creatZEZOV(zezov::DezErezoControllerDelegate& delegate);
// For a screen that leaves the view, which happens before the next one attaches.
void destroyZEZOV();

// These two judge a reader's device information, and show the shared alert when they answer false.
bool checkZezovBattery(const QVariantMap& deviceInfo);
bool checkZezovReader(const QVariantMap& deviceInfo, const QString& posSn);
bool isMerchantsZezov(const QVariantMap& deviceInfo, const QString& posSn);
void showZezovMismatch();

// Null for the errors that the merchant can do nothing about.
QString zezovErrorText(zezov::ErrorType type);
void showZezovError(zezov::ErrorType type);

}  // namespace vantelo

/*
 * Answers for Library and Aldun readers at once from their connection flag, and for a ZEZOV reader
 * by asking it for its device information. The open question is held in completion_ and the
 * progress view, which an answer, an error, an unplugging and a release all clear through
 * endZezovCheck.
 */
#include "app/binding/ReaderReadiness.h"

#include "app/binding/AldunLink.h"
#include "app/binding/ReaderFamily.h"
#include "app/binding/ShareOrvek.h"
#include "app/binding/ZezovLink.h"

namespace vantelo {

void ReaderReadiness::check(const QString& posSn, Completion completion) {
    const ReaderFamily* family = ReaderFamily::of(posSn);
    if (!family) return;
    if (family->driver == ReaderFamily::Zezov) return askZezov(posSn, std::move(completion));
    const bool isConnected =
        family->driver == ReaderFamily::Library ? ShareOrvek::attach().isConnected : creatAldun().isConnected();
    completion(isConnected ? Outcome::Ready : Outcome::NotConnected);
}

void ReaderReadiness::release() {
    endZezovCheck();
    // The flag is cleared as it is read, so a second release does nothing, and a screen that never
    // asked a ZEZOV reader leaves the shared controller alone.
    if (std::exchange(isZezovAttached_, false)) destroyZEZOV();
}

void ReaderReadiness::askZezov(const QString& posSn, Completion completion) {
    // Set before the presence test, since creatZEZOV attaches even with no reader plugged in, and
    // release has to undo that.
    isZezovAttached_ = true;
    zezov::DezErezoController& reader = creatZEZOV(*this);
    if (!reader.isDevicePresent()) return completion(Outcome::NotConnected);
    posSn_ = posSn;
    completion_ = std::move(completion);
    zezovHub_ = screen_.showProgress();
    reader.getDeviceInfo();
}

ReaderReadiness::Completion ReaderReadiness::endZezovCheck() {
    zezovHub_.reset();
    return std::exchange(completion_, {});
}

void ReaderReadiness::onReturnDeviceInfo(const QVariantMap& deviceInfo) {
    // Taken out before it is called, so the completion may start a new check. A late or repeated
    // answer finds none and raises no battery alert either.
    const Completion completion = endZezovCheck();
    if (completion && checkZezovBattery(deviceInfo))
        completion(isMerchantsZezov(deviceInfo, posSn_) ? Outcome::Ready : Outcome::OtherReader);
}

void ReaderReadiness::onError(zezov::ErrorType type, const QString&) {
    endZezovCheck();
    showZezovError(type);
}

}  // namespace vantelo

#include "sdk/BusinessLib/Pboc/RiskManagement.h"

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

void emv_check_floorlimit(Kernel& k) {
    k.setIf(k.sys_val.term_amtauth_bin >= k.terminfo[tag::kFloorLimit].number(), tvr::kFloorLimitExceeded);
}

// The target up to the threshold, and from there rising towards the maximum at the floor limit.
std::uint8_t selectionPercentage(const Kernel& k) {
    const std::int64_t amount = k.sys_val.term_amtauth_bin;
    const std::int64_t threshold = k.terminfo[slot::kThreshold].number(), floor = k.terminfo[tag::kFloorLimit].number();
    const int target = k.terminfo[slot::kTarget][0], maximum = k.terminfo[slot::kMaximumTarget][0];
    if (amount < threshold) return target;
    return floor <= threshold ? 0 : target + (maximum - target) * (amount - threshold) / (floor - threshold);
}

void emv_randtrans_select(Kernel& k) {
    // Without a draw the transaction goes online, as every one that this terminal approves does.
    const std::optional<Bytes> drawn = pboc_get_random(2);
    k.setIf(!drawn || EMVBytearrayToInt(*drawn) % 99 + 1 <= selectionPercentage(k), tvr::kRandomlySelected);
}

void emv_check_velocity(Kernel& k) {
    DataElement &atc = k.cardinfo[tag::kAtc], &lastOnline = k.cardinfo[tag::kLastOnlineAtc];
    const bool hasAtc = fetchElement(atc), hasLastOnline = fetchElement(lastOnline);
    k.setIf(!hasAtc || !hasLastOnline, tvr::kIccDataMissing);
    k.setIf(hasLastOnline && lastOnline.number() == 0, tvr::kNewCard);

    const bool isCounted = hasAtc && hasLastOnline && atc.number() > lastOnline.number();
    const auto exceeds = [&](Tag limit) {
        return !isCounted || atc.number() - lastOnline.number() > k.cardinfo[limit][0];
    };
    k.setIf(exceeds(tag::kLowerOfflineLimit), tvr::kLowerLimitExceeded);
    k.setIf(exceeds(tag::kUpperOfflineLimit), tvr::kUpperLimitExceeded);
}

}  // namespace

Status pboc_termrisk_manage(Kernel& k) {
    k.set(tsi::kTerminalRiskManagement);
    if (!k.isElectronicCash()) emv_check_floorlimit(k);
    emv_randtrans_select(k);
    if (k.cardinfo.has(tag::kLowerOfflineLimit) && k.cardinfo.has(tag::kUpperOfflineLimit)) emv_check_velocity(k);
    return kOk;
}

}  // namespace vantelo::businesslib::pboc

#include "sdk/BusinessLib/Pboc/ProcessingRestrictions.h"

#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

// Application usage control (9F07), as one number.
constexpr std::uint16_t kAtAtms = 0x0200, kElsewhere = 0x0100;
struct Usage {
    std::uint16_t domestic, international;
};
// By category; either bit allows goods and services.
constexpr Usage kUsages[] = {{0x8000, 0x4000}, {0x2800, 0x1400}, {0x2800, 0x1400}, {0x0080, 0x0040}};

void emv_check_ver(Kernel& k) {
    const DataElement& version = k.cardinfo[tag::kCardVersion];
    k.setIf(version.isPresent() && !version.equals(k.terminfo[tag::kTerminalVersion].value()), tvr::kVersionsDiffer);
}

bool isAtm(const Kernel& k) {
    const std::uint8_t type = k.terminfo[tag::kTerminalType][0];
    return type >= 0x14 && type <= 0x16 && k.has(capability::kCash);
}

void emv_check_auc(Kernel& k) {
    if (!k.cardinfo.has(tag::kUsageControl)) return;
    const std::uint16_t allowed = k.cardinfo[tag::kUsageControl].number();
    k.setIf(!(allowed & (isAtm(k) ? kAtAtms : kElsewhere)), tvr::kServiceNotAllowed);

    const DataElement& country = k.cardinfo[tag::kIssuerCountry];
    const auto category = static_cast<std::size_t>(k.category());
    if (!country.isPresent() || category >= std::size(kUsages)) return;
    const bool isDomestic = country.equals(k.terminfo[tag::kTerminalCountry].value());
    const Usage& usage = kUsages[category];
    k.setIf(!(allowed & (isDomestic ? usage.domestic : usage.international)), tvr::kServiceNotAllowed);
}

// Every year is 20YY, so dates compare as their bytes do.
Status emv_check_expdate(Kernel& k) {
    const std::uint64_t today = k.terminfo[tag::kDate].number();
    if (const DataElement& effective = k.cardinfo[tag::kEffectiveDate]; effective.isPresent()) {
        if (EMVCheckDateFormat(effective.value())) return kFailed;
        k.setIf(today < effective.number(), tvr::kNotYetEffective);
    }
    if (const DataElement& expiry = k.cardinfo[tag::kExpiryDate]; expiry.isPresent()) {
        if (EMVCheckDateFormat(expiry.value())) return kFailed;
        k.setIf(today > expiry.number(), tvr::kExpired);
    }
    return kOk;
}

}  // namespace

Status pboc_process_restrict(Kernel& k) {
    emv_check_ver(k);
    emv_check_auc(k);
    return emv_check_expdate(k);
}

}  // namespace vantelo::businesslib::pboc

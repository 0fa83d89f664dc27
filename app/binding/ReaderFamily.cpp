/*
 * Serves the reader families from one constant table, found by driver or by serial prefix, and
 * compares a reported name with the merchant's serial.
 */
#include "app/binding/ReaderFamily.h"

namespace vantelo {
namespace {

// The rows stand in the order of the Driver enumerators, because a driver is used directly as the
// index.
constexpr ReaderFamily kFamilies[] = {
    {ReaderFamily::Library, "0411", 12, "orvek", "岫澜", "renkol"},
    {ReaderFamily::Zezov, "2015", 14, "zezov", "ZEZOV", "zezov"},
    {ReaderFamily::Aldun, "AC00", 10, "aldun", "蔚岑", "aldunLine"},
};

}  // namespace

const ReaderFamily& ReaderFamily::of(Driver driver) {
    return kFamilies[driver];
}

const ReaderFamily* ReaderFamily::of(const QString& posSn) {
    for (const ReaderFamily& family : kFamilies)
        if (posSn.startsWith(family.prefix)) return &family;
    return nullptr;
}

// A Zezov report longer than 14 characters still matches by its first 14; a Library report must
// equal the cut serial exactly.
bool ReaderFamily::matches(const QString& reported, const QString& posSn) const {
    // A library reader advertises its serial and nothing more.
    return posSn.size() >= serialLength && cut(posSn) == (driver == Library ? reported : cut(reported));
}

}  // namespace vantelo

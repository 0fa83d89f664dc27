#pragma once

#include <QString>
#include <algorithm>

namespace vantelo::zezov {

// The swiper core's client variants and switches, and the version that they make. A header only, so that the
// driver's version report needs no core.
struct ZAdirudSettings {
    static constexpr char kApiVersion[] = "2.20.1";

    // Waits 15 s for ordinary replies.
    bool isClientVariant1 = false;
    // Turns on ASCII random numbers, track length errors and APDUs, and accepts a card without track 3.
    bool isClientVariant2 = false;
    // Asks with tones, and takes shorter KSNs and its own forms of card data and PIN block.
    bool isClientVariant3 = false;
    // Waits 3.5 s for ordinary replies.
    bool isClientVariant4 = false;
    bool isClientVariant5 = false;
    bool isClientVariant6 = false;
    bool isConvertTrack3_255To0 = true;
    bool isEnabledApduCmd = true;
    bool isUseCmd0x1DForBasicStartZAdirud = false;
    bool isAcceptAsciiAsRandomNumberInput = false;
    bool isEnableTrackLengthDecodeError = false;

    // What follows the transport's versions in the build number.
    QString build() const {
        const std::pair<bool, const char*> variants[] = {{isClientVariant2, ".C1"},
                                                         {isClientVariant1, ".C2"},
                                                         {isClientVariant3, ".C3"},
                                                         {isClientVariant4, ".C4"},
                                                         {isClientVariant5, ".C5"},
                                                         {isClientVariant6, ".C6"},
                                                         {true, ""}};
        const char* variant = std::ranges::find(variants, true, &std::pair<bool, const char*>::first)->second;
        return QString("1136") + variant + (isConvertTrack3_255To0 ? ".T0" : "") +
               (isUseCmd0x1DForBasicStartZAdirud ? ".P1" : "") + (isEnabledApduCmd ? ".ELV1" : "");
    }
};

}  // namespace vantelo::zezov

/*
 * Holds one fixed set of keys for whoever needs the same values as the default settings.
 */
#include "sandbox/readers/library/DemoKeys.h"

namespace vantelo::sandbox::library {

const DemoKeys& demoKeys() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation. Callers share this one object, and the reference stays good until the
    // program's statics are destroyed.
    static const DemoKeys keys{
        .fixed = "9E4A07C3B15D62F8 E0A4C71B39D5F206"_hex,
        .rootAuth = "A8C35E0F97B2D41C 60E9F3B7D258A14E"_hex,
        .rootMaster = "5D93B0E7C2A81F46 E3D07B95C1F8A26D"_hex,
        .rootApp = "E04B7A2C9F5D13E8 6B0C4F9A27D5E31B"_hex,
        .rootTmks = {"33236DB04ACE8923 98FFBCAC51487AC3"_hex, "83BF67FE9FF7D6FB A0A8BA4E238FEE1B"_hex,
                     "E2D2683CE6477F98 450850845DAD9A85"_hex, "6445EA7A561E3452 DEA3C7CE765EA8FC"_hex,
                     "C017F38BE0DE0BC1 9BF30DC61B080F15"_hex, "46FC8730D40390B5 148C6820FF5B29FE"_hex,
                     "7D9EB64755A667CD E5461D1DE432F473"_hex, "37BF5E7CF37205B9 0C73BC059AC729C7"_hex,
                     "8F8877AAD345F208 2E4A8DADEA0F402F"_hex, "4CD41624C8D86133 4913C42279F816E1"_hex},
    };
    return keys;
}

}  // namespace vantelo::sandbox::library

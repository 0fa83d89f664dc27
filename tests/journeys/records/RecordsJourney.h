#pragma once

#include "sandbox/readers/library/LibraryReader.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"

namespace vantelo {

// A reader family as the tests meet it.
struct DemoReader {
    const char* kind;
    const char* login;
    const char* serial;
    // On the model choice.
    const char* model;
    // One of the family that no merchant holds yet.
    const char* newSerial;
};

inline constexpr DemoReader kLibraryReader{"orvek", sandbox::logins::kLibrary, sandbox::serials::kLibrary, "岫澜",
                                           sandbox::serials::kNewLibrary};
inline constexpr DemoReader kZezovReader{"zezov", sandbox::logins::kZezov, sandbox::serials::kZezov, "ZEZOV",
                                         sandbox::serials::kNewZezov};
inline constexpr DemoReader kAldunReader{"aldun", sandbox::logins::kAldun, sandbox::serials::kAldun, "蔚岑",
                                         sandbox::serials::kNewAldun};

class RecordsJourney : public Journey {
protected:
    // Logs its merchant in, with the reader switched on or plugged in.
    template <class Reader = sandbox::CardReader>
    Reader& logInWith(const DemoReader& demo) {
        world.reader(demo.serial)->setPresent(true);
        logIn(demo.login);
        return world.reader<Reader>(demo.serial);
    }
};

struct OnEachFamily : RecordsJourney, testing::WithParamInterface<DemoReader> {
    sandbox::CardReader& reader = *world.reader(GetParam().serial);
    Cashier cashier{phone, reader};
};

#define VANTELO_ON_EACH_FAMILY(Suite)                                                                     \
    using Suite = OnEachFamily;                                                                           \
    INSTANTIATE_TEST_SUITE_P(Records, Suite, testing::Values(kLibraryReader, kZezovReader, kAldunReader), \
                             [](const auto& info) { return info.param.kind; })

}  // namespace vantelo

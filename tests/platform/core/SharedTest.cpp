/*
 * Checks the life of shared instances: made at first use, ended together by endSharedInstances,
 * newest first, and made anew when used again. Destructors write into one list, which the tests
 * clear before they compare the order.
 */
#include <gmock/gmock.h>

#include "platform/core/Configuration.h"
#include "platform/core/Shared.h"

namespace vantelo {
namespace {

using testing::ElementsAre;

// Defined before the shared objects, so it is destroyed after them and their destructors can still
// write to it.
std::vector<std::string> ended;

struct Named {
    explicit Named(std::string name) : name(std::move(name)) {}
    ~Named() { ended.push_back(name); }
    std::string name;
};

Shared<Named> first([] { return new Named("first"); });
Shared<Named> second([] { return new Named("second"); });
// Uses the first as it ends, as a driver may use the link below it.
struct User {
    // Makes the first anew if it has already ended.
    ~User() { ended.push_back("user, after " + first->name); }
};
Shared<User> user([] { return new User; });

TEST(Shared, InstancesEndNewestFirstAndAreMadeAfresh) {
    ended.clear();
    first->name = "changed";
    *second;
    *user;
    endSharedInstances();
    EXPECT_THAT(ended, ElementsAre("user, after changed", "second", "changed"));

    ended.clear();
    endSharedInstances();
    EXPECT_THAT(ended, ElementsAre());
    EXPECT_EQ(first->name, "first");
    endSharedInstances();
    EXPECT_THAT(ended, ElementsAre("first"));
}

// Made before the first, so it ends after it; its destructor then brings back a first that has to
// be ended as well.
TEST(Shared, InstanceUsedAfterItsEndIsMadeAndEndedAgain) {
    *user;
    *first;
    ended.clear();
    endSharedInstances();
    EXPECT_THAT(ended, ElementsAre("first", "user, after first", "first"));
}

TEST(Shared, OverrideOfTheConfigurationEndsWithThem) {
    const QString address = Configuration::text("server/address");
    Configuration::set("server/address", "https://elsewhere.example.com");
    endSharedInstances();
    EXPECT_EQ(Configuration::text("server/address"), address);
}

}  // namespace
}  // namespace vantelo

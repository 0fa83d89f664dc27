/*
 * Checks that the ledger's totals per card and per user outlive the charges they were summed from,
 * and that a card's available balance follows those totals. The same expectations run before and
 * after old charges are dropped from the list, whereas clearing the ledger resets the totals as
 * well.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/QtBytes.h"
#include "sandbox/server/AppServer.h"

namespace vantelo::sandbox {
namespace {

TEST(Ledger, ForgettingOldChargesGivesNothingBack) {
    AppServer server;
    Ledger& ledger = server.ledger();
    const Card& card = cards::debitChip;
    const QString pan = toQString(card.pan), other = toQString(cards::creditStripe.pan);
    // Yesterday's 300 counts for the card but not for the user's day: the card reaches 300 + 5 =
    // 305, user a only 100 + 5 = 105.
    ledger.book({.amountFen = 300, .username = "a", .pan = other, .time = Clock::now().addDays(-1)});
    ledger.book({.amountFen = 100, .username = "a", .pan = pan});
    ledger.book({.amountFen = 20, .username = "b", .pan = pan});
    ledger.book({.amountFen = 5, .username = "a", .pan = other});

    const auto expectTaken = [&](const char* when) {
        EXPECT_EQ(ledger.takenFrom(pan), 120) << when;
        EXPECT_EQ(ledger.takenFrom(other), 305) << when;
        EXPECT_EQ(ledger.takenToday("a"), 105) << when;
        EXPECT_EQ(ledger.takenToday("b"), 20) << when;
        EXPECT_EQ(server.available(card), card.balanceFen - 120) << when;
    };
    expectTaken("with every charge listed");
    // The argument is the number of charges that stay, so one of the four is left.
    ledger.forgetOldest(1);
    EXPECT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger.back().amountFen, 5);
    expectTaken("with only the newest listed");

    server.paidIn[pan] = 1000;
    EXPECT_EQ(server.available(card), card.balanceFen + 1000 - 120);
    ledger.clear();
    EXPECT_TRUE(ledger.empty());
    EXPECT_EQ(ledger.takenFrom(pan) + ledger.takenToday("a"), 0);
    EXPECT_NE(ledger.book({.amountFen = 1}).externalId, ledger.book({.amountFen = 1}).externalId);
}

}  // namespace
}  // namespace vantelo::sandbox

/*
 * Lets the payment kernel talk to a simulated chip card and checks both the commands it sends and
 * the results it records. A test describes a card, inserts it, may change the chip's answers on
 * their way, runs the dialogue and then reads the status, the data elements and the recorded
 * commands. Most tests call the card operation directly to learn which step failed, while others
 * go through the trade entry to cover the issuer's answer and the second cryptogram. The kernel's
 * parameter tables and the host's callbacks are shared state that some tests change midway.
 */
#include <gmock/gmock.h>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/CardOperation.h"
#include "sdk/BusinessLib/Pboc/Dol.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"
#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"

namespace vantelo::businesslib::pboc {
namespace {

using sandbox::ChipProfile;
using sandbox::Tags;
using sandbox::tlv;
using testing::ElementsAre;
using enum ChipProfile::Authentication;

// The card's dialogue up to its first cryptogram.
class Dialogue : public testing::Test, protected KernelRig {
protected:
    // With the code of the failing step, which the trade entry does not tell.
    static Status run(std::uint64_t fen = 1250) {
        Kernel& k = kernel();
        // Amounts are in fen and stored as six bytes of packed decimal: 1250 becomes 000000001250.
        // The date is 15 June 2026, and the expiry and effective dates in the tests are chosen
        // around it.
        k.terminfo[tag::kAmount].set(packedDecimal(fen, 6));
        k.terminfo[tag::kDate].set("260615"_hex);
        k.kind = TransactionKind::Debit;
        k.val_system_info.isCardPresent = true;
        return card_operation(k);
    }
    Status runWith(Tags data, Authentication authentication = None) {
        ChipProfile profile = testProfile(authentication);
        // Replaces all the data objects that the test profile set, not only those with the same
        // tags.
        profile.data = std::move(data);
        insert(profile);
        return run();
    }
    std::vector<int> cryptogramsAsked() const {
        std::vector<int> controls;
        // This is the control byte P1: 80 asks for an online cryptogram, 40 for an approval and 00
        // for a decline. An added 10 asks the card to sign the cryptogram as well.
        for (const Bytes& command : sent(kGenerateAc)) controls.push_back(command[2]);
        return controls;
    }
    // Flips a bit in the middle of the object, wherever the chip sends it.
    void alter(std::uint8_t instruction, std::uint32_t tag) {
        tamper(instruction, [=](Bytes& response) {
            // The last two bytes are the status word and not part of the data objects.
            const auto outer = sandbox::parseTags(ByteView(response).first(response.size() - 2));
            if (!outer || outer->empty()) return;
            const Bytes& content = outer->begin()->second;
            // Tag 80 stands for the whole content, which has no inner tags in that format. A tag
            // that the answer lacks gives an empty value, and the answer then stays as it was.
            const Bytes value = tag == 0x80 ? content : sandbox::parseTags(content).value_or(Tags())[tag];
            // Changes one bit and no length, so the answer still parses and only the cryptographic
            // check can notice.
            if (!value.empty()) std::ranges::find_end(response, value)[value.size() / 2] ^= 0x01;
        });
    }
    static std::string tvr() { return element(tag::kTvr); }
    // The two leading amounts are X = 1000 and Y = 5000 fen, to which the rules' conditions
    // compare the payment. Each rule is two bytes, method and condition, and the text must be
    // valid hex.
    static Bytes cvmList(std::string_view rules) { return concat("000003E8 00001388"_hex, *fromHex(rules)); }
};

TEST_F(Dialogue, DomesticCardGoesOnlineWithoutOfflineAuthentication) {
    // The card answers once with and once without templates, and neither the request nor the
    // commands may differ.
    for (const bool usesTemplates : {false, true}) {
        insert({.usesTemplates = usesTemplates, .authentication = Dda});
        ASSERT_EQ(authorise(9908), kOk);
        EXPECT_TRUE(issuer.verifies(request));
        // Together with the superset check below, the count keeps further objects from slipping
        // into the request.
        EXPECT_EQ(request.size(), 19u);
        const Tags expected = {{0x95, "8000040800"_hex},      {0x9A, "260615"_hex},   {0x9F02, "000000009908"_hex},
                               {0x9F33, "E0F000"_hex},        {0x9F34, "420300"_hex}, {0x9F27, "80"_hex},
                               {0x84, "A000000333010101"_hex}};
        EXPECT_THAT(request, testing::IsSupersetOf(expected));
        // The card's list asks for 1 + 6 + 2 = 9 bytes, wrapped in tag 83 with its length, which
        // makes the 11 bytes of 0B.
        EXPECT_EQ(toHex(sent(kGpo).at(0)),
                  "80A800000B8309"
                  "00"
                  "000000009908"
                  "0156"
                  "00");
    }
}

TEST_F(Dialogue, ChoosesByPriorityAndPassesOverABlockedApplication) {
    const Bytes first = "A000000333010101"_hex, second = "A000000333010102"_hex, third = "A000000333010103"_hex;
    // The lowest priority number wins, but 0 means none and comes after 15. The high bit of 81 is
    // not part of the priority. An application marked true is blocked, so the next one by priority
    // is taken, and one the terminal does not know is left out.
    const struct {
        std::vector<sandbox::ChipApplication> applications;
        Status status;
        Bytes chosen;
    } cases[] = {
        {{{first, 2}, {second, 0x81}}, kOk, second},
        {{{first, 0}, {second, 15}}, kOk, second},
        {{{first, 3}, {second, 1, true}, {third, 2}}, kOk, third},
        {{{"F0FFFFFFFF01"_hex, 1}, {kTestAid, 2}, {first, 3}}, kOk, kTestAid},
        {{{first, 1, true}}, kChoiceFailed},
        {{{"F0FFFFFFFF01"_hex}}, kChoiceFailed},
        {{{"A000000333010106"_hex}}, kFinalSelectionFailed, "A000000333010106"_hex},
        {std::vector<sandbox::ChipApplication>(6, {first}), kCandidatesFailed},
    };
    // Without a directory the kernel has to find the applications by trying the names it knows,
    // and it must reach the same choice.
    for (const bool hasDirectory : {true, false}) {
        for (const auto& [applications, status, chosen] : cases) {
            insert({.applications = applications, .hasDirectory = hasDirectory});
            EXPECT_EQ(run(), status) << toHex(chosen) << hasDirectory;
            // Where no application could be chosen the name stays empty, but a failure in the
            // final selection leaves the name of the application that was tried.
            EXPECT_EQ(element(tag::kDfName), toHex(chosen));
        }
    }
}

TEST_F(Dialogue, ExactMatchTakesNeitherALongerNorAShorterName) {
    // The 1 after the sixteen bytes of the name asks for an exact match.
    ASSERT_TRUE(pboc_aid_set(TableOperation::Update, kTestAid, concat(resized(kTestAid, 16), 1)));
    for (const bool hasDirectory : {true, false}) {
        // The longer and the shorter name both have the better priority, so the exact one is
        // chosen only if they are dropped as candidates.
        insert({.applications = {{concat(kTestAid, 1), 1}, {resized(kTestAid, 6), 1}, {kTestAid, 2}},
                .hasDirectory = hasDirectory});
        run();
        EXPECT_EQ(element(tag::kAdfName), toHex(kTestAid));
    }
}

TEST_F(Dialogue, WalksIntoASubdirectoryAndBack) {
    insert({.applications = {{"A000000333010101"_hex, 2}, {kTestAid, 1}}});
    // The first record names a subdirectory, which holds what that record would have.
    Bytes firstEntry;
    bool isInside = false;
    // The last SELECT decides which directory the chip is in. The subdirectory reports file 2,
    // which is read with 2 * 8 + 4 = 14 hex as the second parameter, and holds a single record.
    // The first record of the main directory is swapped only once, so the way back finds the real
    // second entry.
    chip->tamper = [&](ByteView command, Bytes& response) {
        if (command[1] == kSelect) isInside = asText(command).find("SUBDIR") != std::string_view::npos;
        if (isInside && command[1] == kSelect)
            response = concat(tlv(0x6F, concat(tlv(0x84, asBytes("SUBDIR")), "A503 880102"_hex)), "9000"_hex);
        else if (isInside)
            response = command[2] == 1 && command[3] == 0x14 ? firstEntry : "6A83"_hex;
        else if (command[1] == kReadRecord && firstEntry.empty())
            firstEntry =
                std::exchange(response, concat(tlv(0x70, tlv(0x61, tlv(0x9D, asBytes("SUBDIR")))), "9000"_hex));
    };
    EXPECT_EQ(run(), kOk);
    EXPECT_EQ(element(tag::kDfName), toHex(kTestAid));
    // The directory, the subdirectory, the directory again on the way back, and the chosen
    // application.
    EXPECT_EQ(sent(kSelect).size(), 4u);
}

TEST_F(Dialogue, FaultyAnswersEndWithTheCodeOfTheirStep) {
    // The file locator consists of entries of four bytes. Three bytes are refused as soon as the
    // processing options arrive, while a whole entry that starts at record 0, or counts two
    // authenticated records in a range of one, fails only when the records are read. An answer in
    // template 77 without a locator is refused at once as well.
    const struct {
        std::uint8_t instruction;
        Bytes response;
        Status status;
    } cases[] = {
        {kSelect, "6A81"_hex, kCandidatesFailed},
        {kSelect, "6283"_hex, kChoiceFailed},  // For ever, also to "next occurrence".
        {kSelect, "90"_hex, kChoiceFailed},
        {kGpo, "6985"_hex, kProcessingOptionsFailed},
        {kGpo, "6108"_hex, kProcessingOptionsFailed},  // Fetching the data is the reader's work.
        {kGpo, "8005 1C00 080101 9000"_hex, kProcessingOptionsFailed},
        {kGpo, "7704 82021C00 9000"_hex, kProcessingOptionsFailed},
        {kGpo, "8006 1C00 08000100 9000"_hex, kReadingFailed},
        {kGpo, "8006 1C00 08010102 9000"_hex, kReadingFailed},
        {kGpo, "800A 1C00 08010100 08010100 9000"_hex, kReadingFailed},  // Every object twice.
        {kGpo, "8006 1C00 10010100 9000"_hex, kReadingFailed},           // No PAN.
        {kInternalAuthenticate, "6985"_hex, kAuthenticationFailed},
        {kInternalAuthenticate, concat(tlv(0x80, Bytes(249)), "9000"_hex), kAuthenticationFailed},
        {kGenerateAc, "6985"_hex, kActionAnalysisFailed},
        {kGenerateAc, "800B 00 0000 1122334455667788 9000"_hex, kActionAnalysisFailed},
        {kGenerateAc, "800B 81 0001 1122334455667788 9000"_hex, kActionAnalysisFailed},
        {kGenerateAc,
         concat(tlv(0x77, concat("9F270180 9F36020001"_hex, tlv(0x9F26, Bytes(8)), tlv(0x9F10, Bytes(33)))),
                "9000"_hex),
         kActionAnalysisFailed},
        {kGenerateAc, concat(tlv(0x80, Bytes(253, 0x80)), "9000"_hex), kActionAnalysisFailed},
        {kGenerateAc, "800B 00 0001 1122334455667788 9000"_hex, kNotOnline},
        {kGenerateAc, "800B 40 0001 1122334455667788 9000"_hex, kNotOnline},
        {kGenerateAc, "800B C0 0001 1122334455667788 9000"_hex, kNotOnline},
    };
    for (const auto& [instruction, response, status] : cases) {
        insert(testProfile(Dda));
        answer(instruction, response);
        EXPECT_EQ(run(), status) << toHex(response);
        // The trade entry gives the same code for each of these faults, which is why the line
        // above asks run() for the step.
        EXPECT_EQ(authorise(), kDialogueFailed);
    }
}

TEST_F(Dialogue, OnlyASignedCryptogramLimitsTheObjectsAroundIt) {
    // The objects take 4 + 5 + 11 + 123 = 143 bytes beside the signature. They are accepted while
    // the signature means nothing to the kernel, but not when it has to be checked over them.
    const Bytes objects = concat("9F270180 9F36020001"_hex, tlv(0x9F26, Bytes(8)), tlv(0xDF01, Bytes(120)));
    for (const auto& [method, status] : {std::pair(Dda, kOk), {Cda, kActionAnalysisFailed}}) {
        insert(testProfile(method));
        answer(kGenerateAc, concat(tlv(0x77, concat(objects, tlv(0x9F4B, Bytes(64)))), "9000"_hex));
        EXPECT_EQ(run(), status);
    }
}

TEST_F(Dialogue, FinalSelectionIsTriedSixteenTimes) {
    insert().tamper = [](ByteView command, Bytes& response) {
        // The first byte of the name, A0, picks out applications, so the directory is still
        // selected normally.
        if (command[1] == kSelect && command[5] == 0xA0) response = "6F00"_hex;
    };
    EXPECT_EQ(run(), kChooseAgain);
    EXPECT_EQ(sent(kSelect).size(), 1u + 16);
}

TEST_F(Dialogue, CardDataDecidesTheVerificationResults) {
    // The expiry and effective days themselves still count as valid. In the second byte of the
    // results 80 is another application version, 40 expired, 20 not yet effective and 10 a service
    // not allowed. Usage 1100 permits goods abroad only, so it fails for a domestic card and
    // passes once the issuer's country is 0840. An empty rule list sets 20 in the first byte for
    // missing data and leaves out the online PIN.
    const struct {
        Tags data;
        Status status;
        std::string_view tvr;
    } cases[] = {
        {{{0x5F24, "260615"_hex}, {0x5F25, "260615"_hex}}, kOk, "8000040800"},
        {{{0x5F24, "260614"_hex}}, kOk, "8040040800"},
        {{{0x5F25, "260616"_hex}}, kOk, "8020040800"},
        {{{0x5F24, "261301"_hex}}, kRestrictionsFailed},
        {{{0x9F08, "0030"_hex}}, kOk, "8080040800"},
        {{{0x9F07, "0900"_hex}}, kOk, "8000040800"},
        {{{0x9F07, "1100"_hex}}, kOk, "8010040800"},
        {{{0x9F07, "1100"_hex}, {0x5F28, "0840"_hex}}, kOk, "8000040800"},
        {{{0x9F07, "FE00"_hex}}, kOk, "8010040800"},
        {{{0x57, "6217000000005829135D4912"_hex}}, kReadingFailed},
        {{{0x57, "62170000000058291340D491"_hex}}, kReadingFailed},
        {{{0x5F34, "0101"_hex}}, kReadingFailed},
        {{{0x8E, cvmList("42")}}, kReadingFailed},
        {{{0x8E, cvmList("")}}, kOk, "A000000800"},
        {{{0x8C, "9F37 04 9814"_hex}}, kOk, "8000040880"},
        {{{0x8C, "9F37 04 DF01 F6"_hex}}, kActionAnalysisFailed},
        {{{0x9F0E, "0000040000"_hex}}, kNotOnline},  // The issuer's denial code asks for an AAC.
        {{{0x9F0F, Bytes(5)}}, kNotOnline},          // Nothing asks to go online, and a TC is no success here.
    };
    for (const auto& [data, status, expected] : cases) {
        SCOPED_TRACE(toHex(data.begin()->second));
        EXPECT_EQ(runWith(data), status);
        // The verification results are compared only after a successful run, as the failing cases
        // name none.
        EXPECT_TRUE(status != kOk || tvr() == expected) << tvr();
    }
}

TEST_F(Dialogue, RiskManagementWeighsAmountChanceAndOfflineUse) {
    insert(testProfile(None));
    // One fen below the floor limit sets nothing, while an amount equal to the limit already sets
    // 80 in the fourth byte.
    run(99'999);
    EXPECT_EQ(tvr(), "8000040800");
    run(100'000);
    EXPECT_EQ(tvr(), "8000048800");

    // The default application selects 20 % below its threshold, and 35 % half way to its floor limit.
    insert();
    // Kept so that it can be put back after the loop, as the host is shared with the rest of the
    // test.
    const auto rigs = host().randomBytes;
    for (const auto& [fen, drawn, isSelected] :
         {std::tuple(100, 20, true), {100, 21, false}, {0xA0000, 35, true}, {0xA0000, 36, false}}) {
        // Hands over the draw less one, since the kernel counts its draws from 1. At 100 fen a
        // draw of 20 is still selected and 21 is not.
        host().randomBytes = [drawn = drawn](std::size_t count) { return bigEndian(drawn - 1, count); };
        run(fen);
        EXPECT_EQ(kernel().has(tvr::kRandomlySelected), isSelected) << fen << ' ' << drawn;
    }
    host().randomBytes = rigs;

    ChipProfile profile = testProfile(None);
    // The lower limit of offline payments in a row is 2 and the upper one 4. Last online at 8 is
    // still within both, and at 7 the lower limit is passed, which sets 40. A last online count of
    // 10, which the card's own counter does not exceed, sets both flags, as does a missing one.
    // Zero also marks a new card.
    profile.data = {{0x9F14, {2}}, {0x9F23, {4}}};
    for (const auto& [lastOnline, expected] :
         {std::pair(8, "8000040800"), {7, "8000044800"}, {10, "8000046800"}, {0, "8008046800"}, {-1, "A000046800"}}) {
        insert(profile).registers = {{0x9F36, "0009"_hex}, {0x9F13, bigEndian(lastOnline, 2)}};
        if (lastOnline < 0) chip->registers.erase(0x9F13);
        run();
        EXPECT_EQ(tvr(), expected);
    }
}

TEST_F(Dialogue, ElectronicCashGoesOnlineWhenItRunsLowOrCannotPay) {
    ChipProfile profile = testProfile(None);
    // With the issuer's online code all zero, no verification result can send the payment online,
    // so the choice rests on the cash balance alone.
    profile.data = {{0x9F74, toBytes(asBytes("ECC001"))}, {0x9F0F, Bytes(5)}};
    // From a balance of 5000 with a threshold of 1000, paying 4000 leaves exactly 1000 and stays
    // offline. Paying 4001 leaves 999 and goes online, and 5001 is more than the card holds.
    for (const auto& [fen, control] : {std::pair(4000, 0x40), {4001, 0x80}, {5001, 0x80}}) {
        insert(profile).registers.insert({{0x9F79, packedDecimal(5000, 6)}, {0x9F6D, packedDecimal(1000, 6)}});
        run(fen);
        EXPECT_THAT(cryptogramsAsked(), ElementsAre(control)) << fen;
        EXPECT_EQ(element(tag::kCashBalance), "000000005000");
    }
    EXPECT_EQ(pboc_trade(TradeKind::CashBalance, {}).answer, "000000005000"_hex);
    insert();
    // The newly inserted card has not been through a dialogue, so there is no balance to tell yet.
    EXPECT_EQ(pboc_trade(TradeKind::CashBalance, {}).result, kOutOfSequence);
}

TEST_F(Dialogue, OfflineAuthenticationSucceeds) {
    for (const Authentication method : {Sda, Dda, Cda}) {
        for (const bool usesTemplates : {false, true}) {
            ChipProfile profile = testProfile(method);
            profile.usesTemplates = usesTemplates;
            if (usesTemplates)
                profile.issuerKeyLength = 96, profile.iccKeyLength = 64;  // The issuer's needs no remainder.
            insert(profile);
            const TradeReply reply = pay();
            EXPECT_EQ(reply.result, kOk);
            EXPECT_TRUE(issuer.verifies(request));
            // The first byte is 00 here instead of the 80 of the cards that skip offline
            // authentication.
            EXPECT_EQ(tvr(), "0000040800");
            EXPECT_EQ(element(tag::kTsi), "F800");
            EXPECT_EQ(kernel().sys_val.outcome, Outcome::ApprovedOnline);
            // The second command asks for the approval. With Cda both commands carry the extra 10,
            // because both cryptograms have to be signed.
            EXPECT_THAT(cryptogramsAsked(), method == Cda ? ElementsAre(0x90, 0x50) : ElementsAre(0x80, 0x40));
        }
    }
}

TEST_F(Dialogue, OneAlteredByteFailsOfflineAuthentication) {
    const struct {
        Authentication method;
        std::uint8_t instruction;
        std::uint32_t tag;
        std::string_view tvrByte;
        // One plain online request is the usual course, even after a failure. Only a fault in the
        // signed cryptogram itself shows after the first command, and the kernel then asks the
        // card to decline.
        std::vector<int> asked = {0x80};
    } cases[] = {
        {Sda, kReadRecord, 0x90, "40"},
        {Sda, kReadRecord, 0x92, "40"},
        {Sda, kReadRecord, 0x93, "40"},
        {Sda, kReadRecord, 0x9F42, "40"},
        {Dda, kReadRecord, 0x90, "08"},
        {Dda, kReadRecord, 0x9F46, "08"},
        {Dda, kReadRecord, 0x9F48, "08"},
        {Dda, kReadRecord, 0x9F42, "08"},
        {Dda, kInternalAuthenticate, 0x80, "08"},
        {Cda, kReadRecord, 0x9F46, "04"},
        {Cda, kGenerateAc, 0x9F4B, "04", {0x90, 0x00}},
        {Cda, kGenerateAc, 0x9F10, "04", {0x90, 0x00}},
        {Cda, kGenerateAc, 0xDF4B, "04", {0x90, 0x00}},
    };
    for (const auto& [method, instruction, tag, tvrByte, asked] : cases) {
        SCOPED_TRACE(toHex(bigEndian(tag, 2)));
        insert(testProfile(method));
        alter(instruction, tag);
        // A single command means that the payment still goes online with the failure noted. A
        // second one that asked for a decline ends it.
        EXPECT_EQ(run(), asked.size() == 1 ? kOk : kNotOnline);
        EXPECT_EQ(tvr().substr(0, 2), tvrByte);
        // The step counts as performed although it failed.
        EXPECT_TRUE(kernel().has(tsi::kOfflineAuthentication));
        EXPECT_EQ(cryptogramsAsked(), asked);
    }
}

TEST_F(Dialogue, AForgedSecondSignatureCallsForAReversal) {
    insert(testProfile(Cda));
    // The chip is tampered with only when the issuer is asked, so the first cryptogram passes
    // unchanged and the second one is hit. The issuer has approved by then, and the charge has to
    // be taken back.
    pay("00", [this] { return alter(kGenerateAc, 0x9F4B), Bytes(); });
    EXPECT_EQ(tvr(), "0400040800");
    EXPECT_EQ(kernel().reversal_info.status, TradeRecord::kReversalDue);
}

TEST_F(Dialogue, RevokedExpiredAndUnknownKeysFail) {
    const auto firstTvrByte = [] { return run(), tvr().substr(0, 2); };
    for (const auto expiry : {&ChipProfile::issuerCertificateExpiry, &ChipProfile::iccCertificateExpiry}) {
        // Months are written with the month before the year. A certificate is valid through its
        // last month, June 2026, and 1225 must fail although it is the larger number, so the years
        // have to be compared first.
        for (const auto& [month, expected] : {std::pair("0626"_hex, "00"), {"0526"_hex, "08"}, {"1225"_hex, "08"}}) {
            ChipProfile profile = testProfile(Dda);
            profile.*expiry = month;
            insert(profile);
            EXPECT_EQ(firstTvrByte(), expected) << toHex(month);
        }
    }
    // The list of static data may name only tag 82, so the added 95 makes authentication fail
    // before the card is asked to sign.
    runWith({{0x9F4A, "8295"_hex}}, Dda);
    EXPECT_EQ(tvr().substr(0, 2), "08");
    EXPECT_THAT(sent(kInternalAuthenticate), testing::IsEmpty());
    // The list for the dynamic signature has to contain the unpredictable number 9F37, which this
    // one lacks.
    runWith({{0x9F49, "9A03"_hex}}, Dda);
    EXPECT_EQ(tvr().substr(0, 2), "08");
    runWith({{0x5A, "6217010000005829134F"_hex}, {0x57, {}}}, Sda);  // Not this issuer's card.
    EXPECT_EQ(tvr().substr(0, 2), "40");

    insert(testProfile(Sda));
    const Bytes caKey = concat(kTestRid, ChipProfile::kCaKeyIndex);
    // An entry names the authority's key and a certificate's serial number. A different serial
    // under the same key revokes nothing.
    kernel().term_ipkrevoke = {concat(caKey, "001235"_hex)};
    EXPECT_EQ(firstTvrByte(), "00");
    kernel().term_ipkrevoke.push_back(concat(caKey, ChipProfile::kCertificateSerial));
    EXPECT_EQ(firstTvrByte(), "40");
    // Emptied first, so that the failure below comes from the missing key alone.
    kernel().term_ipkrevoke.clear();
    EXPECT_TRUE(pboc_capk_set(TableOperation::Delete, caKey));
    EXPECT_EQ(firstTvrByte(), "40");
}

TEST_F(Dialogue, CardholderVerificationFollowsTheRules) {
    // A rule whose condition is not met is passed over, and one that fails ends the list unless
    // its method has the bit 40. So 55001E00 meets the unknown method 15, sets 40 in the third
    // byte and goes on to the signature 1E, whereas 15001E00 stops there with 40 and 80 together.
    // The results hold the method, the condition and the outcome, and 3F stands for no method
    // performed.
    const struct {
        std::string_view rules, results, tvrByte;
    } cases[] = {
        {"5E004203", "5E0000", "00"},         {"1F031E03", "1E0300", "00"},  // "No CVM" is never supported.
        {"02061E07", "1E0700", "00"},                                        // 12.50 is above X.
        {"02091E08", "1E0800", "00"},                                        // And below Y.
        {"1E011E041E050202", "020200", "04"},                                // Goods are neither cash nor cashback.
        {"40004203", "400001", "80"},         {"55001E00", "1E0000", "40"},
        {"15001E00", "3F0001", "C0"},         {"1F00", "3F0001", "80"},
    };
    for (const auto& [rules, results, tvrByte] : cases) {
        EXPECT_EQ(runWith({{0x8E, cvmList(rules)}}), kOk) << rules;
        EXPECT_EQ(element(tag::kCvmResults), results) << rules;
        EXPECT_EQ(tvr().substr(4, 2), tvrByte) << rules;
    }
    EXPECT_EQ(runWith({{0x8E, cvmList("01004203")}}), kVerificationFailed);  // Nobody can enter a PIN.
    // The rule asks the card to check a PIN, but without an entry no command may reach it.
    EXPECT_THAT(sent(kVerify), testing::IsEmpty());
}

TEST_F(Dialogue, TheCardChecksAPinThatTheHostEnters) {
    std::vector<int> triesShown;
    std::deque<std::string> pins;
    kernel().askForPin = [&](std::uint8_t triesLeft) {
        triesShown.push_back(triesLeft);
        // Throws if the kernel asks more often than the test prepared entries, so an extra request
        // cannot go unnoticed.
        const PinEntry entry{PinKey::Enter, pins.at(0)};
        pins.pop_front();
        return entry;
    };
    // Rules 03 and 05 want a signature besides the PIN. Their outcome therefore stays 00, unknown,
    // where the PIN alone gives 02 for success.
    for (const auto& [rule, hasPinKey, results] : {std::tuple("0100", false, "010002"),
                                                   {"0300", false, "030000"},
                                                   {"0400", false, "040002"},
                                                   {"0500", true, "050000"}}) {
        ChipProfile profile = testProfile(Dda);
        profile.hasPinKey = hasPinKey;
        profile.data = {{0x8E, cvmList(rule)}};
        insert(profile);
        triesShown.clear();
        // The first two entries are wrong and of different lengths, so the tries shown fall from 3
        // to 1 before the right PIN is accepted.
        pins = {"1234", "12345", card.pin};
        EXPECT_EQ(run(), kOk) << rule;
        EXPECT_EQ(element(tag::kCvmResults), results);
        EXPECT_THAT(triesShown, ElementsAre(3, 2, 1));
    }
    // Uses up the card's three tries, which the next run on the same card then finds at zero.
    pins = {"0000", "0000", "0000"};
    EXPECT_EQ(run(), kVerificationFailed);
    EXPECT_EQ(run(), kOk);  // With no try left the card goes online unverified.
    // The A0 joins 80 for a failed verification and 20 for the exceeded number of tries.
    EXPECT_EQ(tvr(), "0000A00800");
}

TEST_F(Dialogue, ListsArePaddedAndCutByFormat) {
    insert();
    ASSERT_EQ(run(), kOk);
    Bytes data;
    EXPECT_EQ(emv_dol_process(kernel(), DolMode::Ddol, "9F0204 9F1A03 5A0C 00 8203 9501 DF9902"_hex, data), kFailed);
    // Numbers keep their right end: the amount is cut to 00001250 and the country grows to 000156.
    // The card number is filled with F on the right, and other data with zeros or cut on the
    // right. The lone 00 in the list is skipped, and the data is filled in even though the call
    // returns kFailed.
    EXPECT_EQ(data, "00001250 000156 6217000000005829134FFFFF 1C0000 80 0000"_hex);
    emv_dol_process(kernel(), DolMode::Cdol2, "9801"_hex, data);
    // Object 98 is a SHA-1 hash over a list of its own, and all 20 bytes are delivered although
    // the list asks for one.
    EXPECT_EQ(data, sandbox::sha1(concat("000000001250 0156 260615 00 8000040800"_hex, *fromHex(element(0x9F37)))));
    // A tag without a length after it makes the list itself invalid.
    EXPECT_EQ(emv_dol_process(kernel(), DolMode::Cdol1, "9F37"_hex, data), kFormatError);
}

TEST_F(Dialogue, ParameterTablesRefuseWhatDoesNotFit) {
    const Bytes third = "F000000002"_hex, entry = resized(third, 16);
    EXPECT_FALSE(pboc_aid_set(TableOperation::Add, third, resized(third, 200)));
    EXPECT_FALSE(pboc_aid_set(TableOperation::Add, third, concat(resized(third, 44), 129)));
    EXPECT_TRUE(pboc_aid_set(TableOperation::Add, third, entry));
    // Adding does not overwrite: a name already in the table is refused, and updating needs one
    // that is there.
    EXPECT_FALSE(pboc_aid_set(TableOperation::Add, third, entry));

    // A free entry in the middle hides nothing behind it.
    EXPECT_TRUE(pboc_aid_set(TableOperation::Delete, kTestAid));
    EXPECT_FALSE(pboc_aid_set(TableOperation::Update, kTestAid, entry));
    insert({.applications = {{kTestAid, 1}, {third, 2}}});
    EXPECT_EQ(run(), kOk);
    EXPECT_EQ(element(tag::kDfName), toHex(third));
    EXPECT_TRUE(pboc_aid_set(TableOperation::Clear, {}));
    EXPECT_EQ(run(), kChoiceFailed);

    EXPECT_FALSE(pboc_capk_set(TableOperation::Add, {}, concat(Bytes(8), 249)));
    // The numbers 99 and 170 name no settable parameter, and 108 exists but cannot hold nine
    // bytes. Accepting just one of the three fails the check.
    EXPECT_FALSE(pboc_terminal_set(99, {}) || pboc_terminal_set(170, {}) || pboc_terminal_set(108, Bytes(9)));
    EXPECT_TRUE(pboc_terminal_set(108, "010203"_hex) && pboc_terminal_set(169, "41"_hex));
    EXPECT_EQ(element(0x9F1D) + element(0x9F4E), "01020341");
}

TEST_F(Dialogue, CommandsThatNoStepSendsAreWellFormed) {
    insert();
    const Bytes data = "AABB"_hex;
    iso7816_select_file(SelectMode::ElementaryFile, data);
    pboc_get_tagdata("5A"_hex);
    iso7816_read_binary(1, 2, 3);
    iso7816_write_binary(1, 2, data);
    pboc_put_tagdata("9F7901"_hex, data);
    iso7816_put_record(1, 2, data);
    iso7816_create_file(1, 2, data);
    iso7816_del_file(data);
    iso7816_pin_operate(1, data);
    // Too long for one command, so the call fails without sending, and the list of recorded
    // commands below has no entry for it.
    EXPECT_EQ(iso7816_internal_auth(Bytes(250)).status, sw::kExchangeFailed);
    EXPECT_THAT(chip->commands, ElementsAre("00A40200 02AABB 00"_hex, "80CA5A00 00"_hex, "00B00102 03"_hex,
                                            "00D60102 02AABB"_hex, "04DA9F79 02AABB"_hex, "04DC0102 02AABB"_hex,
                                            "80E00102 02AABB"_hex, "80E40000 02AABB"_hex, "84240001 02AABB"_hex));
}

TEST(KernelNumbers, CarryBorrowAndPadding) {
    Bytes number = "00000100"_hex;
    EXPECT_FALSE(EmvBcdSub(number, "00000001"_hex));
    EXPECT_EQ(number, "00000099"_hex);
    // Taking 100 from 99 borrows past the top digit. The result wraps to 99999999, and true
    // reports the borrow, as it does the carry of the addition that follows.
    EXPECT_TRUE(EmvBcdSub(number, "00000100"_hex));
    EXPECT_EQ(number, "99999999"_hex);
    EXPECT_TRUE(EMVBcdAdd(number, "00000012"_hex));
    EXPECT_EQ(number, "00000011"_hex);
    // An odd PIN is filled with F, while other text is filled with 0 and its Z, no hex digit,
    // becomes 0. The number 12345 in two bytes keeps its lowest four digits.
    EXPECT_EQ(concat(EMVPinAscToBcd("12345"), AscToBcd("aZ1"), EMVU32ToBcd(12345, 2)), "12345F A010 2345"_hex);
    // The value wraps in a byte: 300 - 256 = 44.
    EXPECT_EQ(EMVAscToByte("300"), 44);
    // Zero means accepted. 29 February passes even for 2025, while 30 February, month 0, 32
    // January and a digit A do not.
    EXPECT_EQ(EMVCheckDateFormat("250229"_hex), 0);
    for (const Bytes& date : {"250230"_hex, "250010"_hex, "250132"_hex, "2A0101"_hex})
        EXPECT_EQ(EMVCheckDateFormat(date), 1);
}

}  // namespace

}  // namespace vantelo::businesslib::pboc

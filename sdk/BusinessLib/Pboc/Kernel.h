#pragma once

#include <functional>

#include "sdk/BusinessLib/Pboc/DataRecord.h"
#include "sdk/BusinessLib/Pboc/ParameterTable.h"
#include "sdk/BusinessLib/Pboc/RecordStore.h"
#include "sdk/BusinessLib/Pboc/Status.h"

namespace vantelo::businesslib::pboc {

// What the trade entry was asked for. It never asks for the first four, whose rules the steps keep all the same.
enum class TransactionKind : std::uint8_t {
    CashPurchase = 0,
    CashLoad = 1,
    CashUnload = 2,
    Unblock = 3,
    Debit = 4,
    Reversal = 5,
    Load = 7,
    CashBalance = 8,
};

enum class Category : std::uint8_t { Cash, Goods, Services, Cashback };

// The cryptogram that the terminal asks for.
enum class Decision : std::uint8_t { None = 0, Tc = 10, Arqc = 11, Aac = 13 };

enum class Outcome : std::uint8_t {
    None = 0,
    ApprovedOffline = 10,
    DeclinedOffline,
    ApprovedOnline,
    DeclinedOnline,
    GoOnline,
    CompletionFailed,
    ServiceNotAllowed,
};

// The steps of the card operation sequence.
enum class Step : std::uint8_t {
    None = 0,
    Reset,
    Candidates,
    Choice,
    FinalSelection,
    ProcessingOptions,
    Reading,
    Authentication,
    Restrictions,
    Verification,
    RiskManagement,
    ActionAnalysis,
    Cryptogram,
    Ended = 17,
};

// How far the trade entry has taken a payment.
enum class TradeStep : std::uint8_t { Authorised, Recorded, Completed };

enum class PinKey : std::uint8_t { None = 0, Enter = 13, Cancel = 27 };

struct PinEntry {
    PinKey key = PinKey::None;
    std::string digits;
};

struct PublicKey {
    Bytes modulus;
    Bytes exponent;
};

struct AflEntry {
    std::uint8_t sfiByte, firstRecord, lastRecord, authenticatedRecords;
};

struct IssuerScript {
    // With tag and length; empty for what could not be read as a script.
    Bytes encoded;
    std::uint8_t result = 0;
    Bytes identifier = Bytes(4);
};

// All that the steps of one transaction hand to each other, besides the data elements.
struct Transaction {
    std::uint64_t term_amtauth_bin = 0;
    bool isOnlineCapable = true;

    Bytes pdolData;
    std::vector<AflEntry> afl;
    Bytes staticData;
    bool odaFailed = false;

    std::optional<PublicKey> caKey, issuerKey, iccKey, pinKey;
    Bytes ddolData, cdol1Data, cdol2Data;
    bool ddolLacksNumber = false, cdol1LacksNumber = false, cdol2LacksNumber = false;
    bool cdaRequested = false, cdaFailed = false;

    bool signatureRequired = false;
    Bytes challenge;

    Decision decision = Decision::None;
    // Of the last GENERATE AC answer: what it held, and the objects that its signature covers.
    struct {
        bool hasCid = false, hasAtc = false, hasCryptogram = false, hasSignature = false;
        Bytes signedObjects;
    } answer;
    Outcome outcome = Outcome::None;
    bool adviceRequired = false;

    // The issuer's script templates, one after the other.
    Bytes issuerData;
    std::vector<IssuerScript> scripts;
    Bytes scriptResults;
    bool isReferral = false;
    // The issuer approved and the card did not, so a reversal is due.
    bool approvedButDeclined = false;

    bool isCdaPending() const { return cdaRequested && !cdaFailed; }
};

// The state of the phone's EMV/PBOC kernel, which serves one card at a time.
struct Kernel {
    static constexpr std::size_t kTrackPrefixBytes = 18;

    DataRecord terminfo{TERM_DATA_TABLE};
    DataRecord cardinfo{ICC_DATA_TABLE};
    Transaction sys_val;
    TransactionKind kind = TransactionKind::CashPurchase;
    Step ICC_TRANS_STEP = Step::None;

    ParameterTable aid_para{TERM_AID_TABLE, tag::kTerminalAid};
    ParameterTable term_capk{kCaKeyLayout, cakey::kModulus};
    // Revoked issuer certificates: RID, CA key index and serial number.
    std::vector<Bytes> term_ipkrevoke;

    struct {
        std::string pinDigits;
        bool isCardPresent = false;
        TradeStep tradeStep = TradeStep::Authorised;
    } val_system_info;
    // A trade is under way. The host's run loops turn while the kernel waits for the card, so it can be called again.
    bool isBusy = false;
    // The reader has failed to answer in this trade. A late reply could pass for the next command's, so none follows.
    bool isExchangeBroken = false;
    // Asks the cardholder for a PIN that the card is to check; FF tries means that the card did not tell.
    std::function<PinEntry(std::uint8_t triesLeft)> askForPin = [](std::uint8_t) { return PinEntry(); };

    // What protects the track and the PIN on their way to the host.
    Bytes PINkey = Bytes(16), ENCRYkey = Bytes(16);
    Bytes grandom_pboc = Bytes(kTrackPrefixBytes), pboc_rand = Bytes(kTrackPrefixBytes);
    // The PIN's length, then its digits packed into three bytes.
    Bytes pin_ic = Bytes(4);

    // Kept by the reader bridge until the PIN step has answered too.
    Bytes authorisationAnswer;

    TradeRecord reversal_info;
    RecordStore store;

    // The terminal's element of that tag, else the card's.
    const DataElement* find(Tag tag) const;
    bool has(Flag flag) const;
    void set(Flag flag, bool isOn = true);
    void clear(Flag flag) { set(flag, false); }
    void setIf(bool condition, Flag flag) { set(flag, condition || has(flag)); }
    void noteCdaFailure();

    Category category() const { return Category{terminfo[slot::kCategory][0]}; }
    bool isElectronicCash() const { return cardinfo.has(tag::kCashAuthorisationCode); }
};

Kernel& kernel();

// Loads the terminal's defaults and the default application. Refused (non-zero) during a trade.
int pboc_init();
// The item's index is 100 to 169. Its presence stays as it is.
bool pboc_terminal_set(int index, ByteView data);
// The entry is an application's flat form from its byte 1 on (TERM_AID_TABLE), and so begins with the AID.
bool pboc_aid_set(TableOperation operation, ByteView aid, ByteView entry = {});
// The identifier is RID and index; the key is the flat form of kCaKeyLayout, which begins with both.
bool pboc_capk_set(TableOperation operation, ByteView identifier, ByteView key = {});
// 0 when a card is present.
int pboc_iccard_check();

// Entries of the kernel's interface that a phone has no use for.
inline int pboc_aid_singleset() {
    return 0;
}
inline int main_pboc() {
    return 0;
}
inline int test_get_key() {
    return 0;
}

}  // namespace vantelo::businesslib::pboc

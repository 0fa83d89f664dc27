#pragma once

#include <functional>

#include "sandbox/cards/ChipIssuer.h"

namespace vantelo::sandbox {

// A chip as a terminal meets it at its contacts: an EMV application that keeps its state from command to command, and
// refuses what comes out of turn.
class ChipCard {
public:
    explicit ChipCard(const Card& card, ChipProfile profile = {});

    // The response data and the status word.
    Bytes respond(ByteView command);

    // What GET DATA reads and the issuer's PUT DATA writes: counters, PIN tries, the electronic cash balance.
    Tags registers;
    // All that the chip was asked, oldest first.
    std::vector<Bytes> commands;

    // Fault switches. The chip declines whatever is asked; or a response is changed on its way to the terminal.
    bool declines = false;
    std::function<void(ByteView command, Bytes& response)> tamper;

private:
    enum class Phase { Idle, InDirectory, Selected, Initiated, AwaitingIssuer, Completed };

    struct Command {
        std::uint8_t p1, p2;
        ByteView data;
        ByteView whole;
    };

    void personalise();
    Bytes aip() const;
    Bytes afl() const;

    Bytes carryOut(ByteView command);
    Bytes respondByT0(ByteView command);
    Bytes dispatch(ByteView apdu);
    Bytes select(const Command& command);
    Bytes readRecord(const Command& command);
    Bytes getProcessingOptions(const Command& command);
    Bytes getData(const Command& command);
    Bytes getChallenge(const Command& command);
    Bytes verify(const Command& command);
    Bytes internalAuthenticate(const Command& command);
    Bytes generateAc(const Command& command);
    Bytes externalAuthenticate(const Command& command);
    Bytes putData(const Command& command);
    Bytes unblockPin(const Command& command);

    Bytes decipherPinBlock(ByteView enciphered);
    Bytes signedCryptogram(std::uint8_t cid, const Tags& terminalData, ByteView cryptogram) const;
    // The data of a script command whose MAC is the issuer's.
    std::optional<ByteView> scriptData(const Command& command) const;

    Card card_;
    ChipProfile profile_;
    ChipIssuer issuer_;
    Tags data_;
    // The content of the records, by file from SFI 1 on.
    std::vector<std::vector<Bytes>> files_;

    Phase phase_ = Phase::Idle;
    std::size_t nextOccurrence_ = 0;
    // The data of GET PROCESSING OPTIONS and of each GENERATE AC so far.
    Bytes dialogue_;
    Bytes challenge_, arqc_;
    // Under T=0, the response that waits for GET RESPONSE.
    Bytes heldResponse_;
    bool issuerRefused_ = false;
};

}  // namespace vantelo::sandbox

#pragma once

#include <map>

#include "platform/core/ByteReader.h"
#include "sandbox/readers/CardReader.h"

namespace vantelo::sandbox {

// The firmware of an Aldun reader, whichever link it is reached over. It has no keypad, and reads no card until a
// data key is loaded.
class AldunReader : public CardReader {
public:
    // Its "no": to a bad MAC, to a read without keys, and when the fault switch says so.
    static constexpr std::uint8_t kRefused = 0x05;

    QString serial() const override { return serial_; }
    bool isWaitingForCard() const override { return read_.has_value(); }
    void swipe(const Card& card) override;
    void insert(const Card& card) override;

    // The amount of the last card read as the phone wrote it, and in fen.
    const std::string& amount() const { return amount_; }
    std::int64_t amountFen() const;
    // The chip data of the last card inserted.
    const Bytes& field55() const { return field55_; }
    const Bytes& dataKey() const { return dataKey_; }
    // The last command that passed the link's checks, without its MAC.
    const Bytes& lastCommand() const { return lastCommand_; }
    int commandsAccepted() const { return commandsAccepted_; }
    // Of the commands accepted, those that called off what the reader was doing.
    int exits() const { return exits_; }
    int badMacs() const { return badMacs_; }
    // The lines of the last print job, in GB18030.
    const std::vector<Bytes>& printed() const { return printed_; }
    // By page number.
    const std::map<int, Bytes>& parameters() const { return parameters_; }

    // A whole reply frame; the command is its class and code.
    static Bytes replyFrame(std::uint16_t command, std::uint8_t status, ByteView data = {});
    // Sends a reply, asked for or not.
    void answer(std::uint16_t command, std::uint8_t status, ByteView data = {});

protected:
    explicit AldunReader(QString serial) : serial_(std::move(serial)) {}

    virtual void transmit(const Bytes& frame) = 0;
    virtual void breakLink() = 0;
    // The KSN, then the firmware's version.
    virtual Bytes ksnReply() const;

    // Takes the data of the next whole, intact command frame off the front of the bytes.
    static std::optional<Bytes> takeFrame(Bytes& received);
    static Bytes fold(ByteView bytes);
    void execute(ByteView command, bool isAuthentic);
    void endRead();

private:
    enum CardType : std::uint8_t { Stripe, Chip, SwipedChip };

    void loadKeys(ByteReader& in);
    void beginRead(std::uint16_t command, ByteReader& in, int seconds);
    void print(ByteReader& in);
    void storeParameters(ByteReader& in);
    Bytes ksn() const;
    Bytes cardData(const Card& card, CardType type) const;
    Bytes swipeData(const Card& card) const;

    const QString serial_;
    Bytes dataKey_;
    std::optional<std::uint16_t> read_;  // The command that waits for a card.
    Timer readTimer_;
    std::string amount_;
    Bytes field55_;
    Bytes lastCommand_;
    int commandsAccepted_ = 0;
    int exits_ = 0;
    int badMacs_ = 0;
    std::vector<Bytes> printed_;
    std::map<int, Bytes> parameters_;
};

}  // namespace vantelo::sandbox

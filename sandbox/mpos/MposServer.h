#pragma once

#include <QJsonObject>
#include <map>

#include "sandbox/links/SandboxTcp.h"
#include "sandbox/server/Flood.h"
#include "sandbox/wire/Faults.h"

namespace vantelo::sandbox {

// The payment server that the card-payment library speaks to over TCP. It authenticates readers, issues their work
// keys, opens their card data and keeps a ledger. A command is class and cmd as one number, such as 0x0301.
class MposServer : public TcpServer {
public:
    struct Request {
        std::uint16_t command;
        Bytes payload;
    };
    struct Trade {
        bool isPaid = false;
        std::int64_t fen = 0;
        // Empty for a trade that came without a card.
        std::string pan;
        Bytes signature, icData;
    };
    // Gives the reply's "data", or nothing for a refusal.
    using Handler = std::function<std::optional<QJsonValue>(const Bytes& payload)>;

    static constexpr char kAccount[] = "13800000001", kPassword[] = "pay-2026";

    MposServer();

    std::function<void(const Bytes&)> accept(TcpLine line) override;
    // Adds a command, or replaces one. Any that has no handler is refused.
    void on(std::uint16_t command, Handler handler) { handlers_[command] = std::move(handler); }
    static Bytes frame(std::uint16_t command, ByteView payload);

    // Every reply grown to the most that a frame and the library take: each text but the outcome and what the library
    // hands on to the reader, or each list of thousands of rows.
    std::optional<Flood> flood;
    Faults faults;
    // Replies leave in pieces of this size, a millisecond apart.
    std::size_t pieceSize = 7;

    int connections = 0;
    std::vector<Request> requests;
    // By trade number.
    std::map<std::int64_t, Trade> trades;

private:
    using Data = std::optional<QJsonValue>;

    void answer(const Request& request, const TcpLine& line);
    QByteArray flooded(const QJsonObject& reply) const;
    void sendInPieces(const TcpLine& line, const Bytes& reply);

    // MposServerActions.cpp
    void addActions();
    Data logIn(const QJsonObject& request);
    Data challenge(const QJsonObject& request);
    Data checkReader(const QJsonObject& request);
    Data proveSelf(const QJsonObject& request);
    Data issueWorkKeys(const QJsonObject& request);
    Data numberTrade(const QJsonObject& request);
    Data consume(const QJsonObject& request);
    Data consumeDecoded(const QJsonObject& request);
    Data takeIcData(const QJsonObject& request);
    Data takeSegment(const Bytes& payload);
    bool pay(const QJsonObject& request, const std::string& pan);

    std::map<std::uint16_t, Handler> handlers_;
    bool isLoggedIn_ = false;
    Bytes challenge_;
    QString provenSerial_;
    std::map<QString, Bytes> workKeys_;
};

}  // namespace vantelo::sandbox

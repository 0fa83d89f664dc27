#include "sandbox/mpos/MposServer.h"

#include <QJsonDocument>

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "platform/devices/Http.h"
#include "sandbox/wire/ElsewhereWork.h"

namespace vantelo::sandbox {
namespace {

// The outcome, and what the library hands on to the reader as it is or checks the reader's proof by: the challenge,
// the work keys and their checks, the server's time and the issuer's answer for the card.
const QStringList kKept = {
    "status",           "random",           "encrypted_data",       "pin_key_data", "pin_key_checksum", "mac_key_data",
    "mac_key_checksum", "encrypt_key_data", "encrypt_key_checksum", "trade_date",   "trade_time",       "consume_data"};
constexpr qsizetype kFrameOverhead = 9;

QByteArray written(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

MposServer::MposServer() {
    addActions();
}

Bytes MposServer::frame(std::uint16_t command, ByteView payload) {
    return concat("4D 50 4F 53"_hex, bigEndian(command, 2), bigEndian(payload.size(), 2), payload, xorOf(payload));
}

std::function<void(const Bytes&)> MposServer::accept(TcpLine line) {
    ++connections;
    return [this, line, stream = Bytes()](const Bytes& bytes) mutable {
        if (faults.silent) return;
        append(stream, bytes);
        ByteReader in(stream);
        in.skip(4);
        const Request request{in.u16(), in.bytes(in.u16())};
        in.skip(1);
        if (!in.ok()) return;
        // A client that does not wait for its reply before it sends more is hung up on, like one that sends rubbish.
        if (std::exchange(stream, {}) != frame(request.command, request.payload)) return line.close();
        answer(request, line);
    };
}

void MposServer::answer(const Request& request, const TcpLine& line) {
    const ElsewhereWork serverWork;
    requests.push_back(request);
    const auto handler = handlers_.find(request.command);
    const bool isServed = handler != handlers_.end() && !Faults::take(faults.refuse);
    const Data data = isServed ? handler->second(request.payload) : std::nullopt;
    const QJsonObject reply{
        {"status", data ? "00" : "01"}, {"msg", data ? "成功" : "请求被拒绝"}, {"data", data.value_or(QJsonValue())}};
    faults.send(
        *this, frame(request.command, viewOf(flood ? flooded(reply) : written(reply))),
        [this, line](const Bytes& bytes) { sendInPieces(line, bytes); }, line.close);
}

// As long as the frame's length field and the library's largest reply allow, the kept texts as they were.
QByteArray MposServer::flooded(const QJsonObject& reply) const {
    const qsizetype most = std::min<qsizetype>(0xFFFF, qsizetype(largestReply()) - kFrameOverhead);
    Flood ours = *flood;
    ours.kept += kKept;
    const QByteArray skeleton = written(reply);
    // The lists' rows are counted by their average, so a grown reply may come out a little longer than its room.
    for (qsizetype room = most;;) {
        QByteArray payload = ours.applied(skeleton, room);
        if (payload.size() <= most || room <= 0) return payload;
        room -= payload.size() - most;
    }
}

void MposServer::sendInPieces(const TcpLine& line, const Bytes& reply) {
    const ElsewhereWork serverWork;
    Duration delay{};
    for (ByteReader in(reply); !in.atEnd(); delay += 1ms) {
        RunLoop::named("sandbox").after(
            *this, delay, [line, piece = in.bytes(std::min(pieceSize, in.remaining()))] { line.send(piece); });
    }
}

}  // namespace vantelo::sandbox

#include "app/net/TransportAF.h"

#include <QJsonDocument>

#include "app/net/JsonTexts.h"
#include "app/net/Util.h"
#include "platform/core/Configuration.h"
#include "platform/core/Log.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"

namespace vantelo {
namespace {

VANTELO_LOG(serverLog, "net.server");

const auto kServerAddress = secureAddressSetting("server/address");

}  // namespace

struct TransportAF::Variant {
    Duration timeout;
    bool readsUnderData;
    bool storesPublicKey;
    bool (*keeps)(const QJsonValue& result);
};

namespace {

using Variant = TransportAF::Variant;

bool isRecordOrList(const QJsonValue& result) {
    return result.isObject() || result.isArray();
}

constexpr Variant kMain{130s, false, true, isRecordOrList};
constexpr Variant kWithData{60s, true, false,
                            [](const QJsonValue& result) { return isRecordOrList(result) || result.isString(); }};
constexpr Variant kRaw{130s, false, false, [](const QJsonValue& result) { return !result.isUndefined(); }};

QByteArray formOf(const Dictionary& params) {
    QJsonObject requestData;
    for (const auto& [key, value] : params.asKeyValueRange())
        if (!value.isNull()) requestData[key] = value;
    return "requestData=" + QJsonDocument(requestData).toJson(QJsonDocument::Compact).toPercentEncoding() +
           "&workkey=&sessionId=" + Util::get_session_id().toUtf8().toPercentEncoding();
}

// Why a reply cannot be understood, told by its size and the reader's verdict and never by its content, which may
// hold card numbers; a reply that never came is the HTTP client's to tell. It fails as a transport failure does.
RetrunVO unreadable(const QString& action, const HttpResponse& response, const QString& reason) {
    qCWarning(serverLog).noquote() << "The reply to" << action << "(HTTP" << response.status << "with"
                                   << response.body.size() << "bytes) cannot be understood:" << reason;
    return {};
}

// The code of the record that the call judges its outcome by: the "data" record for a call that reads under it or asks
// for it among its results, the envelope for any other and for a reply whose "data" is no record.
bool endsSession(const Variant& variant, const QStringList& results, const QJsonObject& envelope) {
    const QJsonValue data = envelope.value("data");
    const bool judgesData = data.isObject() && (variant.readsUnderData || results.contains(u"data"));
    return isSessionOver(InterfaceVO::codeOf((judgesData ? data.toObject() : envelope).value("code")));
}

// The reply, or nothing when it ends the session.
std::optional<RetrunVO> read(const Variant& variant, const QString& action, const std::optional<HttpResponse>& response,
                             const QStringList& results) {
    if (!response) return RetrunVO();
    if (response->status / 100 != 2) return unreadable(action, *response, "the status is no success");
    QJsonParseError error;
    const QJsonDocument document = readReply(response->body, &error);
    if (error.error != QJsonParseError::NoError) return unreadable(action, *response, error.errorString());
    const QJsonValue envelope = document.object().value("responseData");
    if (envelope.isObject() && endsSession(variant, results, envelope.toObject())) return std::nullopt;
    QJsonValue content = envelope;
    if (variant.readsUnderData) content = content.toObject().value("data");
    if (!content.isObject()) {
        const char* const record = variant.readsUnderData ? "responseData.data" : "responseData";
        return unreadable(action, *response, QString("it holds no %1 record").arg(record));
    }

    auto reply = InterfaceVO::diction2Bean<RetrunVO>(content.toObject());
    reply.obj.emplace();
    for (const QString& key : results)
        if (const QJsonValue result = reply.raw.value(key); variant.keeps(result)) reply.obj->insert(key, result);
    if (!reply.sessionId.isEmpty()) Util::set_session_id(reply.sessionId);
    if (variant.storesPublicKey && !reply.publicKey.isEmpty()) Util::set_public_key(reply.publicKey);
    return reply;
}

}  // namespace

void TransportAF::send(const Variant& variant, ServerClient& client, Call call, const QString& action,
                       const Dictionary& params, const QStringList& results, Completion finished) {
    const auto completion = std::make_shared<Completion>(std::move(finished));
    quint64 number = 0;
    if (call == Call::Read) {
        number = ++client.readsAsked_;
        if (const auto earlier = client.pendingReads_.find(action); earlier != client.pendingReads_.end())
            earlier->second.drop();
        // The request alone keeps its completion, which may keep the client.
        client.pendingReads_[action] = {number, [weak = std::weak_ptr(completion)] {
                                            if (const auto earlier = weak.lock()) *earlier = nullptr;
                                        }};
    } else if (client.writesInFlight_.contains(action)) {
        qCWarning(serverLog).noquote() << action << "is in flight already, and is not sent again";
        return;
    } else {
        client.writesInFlight_.insert(action);
    }
    devices().http->send({TransportAF::serverAddress("/mu/app/" + action), formOf(params), variant.timeout},
                         [=, client = Weak(&client)](const std::optional<HttpResponse>& response) {
                             const std::optional<RetrunVO> reply = read(variant, action, response, results);
                             if (!client) return;
                             if (call == Call::Write) {
                                 client->writesInFlight_.remove(action);
                             } else if (const auto pending = client->pendingReads_.find(action);
                                        pending != client->pendingReads_.end() && pending->second.number == number) {
                                 client->pendingReads_.erase(pending);
                             }
                             if (!reply) return client->sessionEnded();
                             if (*completion) return (*completion)(*reply);
                             qCDebug(serverLog).noquote()
                                 << "An answer to" << action << "that was asked again since is dropped";
                         });
}

void TransportAF::doPost(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                         const QStringList& results, Completion finished) {
    send(kMain, client, call, action, params, results, std::move(finished));
}

void TransportAF::doPostWithData(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                                 const QStringList& results, Completion finished) {
    send(kWithData, client, call, action, params, results, std::move(finished));
}

void TransportAF::doPostNOStandert(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                                   const QStringList& results, Completion finished) {
    send(kRaw, client, call, action, params, results, std::move(finished));
}

QUrl TransportAF::serverAddress(const QString& path) {
    QUrl address = kServerAddress().adjusted(QUrl::StripTrailingSlash);
    address.setPath((address.path() == u"/" ? "" : address.path()) + path);
    return address;
}

}  // namespace vantelo

#include "sandbox/server/AppServer.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <algorithm>

#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "sandbox/server/Action.h"
#include "sandbox/server/HelpPage.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/ElsewhereWork.h"

namespace vantelo::sandbox {
namespace {

constexpr QStringView kActionPath = u"/mu/app/";
constexpr int kRequestsKept = 32;

QByteArray bodyOf(const QJsonObject& data, QJsonObject envelope = {}) {
    for (const char* key : {"code", "msg"})
        if (!envelope.contains(key)) envelope[key] = data[key];
    envelope["data"] = data;
    return QJsonDocument(QJsonObject{{"responseData", envelope}}).toJson(QJsonDocument::Compact);
}

void layOver(QJsonObject& record, const QJsonObject& keys) {
    for (auto key = keys.begin(); key != keys.end(); ++key) record[key.key()] = key.value();
}

}  // namespace

void AppServer::handle(const QString& path, const QByteArray& form, const Respond& respond) {
    const ElsewhereWork serverWork;
    if (path == kHelpPath) {
        if (!scripted_[kHelpPath].isEmpty()) return respond(HttpResponse{200, scripted_[kHelpPath].takeFirst()});
        return respond(HttpResponse{200, flood ? flood->appliedToPage(kHelpPage) : QByteArray(kHelpPage)});
    }
    const QString action = path.mid(kActionPath.size());
    if (!path.startsWith(kActionPath) || !Action::named(action)) return respond(HttpResponse{404});

    Faults none;
    Faults& switches = faultyAction.isEmpty() || faultyAction == action ? faults : none;
    if (switches.silent) return;

    // In a form a plus sign is a space, which spoils Base64 that was not encoded.
    const QUrlQuery fields(QString::fromUtf8(form).replace('+', ' '));
    const QJsonObject params =
        QJsonDocument::fromJson(fields.queryItemValue("requestData", QUrl::FullyDecoded).toUtf8()).object();
    requests_[action].append(params);
    if (requests_[action].size() > kRequestsKept) requests_[action].removeFirst();

    // A scripted body is the test's own, and is sent as it stands.
    const bool isRefused = Faults::take(switches.refuse), isScripted = !isRefused && !scripted_[action].isEmpty();
    QByteArray body = isRefused    ? bodyOf(refusal("系统繁忙，请稍后再试"))
                      : isScripted ? scripted_[action].takeFirst()
                                   : answer(action, params, fields.queryItemValue("sessionId", QUrl::FullyDecoded));
    if (flood && !isScripted) body = flood->applied(body);
    // TCP lets no flipped bit through, so damage to a reply means that it is cut short; the switches are given no
    // bytes to damage, but carry the body, which each copy that they send shares.
    if (Faults::take(switches.damage)) body.truncate(body.size() / 2);
    const auto transmit = [respond, body](const Bytes&) { respond(HttpResponse{200, body}); };
    const auto dropLink = [respond] { respond(std::nullopt); };
    switches.send(*this, {}, ElsewhereWork::counted(transmit), ElsewhereWork::counted(dropLink));
    NotificationCenter::post(kDidChange);
}

QByteArray AppServer::answer(const QString& name, const QJsonObject& params, const QString& sessionId) {
    const Action& action = *Action::named(name);
    Call call{*this, params, sessionId, account(sessions.value(sessionId))};
    if (action.access == Action::Access::LoggedIn) {
        if (!sessions.contains(sessionId)) return bodyOf(refusal("会话已过期", "t"));
        if (!call.account) return bodyOf(refusal("未登录", "n"));
        for (const char* key : {"username", "userName"})
            if (params.contains(key) && params[key] != call.account->username) return bodyOf(refusal("用户不符", "n"));
    }
    QJsonObject data = action.handler(call);
    const auto [envelopeKeys, dataKeys] = overlays_.take(name);
    layOver(call.envelope, envelopeKeys);
    layOver(data, dataKeys);
    return bodyOf(data, call.envelope);
}

void AppServer::answerNext(const QString& action, const QJsonObject& data) {
    answerNextWithBody(action, bodyOf(data));
}

void AppServer::push(const QString& channelId, const QJsonObject& userInfo) {
    const ElsewhereWork serverWork;
    sendPush(channelId, flood ? flood->applied(userInfo) : userInfo);
}

Account* AppServer::account(const QString& username) {
    const auto found = std::ranges::find(accounts, username, &Account::username);
    return found == accounts.end() ? nullptr : &*found;
}

const Account* AppServer::holder(const QString& serial) const {
    for (const Account& account : accounts)
        if (std::ranges::find(account.merchants, serial, &Merchant::posSn) != account.merchants.end()) return &account;
    return nullptr;
}

std::int64_t AppServer::remainingToday(const Account& account) const {
    return std::max<std::int64_t>(0, account.dayLimitFen - ledger_.takenToday(account.username));
}

std::int64_t AppServer::available(const Card& card) const {
    const QString pan = toQString(card.pan);
    return card.balanceFen + paidIn.value(pan) - ledger_.takenFrom(pan);
}

QString AppServer::limitRefusal(const Account& account, std::int64_t amountFen) const {
    if (amountFen <= 0) return "交易金额无效";
    if (amountFen > account.maxAmountFen) return "超出单笔限额";
    if (amountFen > remainingToday(account)) return "超出当日限额";
    return {};
}

QString AppServer::sendCode(const QString& to, int digits) {
    const QString code = toQString(Random::digits(digits).value());
    smsOutbox.push_back({to, "【霁榕】验证码 " + code + "，请勿告诉他人。", code});
    return code;
}

QString AppServer::decipher(const QString& base64) {
    const auto cipher = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const Bytes clear = decryptCbc(asBytes("71946385"), viewOf(*cipher), "3a7c15e2940b6dc8"_hex);
    if (!cipher || clear.empty()) return {};
    const std::uint8_t padding = clear.back();
    if (padding < 1 || padding > 8 || !std::ranges::equal(ByteView(clear).last(padding), Bytes(padding, padding)))
        return {};
    return toQString(asText(ByteView(clear).first(clear.size() - padding)));
}

}  // namespace vantelo::sandbox

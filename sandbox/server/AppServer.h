#pragma once

#include <QJsonObject>
#include <QMap>
#include <any>
#include <map>
#include <typeindex>

#include "platform/core/NotificationCenter.h"
#include "platform/devices/Http.h"
#include "sandbox/cards/Card.h"
#include "sandbox/server/Account.h"
#include "sandbox/server/Flood.h"
#include "sandbox/server/Ledger.h"
#include "sandbox/wire/Faults.h"

namespace vantelo::sandbox {

struct Sms {
    QString to;
    QString text;
    // The code in it, if any.
    QString code;
};

// The acquirer's app server. Its actions are in the files *Actions.cpp.
class AppServer : public virtual Owner {
public:
    // Nothing drops the line. A lost request is never answered.
    using Respond = std::function<void(const std::optional<HttpResponse>&)>;

    static constexpr Notice<Account> kDidLogIn{"AppServer.didLogIn"};
    static constexpr Notice<> kDidChange{"AppServer.didChange"};

    void handle(const QString& path, const QByteArray& form, const Respond& respond);

    std::vector<Account> accounts = demoAccounts();
    // Null for an unknown user.
    Account* account(const QString& username);
    // The login whose merchant holds the reader; null for none.
    const Account* holder(const QString& serial) const;
    // The user name by session identifier; empty before the login.
    QMap<QString, QString> sessions;
    void expireSessions() { sessions.clear(); }

    Ledger& ledger() { return ledger_; }
    std::int64_t remainingToday(const Account& account) const;
    // What is left of a debit card's balance, or of a credit card's limit.
    std::int64_t available(const Card& card) const;
    // What the holders have paid into their cards since they were issued, by card number.
    QHash<QString, std::int64_t> paidIn;
    // Why the account may not take this amount now; null if it may.
    QString limitRefusal(const Account& account, std::int64_t amountFen) const;

    // What one family of actions keeps between requests.
    template <class State>
    State& state() {
        return std::any_cast<State&>(states_.try_emplace(typeid(State), State()).first->second);
    }

    std::vector<Sms> smsOutbox;
    // Sends a fresh code of that many digits, and returns it.
    QString sendCode(const QString& to, int digits);
    // Sends a push to the phone of that channel.
    std::function<void(const QString& channelId, const QJsonObject& userInfo)> sendPush;
    void push(const QString& channelId, const QJsonObject& userInfo);
    // The app server's own opening of a card number or PIN that the phone enciphered; null if it is not one.
    static QString decipher(const QString& base64);

    // Every reply but a scripted one, every page and every push, grown to the most that it may hold.
    std::optional<Flood> flood;

    // The switches act on `faultyAction`, or on any action while that is empty.
    Faults faults;
    QString faultyAction;
    // The next request of the action is not carried out, but gets this "data" record, or this body. The help page's
    // path takes a body too, in the place of the page.
    void answerNext(const QString& action, const QJsonObject& data);
    void answerNextWithBody(const QString& action, const QByteArray& body) { scripted_[action].append(body); }
    // The next request of the action is carried out, and these keys are laid over its reply's envelope and "data".
    void overlayNext(const QString& action, const QJsonObject& envelope, const QJsonObject& data = {}) {
        overlays_[action] = {envelope, data};
    }
    // The parameters of the latest requests of the action, oldest first.
    QList<QJsonObject> requests(const QString& action) const { return requests_.value(action); }

private:
    QByteArray answer(const QString& action, const QJsonObject& params, const QString& sessionId);

    Ledger ledger_;
    std::map<std::type_index, std::any> states_;
    QMap<QString, QList<QByteArray>> scripted_;
    QMap<QString, std::pair<QJsonObject, QJsonObject>> overlays_;
    QMap<QString, QList<QJsonObject>> requests_;
};

}  // namespace vantelo::sandbox

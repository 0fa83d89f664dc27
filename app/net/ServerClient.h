#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <map>

#include "platform/core/Owner.h"

namespace vantelo {

// What a request does to what the server holds, said where each request is made and not by its action: an action may
// be both, as the withdrawal's, which reads the state without an amount and draws with one.
enum class Call {
    // Asks what the server holds. A read that the same client asks again is dropped, quietly, with what its completion
    // holds (its progress view): only the latest read of an action is answered, whatever order the answers land in.
    // Asking for an SMS code counts as a read, since a second request only sends another code.
    Read,
    // Changes what the server holds: a payment, a binding, a deletion. It is sent once and never again while it is in
    // flight from the same client, and its answer is never dropped. Without an answer (none within the wait, one that
    // cannot be read, a closed connection) its outcome is not known: the screen says so, never that it failed and may
    // be tried again, and reads what the server holds before it offers the write again.
    Write,
};

// Whoever asks the app server. The server says that the login is no longer valid by the code "n" or "t" of the record
// that the request judges its outcome by, whatever the action and the way it was sent: the reply's "data" record for a
// request that reads under it or asks for it, its envelope for any other and in a reply without a "data" record. The
// client is then told so in place of the request's completion, also for a read asked again since.
class ServerClient : public virtual Owner {
public:
    virtual void sessionEnded() = 0;

private:
    friend class TransportAF;
    struct PendingRead {
        quint64 number;
        std::function<void()> drop;
    };
    // The latest read of each action while it waits, and the writes in flight.
    std::map<QString, PendingRead> pendingReads_;
    quint64 readsAsked_ = 0;
    QSet<QString> writesInFlight_;
};

}  // namespace vantelo

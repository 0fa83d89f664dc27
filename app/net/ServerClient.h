#pragma once

#include "platform/core/Owner.h"

namespace vantelo {

// Whoever asks the app server. The server says that the login is no longer valid by the code "n" or "t" of the record
// that the request judges its outcome by, whatever the action and the way it was sent: the reply's "data" record for a
// request that reads under it or asks for it, its envelope for any other and in a reply without a "data" record. The
// client is then told so in place of the request's completion.
class ServerClient : public virtual Owner {
public:
    virtual void sessionEnded() = 0;
};

}  // namespace vantelo

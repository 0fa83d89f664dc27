#pragma once

#include "platform/core/Owner.h"

namespace vantelo {

// Whoever asks the app server. The server says that the login is no longer valid by the code "n" or "t" of a reply's
// "data" record or, in a reply without one, of its envelope, whatever the action and the way it was sent; the client is
// then told so in place of the request's completion.
class ServerClient : public virtual Owner {
public:
    virtual void sessionEnded() = 0;
};

}  // namespace vantelo

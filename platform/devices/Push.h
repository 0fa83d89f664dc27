#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/core/Owner.h"

namespace vantelo {

class PushDelegate : public virtual Owner {
public:
    virtual void onChannelBound(const QString& channelId) = 0;
    virtual void onPush(const QJsonObject& userInfo) = 0;
};

// Push notifications. As it stands here it is that of a machine without them: the channel is never bound.
class Push {
public:
    virtual ~Push() = default;
    virtual void bindChannel(PushDelegate&) {}
};

}  // namespace vantelo

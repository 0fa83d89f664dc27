#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/core/Owner.h"

class QSocketNotifier;

namespace vantelo {

// The addresses of a host name, as the system's lookup finds them. That lookup blocks, and with a name server that
// never answers it may not end at all, so it runs on an OS thread of its own that nobody waits for. The answer comes
// as work of the main loop while this object lives; the thread holds nothing of it, and ends on its own whenever the
// system's lookup does.
class HostLookup : public Owner {
public:
    struct Answer {
        // Numeric addresses; none when the name was not found.
        QStringList addresses;
        // The system's reason when none was found.
        QString failure;
    };
    using Completion = std::function<void(const Answer&)>;

    HostLookup(const QString& host, Completion completion);
    ~HostLookup() override;

private:
    struct Mailbox;

    void take();

    std::shared_ptr<Mailbox> mailbox_;
    std::unique_ptr<QSocketNotifier> arrival_;
    Completion completion_;
};

}  // namespace vantelo

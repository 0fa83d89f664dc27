#include "platform/devices/qt/HostLookup.h"

#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/RunLoop.h"

namespace vantelo {

// What the thread hands over: the answer, and a descriptor that becomes readable once it is there. Whichever of the
// thread and the lookup lets go last closes it.
struct HostLookup::Mailbox {
    ~Mailbox() {
        if (arrival >= 0) close(arrival);
    }

    void deliver(Answer given) {
        {
            const std::lock_guard lock(mutex);
            answer = std::move(given);
        }
        const eventfd_t one = 1;
        eventfd_write(arrival, one);
    }

    int arrival = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex mutex;
    std::optional<Answer> answer;
};

namespace {

HostLookup::Answer lookUp(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failure = getaddrinfo(host.c_str(), nullptr, &hints, &found); failure != 0)
        return {.failure = QString::fromLocal8Bit(gai_strerror(failure))};
    HostLookup::Answer answer;
    for (const addrinfo* each = found; each; each = each->ai_next) {
        char text[NI_MAXHOST] = {};
        if (getnameinfo(each->ai_addr, each->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
        if (!answer.addresses.contains(text)) answer.addresses.append(text);
    }
    freeaddrinfo(found);
    if (answer.addresses.isEmpty()) answer.failure = "no address";
    return answer;
}

}  // namespace

HostLookup::HostLookup(const QString& host, Completion completion)
    : mailbox_(std::make_shared<Mailbox>()), completion_(std::move(completion)) {
    if (mailbox_->arrival < 0) {
        RunLoop::main().post(*this, [this] { completion_({.failure = "no descriptor for the lookup's answer"}); });
        return;
    }
    arrival_ = std::make_unique<QSocketNotifier>(mailbox_->arrival, QSocketNotifier::Read);
    // Handed on as work of the main loop, since the completion may end this lookup and its notifier with it.
    QObject::connect(arrival_.get(), &QSocketNotifier::activated, [this] {
        arrival_->setEnabled(false);
        RunLoop::main().post(*this, [this] { take(); });
    });
    try {
        std::thread([mailbox = mailbox_, name = host.toStdString()] { mailbox->deliver(lookUp(name)); }).detach();
    } catch (const std::system_error& error) {
        mailbox_->deliver({.failure = QString("no thread for the lookup: ") + error.what()});
    }
}

HostLookup::~HostLookup() {
    retire();
}

void HostLookup::take() {
    std::optional<Answer> answer;
    {
        const std::lock_guard lock(mailbox_->mutex);
        answer = std::move(mailbox_->answer);
    }
    if (!answer) return;
    // The completion may end this lookup.
    const Completion completion = std::move(completion_);
    completion(*answer);
}

}  // namespace vantelo

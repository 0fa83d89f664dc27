#pragma once

#include <memory>

#include "app/binding/ReaderFamily.h"
#include "platform/core/RunLoop.h"

namespace vantelo {

// One family's way of finding and connecting the merchant's reader, behind the connect screen.
class ReaderConnection : public virtual Owner {
public:
    // What the screen's one row shows of the reader. It has no row while the name is empty.
    struct Row {
        QString name;
        QString detail;
        bool isBusy = false;
    };

    struct Events {
        std::function<void(const Row&)> showRow;
        Work onConnected;
        Work onGivenUp;
    };

    static std::unique_ptr<ReaderConnection> make(const ReaderFamily& family, const QString& posSn, Events events);

    // As the screen comes into view and leaves it.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void tapRow() {}

protected:
    ReaderConnection(const ReaderFamily& family, const QString& posSn, Events events)
        : family_(family), posSn_(posSn), events_(std::move(events)) {}

    bool isMerchants(const QString& reportedName) const { return family_.matches(reportedName, posSn_); }
    void showReader(const QString& detail, bool isBusy) { events_.showRow({family_.cut(posSn_), detail, isBusy}); }

    const ReaderFamily& family_;
    const QString posSn_;
    const Events events_;
};

}  // namespace vantelo

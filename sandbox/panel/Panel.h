#pragma once

#include <map>

#include "platform/ui/Kit.h"
#include "sandbox/phone/World.h"

namespace vantelo::sandbox {

// What stands beside the phone: the demo logins, the customer's cards and the reader, the inbox and the fault switches.
class Panel : public QWidget, private Owner {
public:
    explicit Panel(World& world);

private:
    QWidget* makeLogins();
    QWidget* makeReader();
    QWidget* makeAcquirer();
    QWidget* makeWalletCustomer();
    QWidget* makeFaults();
    QWidget* makeAuditor();

    static QWidget* section(const QString& title, const ui::Items& items);
    static ui::Button* key(const QString& title, Work onTap);
    // A key that shows whether the state is on.
    ui::Button* toggle(const QString& title, std::function<bool()> isOn, std::function<void(bool)> set);
    QWidget* faultKeys(const QString& title, std::function<Faults&()> faults);

    ui::Button* readerKey(const QString& title, CardReader& reader);
    void chooseReader(CardReader* reader);
    void followPhone();
    // Something that follows the world's state.
    void watch(Work update);
    void refresh();

    World& world_;
    // Who logged in last.
    Account* account_ = nullptr;
    // The reader that the card keys act on.
    CardReader* reader_ = nullptr;
    struct Use {
        bool isConnected = false;
        bool isWaitingForCard = false;
    };
    std::map<const CardReader*, Use> uses_;
    std::vector<Work> watchers_;
    Timer poll_;
};

}  // namespace vantelo::sandbox

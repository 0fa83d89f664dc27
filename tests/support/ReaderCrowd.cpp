/*
 * Makes up reader names and passes each to the living centrals, which report it to their delegates
 * through their run loops while scanning. The crowd holds the centrals weakly; the caller of
 * openCentral() owns them.
 */
#include "tests/support/ReaderCrowd.h"

#include <algorithm>

namespace vantelo {

class ReaderCrowd::Central : public UnconnectedCentral, public virtual Owner {
public:
    Central(BluetoothCentralDelegate& delegate, RunLoop& loop) : delegate_(&delegate), loop_(loop) {
        loop_.post(*this, [this] {
            if (delegate_) delegate_->onStateChanged(BluetoothState::PoweredOn);
        });
    }

    void hear(const QString& name) {
        // Judged now, not when the loop runs the report: a stopScan() in between does not hold it
        // back.
        if (!isScanning_) return;
        loop_.post(*this, [this, name] {
            if (delegate_)
                delegate_->onDiscovered({.identifier = "crowd-" + name, .name = name}, {.localName = name}, -60);
        });
    }

    BluetoothState state() const override { return BluetoothState::PoweredOn; }
    void scan() override { isScanning_ = true; }
    void stopScan() override { isScanning_ = false; }

private:
    Weak<BluetoothCentralDelegate> delegate_;
    RunLoop& loop_;
    bool isScanning_ = false;
};

ReaderCrowd::ReaderCrowd(QString prefix, int length) : prefix_(std::move(prefix)), length_(length) {}

std::unique_ptr<BluetoothCentral> ReaderCrowd::openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) {
    auto central = std::make_unique<Central>(delegate, loop);
    std::erase_if(centrals_, [](const Weak<Central>& known) { return !known; });
    centrals_.emplace_back(central.get());
    return central;
}

void ReaderCrowd::hearNext() {
    // The number moves on even if no central scans, so a missed name does not come again.
    const QString name = nameOf(heard_++);
    for (const Weak<Central>& central : centrals_)
        if (central) central->hear(name);
}

QString ReaderCrowd::nameOf(int reader) const {
    // With prefix "AB" and length 6, reader 7 is "AB0007"; a number too long for the room is kept
    // whole.
    return prefix_ + QString::number(reader).rightJustified(length_ - prefix_.size(), u'0');
}

}  // namespace vantelo

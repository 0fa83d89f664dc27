#pragma once

#include <QString>
#include <vector>

#include "platform/devices/BluetoothCentral.h"

namespace vantelo {

// A crowd of readers of one family round the phone, or a radio that advertises such names: each is heard once, when
// the test says, by every central that scans, on its own loop. Nothing else is done in the place of the radio, so
// that what follows a name heard is the phone's work alone.
class ReaderCrowd : public Bluetooth, public virtual Owner {
public:
    // The names begin with the prefix and end in a running number, so many characters in all.
    explicit ReaderCrowd(QString prefix, int length);

    std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) override;

    // The next reader advertises.
    void hearNext();
    int heard() const { return heard_; }
    QString nameOf(int reader) const;

private:
    class Central;

    QString prefix_;
    int length_;
    int heard_ = 0;
    std::vector<Weak<Central>> centrals_;
};

}  // namespace vantelo

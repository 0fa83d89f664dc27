#pragma once

#include "app/binding/BindReaderViewController.h"
#include "app/binding/ReaderFamily.h"
#include "app/binding/ShareOrvek.h"
#include "readers/aldun/DeviceSearchListener.h"

namespace vantelo {

// Lists the Bluetooth readers of one family that are in reach, and binds the one that the merchant taps.
class BindLanyaViewController : public BindReaderViewController,
                                private ShareOrvekDelegate,
                                private aldun::DeviceSearchListener {
public:
    // The library's or Aldun's.
    const ReaderFamily* family = &ReaderFamily::of(ReaderFamily::Library);

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void scanAldun();
    void discoverBLeDevice(const QMap<QString, QString>& device) override;
    void onFoundDevice(const sdk::FoundDevice& device, const sdk::FoundDevices&) override;
    void list(const QString& name);
    // What a reader's row shows, once the city is known.
    QString serialOf(const QString& name) const;
    void showReaders();
    void tapRow(const QString& serial);

    // As the readers reported them.
    QStringList names_;
    ui::Box* table_ = nullptr;
};

}  // namespace vantelo

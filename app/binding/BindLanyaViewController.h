#pragma once

#include <QSet>

#include "app/binding/BindReaderViewController.h"
#include "app/binding/ReaderFamily.h"
#include "app/binding/ShareOrvek.h"
#include "platform/ui/TableView.h"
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
    QWidget* makeRow(int row) const;
    void tapRow(const QString& serial);

    // As the readers reported them, and the same for looking one up.
    ui::TableData<QStringList> names_;
    QSet<QString> listed_;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo

#pragma once

#include "app/binding/BindReaderViewController.h"
#include "readers/zezov/DezErezoControllerDelegate.h"

namespace vantelo {

// Binds the ZEZOV reader in the audio jack, as soon as the phone's city and the reader's serial are known.
class BindZEZovViewController : public BindReaderViewController, private zezov::DezErezoControllerDelegate {
private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void startReader();
    void onDevicePlugged() override;
    void onDeviceUnplugged() override;
    void onReturnDeviceInfo(const QVariantMap& deviceInfo) override;
    void onError(zezov::ErrorType type, const QString&) override;
    void loadData(const QString& virSn);

    std::shared_ptr<ui::ProgressView> serialProgress_;
    // Every outcome of the request closes the screen, so it is sent once.
    bool isRequestSent_ = false;
};

}  // namespace vantelo

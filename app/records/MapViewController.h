#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class MapView;
}

// Shows where the payment of a sales slip was made.
class MapViewController : public BaseViewController {
public:
    // Decimal degrees; what is no number counts as 0.
    QString latitude;
    QString longitude;

private:
    void viewDidLoad() override;
    void viewDidAppear() override;

    ui::MapView* mapView_ = nullptr;
};

}  // namespace vantelo

#pragma once

#include "app/binding/ReaderReadiness.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// The first step of a certification: finds the merchant's reader and leads to reading the card, by way of binding or
// connecting the reader where that is needed.
class CertificationReadVC : public ViewController {
private:
    void viewDidLoad() override;
    void viewWillDisappear() override;

    void readCardBtnClick();
    void useFirstReader(const QList<MerchantList>& merchants);
    void openCardRead(const QString& posSn);
    void openConnect(const QString& posSn);

    ReaderReadiness readiness_{*this};
};

}  // namespace vantelo

#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// What the Bluetooth and the audio binding share: finding the phone's city, the request, and the way back.
class BindReaderViewController : public BaseViewController {
protected:
    static constexpr Duration kOutcomeTime = 1s;

    void viewWillDisappear() override;

    // Keeps trying while the screen is in view.
    void findCity(const Work& onFound);
    bool knowsCity() const { return !cityName_.isEmpty(); }

    // Sends the serial "sn"; once it is bound, the home screen is told of "posSn". A reply without a record counts
    // as a refusal without a message. After a failure the merchant's readers are read again: one that the server
    // holds for the merchant is bound, whatever the failure said, and only without one does the failure stand.
    void bind(const QString& sn, const QString& posSn, std::function<void(const QString& msg)> onRefusal,
              Work onNetworkFailure);
    void flashAndPop(const QString& text);
    // To the screen from which the model choice was opened.
    void popToOpener();

private:
    // The reader serial of the login's merchant, if it has one.
    static QString heldReader(const QList<MerchantList>& merchants);
    void bound(const QString& text, const QString& posSn);

    QString cityName_;
    Owner locating_;
};

}  // namespace vantelo

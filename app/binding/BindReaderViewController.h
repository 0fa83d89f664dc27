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
    // as a refusal without a message.
    void bind(const QString& sn, const QString& posSn, std::function<void(const QString& msg)> onRefusal,
              Work onNetworkFailure);
    void flashAndPop(const QString& text);
    // To the screen from which the model choice was opened.
    void popToOpener();

private:
    QString cityName_;
    Owner locating_;
};

}  // namespace vantelo

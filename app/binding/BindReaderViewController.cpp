#include "app/binding/BindReaderViewController.h"

#include "app/binding/BindPosViewController.h"
#include "app/shell/Notices.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Geocoder.h"

namespace vantelo {
namespace {

constexpr Duration kLocatingPause = 1s;

}  // namespace

void BindReaderViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    locating_.renew();
}

void BindReaderViewController::findCity(const Work& onFound) {
    const auto takeAddress = [=, this](const std::optional<Address>& address) {
        if (address && !address->city.isEmpty()) {
            cityName_ = address->city;
            onFound();
        } else {
            RunLoop::main().after(locating_, kLocatingPause, [=, this] { findCity(onFound); });
        }
    };
    devices().location->locate(locating_, [=, this](const std::optional<Coordinate>& position) {
        position ? devices().geocoder->reverseGeocode(locating_, *position, takeAddress) : takeAddress({});
    });
}

void BindReaderViewController::bind(const QString& sn, const QString& posSn,
                                    std::function<void(const QString&)> onRefusal, Work onNetworkFailure) {
    const auto finish = [this, posSn] {
        NotificationCenter::post(notices::kAddDevices, {.posSn = posSn, .customerNo = Util::get_customerNo()});
        popToOpener();
    };
    const auto judge = [=, this, progress = showProgress("正在绑定")](const RetrunVO& reply) {
        progress->hide();
        if (!reply.obj) return onNetworkFailure();
        const RetrunVO data = reply.record<RetrunVO>().value_or(RetrunVO());
        if (isSessionOver(data.code)) return failPush();
        if (!isSuccess(data.code)) return onRefusal(data.msg);
        ui::ProgressView::flash("绑定成功", kOutcomeTime);
        after(kOutcomeTime, finish);
    };
    TransportAF::doPost(*this, "AddCustomerBindDevice.action",
                        {{"city", cityName_}, {"username", Util::get_username()}, {"sn", sn}}, {"data"}, judge);
}

void BindReaderViewController::flashAndPop(const QString& text) {
    ui::ProgressView::flash(text, kOutcomeTime);
    after(kOutcomeTime, [this] { pop(); });
}

void BindReaderViewController::popToOpener() {
    if (auto* modelChoice = find<BindPosViewController>()) modelChoice->pop();
}

}  // namespace vantelo

#include "app/binding/BindReaderViewController.h"

#include "app/binding/BindPosViewController.h"
#include "app/shell/Notices.h"
#include "app/shell/PlaceSearch.h"

namespace vantelo {

void BindReaderViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    locating_.renew();
}

void BindReaderViewController::findCity(const Work& onFound) {
    searchForPlace(locating_, [=, this](const Address& address) {
        cityName_ = address.city;
        onFound();
        return true;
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
        if (!isSuccess(data.code)) return onRefusal(data.msg);
        ui::ProgressView::flash("绑定成功", kOutcomeTime);
        after(kOutcomeTime, finish);
    };
    TransportAF::doPost(*this, Call::Write, "AddCustomerBindDevice.action",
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

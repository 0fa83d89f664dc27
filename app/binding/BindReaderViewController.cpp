#include "app/binding/BindReaderViewController.h"

#include "app/binding/BindPosViewController.h"
#include "app/binding/ReaderFamily.h"
#include "app/shell/Notices.h"
#include "app/shell/PlaceSearch.h"
#include "platform/ui/Sentence.h"

namespace vantelo {

namespace {

constexpr char kBinding[] = "正在绑定";

}  // namespace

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
    const auto judge = [=, this, progress = showProgress(kBinding)](const RetrunVO& reply) {
        progress->hide();
        const RetrunVO data = reply.record<RetrunVO>().value_or(RetrunVO());
        if (reply.obj && isSuccess(data.code)) return bound("绑定成功", posSn);
        // The reader may have been bound though the answer was lost, and a refusal does not say which reader the
        // merchant holds: what the server holds for the merchant does.
        const Work failed = reply.obj ? Work([=] { onRefusal(data.msg); }) : onNetworkFailure;
        requestMerchants({
            .progress = kBinding,
            .onSuccess =
                [=, this](const RetrunVO& list) {
                    const QString held = heldReader(merchantsOf(list));
                    if (held.isEmpty()) return failed();
                    held == sn ? bound("绑定成功", posSn) : bound(ui::sentence("已绑定刷卡器 %1", held), held);
                },
            .onRefusal = [=](const RetrunVO&) { failed(); },
            .onNetworkFailure = failed,
        });
    };
    TransportAF::doPost(*this, Call::Write, "AddCustomerBindDevice.action",
                        {{"city", cityName_}, {"username", Util::get_username()}, {"sn", sn}}, {"data"}, judge);
}

QString BindReaderViewController::heldReader(const QList<MerchantList>& merchants) {
    const auto held = std::ranges::find_if(merchants, [customerNo = Util::get_customerNo()](const MerchantList& row) {
        return row.customerNo == customerNo && ReaderFamily::of(row.posSn);
    });
    return held == merchants.end() ? QString() : held->posSn;
}

void BindReaderViewController::bound(const QString& text, const QString& posSn) {
    ui::ProgressView::flash(text, kOutcomeTime);
    after(kOutcomeTime, [this, posSn] {
        NotificationCenter::post(notices::kAddDevices, {.posSn = posSn, .customerNo = Util::get_customerNo()});
        popToOpener();
    });
}

void BindReaderViewController::flashAndPop(const QString& text) {
    ui::ProgressView::flash(text, kOutcomeTime);
    after(kOutcomeTime, [this] { pop(); });
}

void BindReaderViewController::popToOpener() {
    if (auto* modelChoice = find<BindPosViewController>()) modelChoice->pop();
}

}  // namespace vantelo

#pragma once

#include "app/payment/CardRead.h"
#include "readers/aldun/AldunCommunicationManagerBase.h"

namespace vantelo {

// A read on an Aldun reader, which is first given the working key. The PIN is typed afterwards, on the phone.
class AldunCardRead final : public CardRead, private aldun::CommunicationCallBack {
public:
    AldunCardRead(ui::Screen& screen, Request request) : CardRead(screen, std::move(request)) {}

    void abandon() override;

private:
    void attach() override;
    void detach() override;
    void leaveForLackOfReader();

    // These come on the driver's loops.
    void dataArrive(const aldun::RetData* record, int status) override;
    void EmvOperationWaitiing() override;
    void onTimeout() override {
        onMain([this] { aldunCheckCard(); });
    }
    void onError(int, const QString&) override;

    void onDecodeCompleted(const aldun::DecodedCard& card) override;

    void giveUp() override;
    void aldunCheckCard();
    void isLinkAldunDevice();
    void onFailingStatus(int status);
    void onMain(Work work) { RunLoop::main().post(*this, std::move(work)); }

    aldun::AldunCommunicationManagerBase* reader_ = nullptr;
};

}  // namespace vantelo

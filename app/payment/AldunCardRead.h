#pragma once

#include "app/payment/CardRead.h"
#include "readers/aldun/AldunCommunicationManagerBase.h"

namespace vantelo {

// A read on an Aldun reader, which is first given the working key. The PIN is typed afterwards, on the phone.
class AldunCardRead final : public CardRead, private aldun::CommunicationCallBack {
public:
    AldunCardRead(ui::Screen& screen, Request request);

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

    // The exit command calls off the reader's read, and a new one follows once the merchant has been told.
    void cancel() override { reader_->Request_Exit(); }
    void afterCancel() override { aldunCheckCard(); }
    void aldunCheckCard();
    void isLinkAldunDevice();
    void onFailingStatus(int status, bool isKeyLoad);
    void onMain(Work work) { RunLoop::main().post(*this, std::move(work)); }

    aldun::AldunCommunicationManagerBase* reader_ = nullptr;
    // A read has been refused since the reader last took one.
    bool hasRefusedRead_ = false;
};

}  // namespace vantelo

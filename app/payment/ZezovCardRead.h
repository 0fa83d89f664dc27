#pragma once

#include "app/payment/CardRead.h"
#include "platform/ui/Alert.h"
#include "readers/zezov/DezErezoController.h"

namespace vantelo {

// A read on a ZEZOV reader. A chip's dialogue runs up to its request to go online, which is never answered; the
// cardholder's PIN is typed afterwards, on the phone.
class ZezovCardRead final : public CardRead, private zezov::DezErezoControllerDelegate {
public:
    ZezovCardRead(ui::Screen& screen, Request request);

private:
    void attach() override;
    void detach() override;

    void onDevicePlugged() override;
    void onDeviceUnplugged() override;
    void onError(zezov::ErrorType, const QString&) override;
    void onReturnDeviceInfo(const QVariantMap& deviceInfo) override;
    void onWaitingForCard() override { heard(); }
    void onReturnCheckCardResult(zezov::CheckCardResult result, const QVariantMap& cardDataDict) override;

    void onLinkRefused();
    void reopenLink();
    static bool isInBackground();
    void checkCard();
    void cancel() override { reader_.cancelCheckCard(); }
    void afterCancel() override { checkCard(); }
    void onReturnCancelCheckCardResult(bool isCancelled) override;
    void failAndCheckCard();
    void alertAndCheckCard(const QString& title, const QString& message);
    void takeSwipe(const QVariantMap& cardDataDict);

    // The chip's dialogue, in its order.
    void onReturnEmvCardNumber(const QString& cardNumber) override;
    void onReturnEmvCardDataResult(const QString&) override {
        askForChip([this] { reader_.getKsn(); });
    }
    void onReturnKsn(const QVariantMap&) override;
    void onRequestTerminalTime() override;
    void onRequestSetAmount() override;
    void onRequestPinEntry() override;
    void onRequestFinalConfirm() override;
    void onRequestOnlineProcess(const QString& tlv) override;
    void onReturnTransactionResult(int, const QVariantMap&) override;
    // Each step of the chip's dialogue is given its time.
    void askForChip(const Work& ask);

    zezov::DezErezoController& reader_ = zezov::DezErezoController::sharedController();
    QPointer<ui::Alert> zezovAlert_;
    // Since the link was last opened again, the reader has not been heard.
    bool hasReopenedLink_ = false;
    bool isAwaitingFront_ = false;
    Timer frontCheck_;
};

}  // namespace vantelo

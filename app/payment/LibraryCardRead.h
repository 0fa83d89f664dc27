#pragma once

#include "app/binding/ShareOrvek.h"
#include "app/payment/CardRead.h"

namespace vantelo {

// A read on a library reader, which takes the PIN on its own keypad and gives every card field as a package.
class LibraryCardRead final : public CardRead, private ShareOrvekDelegate {
public:
    LibraryCardRead(ui::Screen& screen, Request request);

    void abandon() override;

private:
    void attach() override;
    void detach() override { stripe_.reset(); }
    void cancel() override;
    void afterCancel() override { request_.onCancelled(); }
    void onResponse(int type, const QString& data, int code) override;
    void onDeviceDisconnected() override;

    void send(int type, const QString& params = {});
    void waitForCard();
    void onFirmwareInfo(const QJsonObject& reply);
    void onCardPresented(const QJsonObject& reply);
    void onReadFailed(const QString& status);
    void onPin(const QJsonObject& reply);
    void onChipData(const QJsonObject& reply);
    void takeWithPin(CardData card, const QJsonObject& reply);

    sdk::Orvek* orvek_ = nullptr;
    // The message type of the one reply that is waited for. Any other is late, and is ignored.
    int awaited_ = sdk::MSG_TYPE_NONE;
    bool hasKeyboard_ = false;
    // A swiped card whose PIN is being typed.
    std::optional<CardData> stripe_;
    // The cancel that follows a failure once it has been shown.
    Timer nextStep_;
};

}  // namespace vantelo

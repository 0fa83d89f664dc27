#pragma once

#include "app/net/Records.h"
#include "app/net/TransportAF.h"
#include "app/net/Util.h"
#include "app/shell/CustomAlertView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Screen.h"

namespace vantelo {

// What a screen does with the outcome of a request. Exactly one handler runs, after the progress view has gone, unless
// the server ends the session, which the screen's sessionEnded() answers.
template <class Record>
struct Handlers {
    // When set, a progress view with this text, which may be empty, blocks the window until the reply.
    std::optional<QString> progress;
    std::function<void(const Record&)> onSuccess;
    // Unless set, the record's message goes to the shared alert.
    std::function<void(const Record&)> onRefusal;
    // No reply, or one without the record. Unless set, the shared alert shows "当前网络异常，请稍后重试！".
    Work onNetworkFailure;
};

// The base of all the application's screens: how they ask the app server and judge its replies.
class ViewController : public ui::Screen, public ServerClient {
public:
    // The login is no longer valid.
    virtual void failPush() { popToRoot(); }
    // Nothing that this screen waits for will come: the progress goes, and the login is no longer valid.
    void sessionEnded() override {
        hideProgress();
        failPush();
    }
    void popToHome();

    // Sends an action whose outcome is the code of the record under "data".
    template <class Record>
    void request(const QString& action, const Dictionary& params, Handlers<Record> handlers) {
        TransportAF::doPost(
            *this, action, params, {"data"},
            judging<Record>(std::move(handlers), [](const RetrunVO& reply) { return reply.record<Record>(); }));
    }

    // Parameters that could not be made, as a card number that cannot be enciphered, send nothing; what made them has
    // told the merchant why.
    template <class Record>
    void request(const QString& action, const std::optional<Dictionary>& params, Handlers<Record> handlers) {
        if (params) request(action, *params, std::move(handlers));
    }

    // As request(), for the actions that delete a card, whose refusals have their message in the envelope.
    void requestDeletion(const QString& action, const Dictionary& params, Handlers<UserVO> handlers);

    // A completion for any sending variant whose outcome is the envelope's code.
    TransportAF::Completion judgingEnvelope(Handlers<RetrunVO> handlers);

    // Sends `GetMerchantsNew.action`; merchantsOf() reads the reply.
    void requestMerchants(Handlers<RetrunVO> handlers);
    static QList<MerchantList> merchantsOf(const RetrunVO& reply) {
        return reply.records<MerchantList>("merchantList");
    }
    // "username" and "customerNo" of the login, which many actions take.
    static Dictionary loginParams() {
        return {{"username", Util::get_username()}, {"customerNo", Util::get_customerNo()}};
    }

    // The shared alert, but only while this screen is in view.
    void alertIfInView(const QString& message) const;

    // Handlers that show a fixed text: in the shared alert, or for a moment in the place of the progress view.
    static auto alerting(const QString& text) {
        return [text](const auto&...) { CustomAlertView::showMsg(text); };
    }
    static auto flashing(const QString& text, Duration delay) {
        return [=](const auto&...) { ui::ProgressView::flash(text, delay); };
    }
    // The same for the record's own message.
    static auto flashingMessage(Duration delay) {
        return [=](const auto& record) { ui::ProgressView::flash(record.msg, delay); };
    }

    // For a payment without an answer. The card may have been charged, so the merchant must not be told to try again.
    static ui::AlertContent unknownOutcome() { return {"提示", "网络连接超时,请在账单中查询此笔交易是否成功"}; }

private:
    template <class Record>
    TransportAF::Completion judging(Handlers<Record> handlers, std::optional<Record> (*recordOf)(const RetrunVO&)) {
        const auto progress = handlers.progress ? showProgress(*handlers.progress) : nullptr;
        return [=](const RetrunVO& reply) {
            if (progress) progress->hide();
            const std::optional<Record> record = recordOf(reply);
            if (!record) {
                handlers.onNetworkFailure ? handlers.onNetworkFailure()
                                          : CustomAlertView::showMsg("当前网络异常，请稍后重试！");
            } else if (!isSuccess(record->code)) {
                handlers.onRefusal ? handlers.onRefusal(*record) : CustomAlertView::showMsg(record->msg);
            } else if (handlers.onSuccess) {
                handlers.onSuccess(*record);
            }
        };
    }
};

}  // namespace vantelo

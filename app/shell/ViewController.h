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
    // No reply to a read, or one without the record. Unless set, the shared alert shows "当前网络异常，请稍后重试！".
    Work onNetworkFailure;
    // In its place for a write, whose outcome is then not known: the screen tells so and reads what the server holds
    // before it offers the write again (unknownOutcomeThen). Unless set, the shared alert shows kUnknownOutcome.
    Work onUnknownOutcome;
};

// The base of all the application's screens: how they ask the app server and judge its replies. Each request says
// whether it reads or writes (Call): of two reads of one action only the latest answer is shown, and a write is sent
// once, its lost answer told as an outcome not known, after which the screen shows what the server holds.
class ViewController : public ui::Screen, public ServerClient {
public:
    // What a write without an answer tells, unless its screen has words of its own.
    static constexpr char kUnknownOutcome[] = "网络连接超时,请查看是否已办理成功";
    // For a deletion without an answer, while the list is read again.
    static constexpr char kDeletionUnknown[] = "网络连接超时,请以刷新后的列表确认是否已删除";
    // For a change of the account without an answer, on the way back to the account page, which reads it again.
    static constexpr char kAccountChangeUnknown[] = "网络连接超时,请在账户信息中查看是否已办理成功";
    // For a certification without an answer, while the card's certification is read.
    static constexpr char kCertificationUnknown[] = "网络连接超时,正在查询该卡是否已实名认证";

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
    void request(Call call, const QString& action, const Dictionary& params, Handlers<Record> handlers) {
        TransportAF::doPost(
            *this, call, action, params, {"data"},
            judging<Record>(call, std::move(handlers), [](const RetrunVO& reply) { return reply.record<Record>(); }));
    }

    // Parameters that could not be made, as a card number that cannot be enciphered, send nothing; what made them has
    // told the merchant why.
    template <class Record>
    void request(Call call, const QString& action, const std::optional<Dictionary>& params, Handlers<Record> handlers) {
        if (params) request(call, action, *params, std::move(handlers));
    }

    // A write, for the actions that delete a card, whose refusals have their message in the envelope. Unless the card
    // is deleted, `reread` reads the list again: a refusal does not say whether the card is still listed.
    void requestDeletion(const QString& action, const Dictionary& params, std::function<void(const UserVO&)> onDeleted,
                         const Work& reread);

    // A completion for any sending variant whose outcome is the envelope's code.
    TransportAF::Completion judgingEnvelope(Call call, Handlers<RetrunVO> handlers);

    // Reads `GetMerchantsNew.action`; merchantsOf() reads the reply.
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

    // For any other write without an answer: the text in an alert, whose 确定 reads what the server now holds, so that
    // the read's outcome is told after it and the write is offered again only as the server's state allows.
    Work unknownOutcomeThen(const QString& text, Work reread) {
        return [=, this] { ui::Alert::show({"提示", text}, *this, [reread](int) { reread(); }); };
    }

private:
    template <class Record>
    TransportAF::Completion judging(Call call, Handlers<Record> handlers,
                                    std::optional<Record> (*recordOf)(const RetrunVO&)) {
        const auto progress = handlers.progress ? showProgress(*handlers.progress) : nullptr;
        return [=](const RetrunVO& reply) {
            if (progress) progress->hide();
            const std::optional<Record> record = recordOf(reply);
            if (!record && call == Call::Write) {
                handlers.onUnknownOutcome ? handlers.onUnknownOutcome() : CustomAlertView::showMsg(kUnknownOutcome);
            } else if (!record) {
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

/*
 * Builds the shared requests on judging(), handing it a function that finds the record in a reply;
 * a reply in which it finds none counts as no answer. The envelope itself can be that record, or
 * the one under "data", and the deletion joins the two.
 */
#include "app/shell/ViewController.h"

#include "app/shell/mainViewController.h"

namespace vantelo {

void ViewController::popToHome() {
    popTo<mainViewController>();
}

// A reply without obj yields no record, so a write is told as an outcome not known and a read as a
// network failure.
TransportAF::Completion ViewController::judgingEnvelope(Call call, Handlers<RetrunVO> handlers) {
    return judging<RetrunVO>(call, std::move(handlers),
                             [](const RetrunVO& reply) { return reply.obj ? std::optional(reply) : std::nullopt; });
}

void ViewController::requestDeletion(const QString& action, const Dictionary& params,
                                     std::function<void(const UserVO&)> onDeleted, const Work& reread) {
    // An empty progress text still shows the progress view; only an unset one leaves it out.
    Handlers<UserVO> handlers{.progress = "",
                              .onSuccess = std::move(onDeleted),
                              .onRefusal =
                                  [=](const UserVO& refusal) {
                                      // Setting onRefusal replaces the default alert, so the
                                      // message has to be shown here before the list is read
                                      // again.
                                      CustomAlertView::showMsg(refusal.msg);
                                      reread();
                                  },
                              .onUnknownOutcome = unknownOutcomeThen(kDeletionUnknown, reread)};
    TransportAF::doPost(*this, Call::Write, action, params, {"data"},
                        judging<UserVO>(Call::Write, std::move(handlers), [](const RetrunVO& reply) {
                            // The code comes from the record and the words from the envelope;
                            // without the copy, the handlers would get whatever message the record
                            // itself has. judging() takes a plain function pointer, so this lambda
                            // cannot capture anything.
                            std::optional<UserVO> record = reply.record<UserVO>();
                            if (record) record->msg = reply.msg;
                            return record;
                        }));
}

// The envelope is passed on whole, so that onSuccess can give it to merchantsOf().
void ViewController::requestMerchants(Handlers<RetrunVO> handlers) {
    TransportAF::doPostWithData(*this, Call::Read, "GetMerchantsNew.action", loginParams(), {"merchantList"},
                                judgingEnvelope(Call::Read, std::move(handlers)));
}

// For an answer that may come after the merchant has moved on: the message is then dropped, not
// kept until the screen returns.
void ViewController::alertIfInView(const QString& message) const {
    if (isInView()) CustomAlertView::showMsg(message);
}

}  // namespace vantelo

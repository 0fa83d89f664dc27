#include "app/shell/ViewController.h"

#include "app/shell/mainViewController.h"

namespace vantelo {

void ViewController::popToHome() {
    popTo<mainViewController>();
}

TransportAF::Completion ViewController::judgingEnvelope(Handlers<RetrunVO> handlers) {
    return judging<RetrunVO>(std::move(handlers),
                             [](const RetrunVO& reply) { return reply.obj ? std::optional(reply) : std::nullopt; });
}

void ViewController::requestMerchants(Handlers<RetrunVO> handlers) {
    TransportAF::doPostWithData(*this, "GetMerchantsNew.action", loginParams(), {"merchantList"},
                                judgingEnvelope(std::move(handlers)));
}

void ViewController::alertIfInView(const QString& message) const {
    if (isInView()) CustomAlertView::showMsg(message);
}

}  // namespace vantelo

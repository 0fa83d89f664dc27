/*
 * Asks for a referral code in an alert and, as a separate step, has the server check it.
 */
#include "app/quickpay/ReferralCode.h"

#include "app/shell/TextTools.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"

namespace vantelo::referral {

void askForCode(const Owner& owner, std::function<void(const QString& code)> onEntered, Work onCancel) {
    auto* field = new ui::TextField("推荐码");
    // Button 1 is the second title, the confirming one. The code is passed on whatever its length.
    ui::Alert::show({"十位推荐码", "请填写渠道商提供的十位推荐码", {"取消", "确定"}, field}, owner, [=](int button) {
        // Only typed into, so it holds a text.
        if (button == 1) return onEntered(orEmpty(field->text().value()));
        if (onCancel) onCancel();
    });
}

void verify(ViewController& screen, const QString& code, Handlers<OrdersVODetail> handlers) {
    // Replaces any progress text that the caller has set.
    handlers.progress = "";
    screen.request(Call::Read, "VerifyEposCode.action", {{"branchId", "1"}, {"agentNo", code}}, std::move(handlers));
}

}  // namespace vantelo::referral

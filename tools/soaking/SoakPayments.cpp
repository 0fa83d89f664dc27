/*
 * Turns a plan into the ordered closures that carry out one payment. Building the list taps
 * nothing: a step acts only when it is run, so a fault can strike between any two. The steps
 * depend on each other's screens and must run in order. The way picks the script, and the amount's
 * parity picks the card.
 */
#include <QAbstractButton>

#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "sandbox/server/WalletCustomer.h"
#include "tests/support/Cashier.h"
#include "tools/soaking/Soak.h"

namespace vantelo::soak {
namespace {

using namespace sandbox;

constexpr char kMobile[] = "13900000011";

// Two clicks before the screen can react to the first, as an impatient finger gives them.
void tapTwice(ui::Window& window, const QString& name) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() &&
            (button->text() == name || button->accessibleName() == name)) {
            // No events are processed here between the clicks, though slots connected directly run
            // within each. A button that the first click disables ignores the second.
            button->click();
            button->click();
            return;
        }
    throw Phone::Stuck("No button " + name.toStdString() + " to tap twice");
}

}  // namespace

// The steps as the merchant and the customer take them, the one that charges last.
std::vector<Soak::Step> Soak::steps(const Plan& plan) {
    const QString amount = yuanText(plan.fen);
    // With a card at the reader, 1235 fen takes a debit card and 1234 a credit card; in quick
    // payment, odd takes creditChip and even creditStripe.
    const bool isOdd = plan.fen % 2 != 0;
    // Copies the double-tap flag rather than referring to the plan, because the steps that hold
    // this closure outlive the call.
    const auto submit = [this, isTwice = plan.fault == Fault::DoubleTap](const QString& name) {
        isTwice ? tapTwice(application_.window(), name) : void(phone().tap(name));
    };
    switch (plan.way) {
        case Way::Stripe:
        case Way::Chip: {
            const Card& card = plan.way == Way::Chip ? (isOdd ? cards::debitChip : cards::creditChip)
                                                     : (isOdd ? cards::debitStripe : cards::creditStripe);
            // Shared by all six steps, so the cashier lives as long as any of them and keeps its
            // state from one to the next.
            const auto cashier = std::make_shared<Cashier>(phone(), reader(plan));
            return {
                [=] { cashier->enterAmount(amount); },
                [=] { cashier->reachReader(); },
                [=, &card] { cashier->present(card); },
                [=, &card] { cashier->enterPin(card.pin); },
                [=] { cashier->sign(); },
                [=] { submit("提交"); },
            };
        }
        case Way::Quick: {
            const Card& card = isOdd ? cards::creditChip : cards::creditStripe;
            return {
                [=, this] { phone().tap("快捷支付").wait(1s).keys(amount).tap("确定"); },
                [this] { phone().tap("添加新卡支付"); },
                [=, this, &card] {
                    phone()
                        .type("银行卡号", card.pan.c_str())
                        .type("卡片有效期", "1249")
                        .type("卡片CVV", card.cvv.c_str())
                        .type("手机号码", kMobile);
                },
                [=, this] { phone().tap("支付 ￥" + amount); },
                [=, this] {
                    // The code is read only after the wait has returned, since a call's object
                    // expression is evaluated before its arguments. Read when the list is built,
                    // the outbox could still lack this payment's message.
                    phone().waitFor("请输入短信验证码").type("请输入短信验证码", world_.server.smsOutbox.back().code);
                    submit("确定");
                },
            };
        }
        case Way::WeChat:
            return {
                [=, this] { phone().tap("扫码支付").tap("微信支付").wait(1s).keys(amount); },
                [=] { submit("确定"); },
                [this] {
                    // The customer pays through the server's state, not the phone, so the code
                    // must be on screen first. A double tap therefore falls on the step before,
                    // not on this one.
                    phone().waitForScreen<TwoDimensionalCodeVC>();
                    phone().wait(1s);
                    world_.server.state<WalletCustomer>().pay(world_.server);
                },
            };
    }
    return {};
}

}  // namespace vantelo::soak

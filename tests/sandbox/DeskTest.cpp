/*
 * Drives the desk, where a panel for choosing readers, cards and review verdicts stands beside the
 * phone that runs the app. The tests act on one of the two and wait for the outcome on either,
 * while the sandbox server and the readers carry the effects between them. Waiting for a text or
 * screen before the next step keeps the steps in order.
 */
#include "app/payment/BCardSignViewController.h"
#include "app/records/PayDetailVC.h"
#include "tests/support/Cashier.h"
#include "tests/support/DeskJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

using Desk = DeskJourney;

TEST_F(Desk, PanelTurnsToTheReaderThatThePhoneConnectsOrAsksForACard) {
    panel.tap(serials::kNewLibrary).tap(serials::kNewAldun).waitFor("AC00000005    待机");
    // The panel switched the library's first reader on when it opened, and Bluetooth readers stay on side by side.
    logIn(logins::kNewcomer).tap("刷卡").tap("岫澜").waitFor(serials::kNewLibrary).waitFor(serials::kLibrary);
    phone.tap(serials::kNewLibrary).waitFor("绑定成功").waitForScreen<mainViewController>();
    EXPECT_TRUE(panel.sees("AC00000005    待机"));

    Cashier cashier(phone, *world.reader(serials::kNewLibrary));
    // Ends on the PayDetailVC screen, so the phone has to go back to mainViewController before
    // this can run a second time.
    const auto payOnThePanel = [&] {
        cashier.enterAmount("12.5").reachReader();
        panel.waitFor("041100000005    请刷卡或插卡").screenshot().tap("插卡");
        panel.waitFor("041100000005    请输入密码").type("刷卡器键盘：密码", "123456").tap("确认");
        phone.waitFor("重签");
        cashier.sign();
        phone.tap("提交").waitForScreen<PayDetailVC>();
        phone.waitFor("交易成功");
        // The charge has to be booked on the newly bound reader, not on the library's first one,
        // which is still switched on beside it.
        EXPECT_EQ(server.ledger().back().posSn, serials::kNewLibrary);
    };
    payOnThePanel();

    // Connected already, it is only asked for the next card.
    panel.tap(serials::kNewZezov).waitFor("20150000000005    待机");
    phone.back().waitForScreen<mainViewController>();
    payOnThePanel();
    EXPECT_EQ(server.ledger().size(), 2);
}

TEST_F(Desk, KeepsItsSizeThroughTheLandscapeSignatureAndALongMessage) {
    const QSize size = desk.size();
    Cashier cashier(phone, *world.reader(serials::kLibrary));
    logIn();
    cashier.enterAmount("5").reachReader().present(cards::debitChip).enterPin("123456");
    phone.waitForScreen<BCardSignViewController>();
    EXPECT_EQ(desk.size(), size);

    cashier.sign();
    phone.tap("提交").waitForScreen<PayDetailVC>();
    phone.type("请输入手机号码", "13900000011").tap("发送凭证").waitFor("提交成功");
    panel.waitFor("签购单：青禾便利店").screenshot("message");
    EXPECT_EQ(desk.size(), size);
}

TEST_F(Desk, AuditorNamesEachStateInWords) {
    panel.waitFor("审核：未登录");
    logIn(logins::kNewcomer);
    panel.waitFor("审核：商户 未提交");
    const std::pair<const char*, const char*> verdicts[] = {
        {"审核中", "审核：商户 审核中"}, {"驳回", "审核：商户 已驳回"}, {"通过", "审核：商户 已通过"}};
    for (const auto& [verdict, state] : verdicts) panel.tap(verdict).waitFor(state);
    // Set on the server without a tap, so the panel has to pick up the change by itself.
    server.account(logins::kNewcomer)->appAuditStatus = "WAIT_AUDIT";
    panel.waitFor("审核：商户 待审核");
    // A raw status such as WAIT_AUDIT would match this pattern if it were shown untranslated.
    EXPECT_TRUE(panel.texts().filter(QRegularExpression("TRUE|INIT|AUDIT|WAIT")).isEmpty());
}

}  // namespace
}  // namespace vantelo

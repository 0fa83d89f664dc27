/*
 * Plays a merchant's dealings with the settlement card against a simulated server: binding a first
 * card, requesting a change that an auditor decides, and changing card or identity directly after
 * a password and a code. A test taps and types through the phone, arranges faults or canned
 * answers just before the step that is to meet them, then compares the last request or the
 * server's account with what was entered. Steps depend on their order, as a tap needs the screen
 * that an earlier one opened. The last tests look at a process that lacks Qt's image formats or
 * has no fonts.
 */
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/account/Area.h"
#include "app/account/BindViewController.h"
#include "app/account/CertificationVC.h"
#include "app/account/ChooseBankViewController.h"
#include "app/account/ModifyAccountInfoVC.h"
#include "app/account/ModifyUserInfoViewController.h"
#include "app/account/vertifyView.h"
#include "app/login/LoginViewController.h"
#include "app/shell/CustomAlertView.h"
#include "app/shell/SendCodeButton.h"
#include "platform/core/Configuration.h"
#include "platform/ui/TableView.h"
#include "sandbox/server/CertifiedCards.h"
#include "tests/journeys/account/AccountJourney.h"
#include "tests/support/Cashier.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopPace.h"
#include "tests/support/WithoutModule.h"

namespace vantelo {
namespace {

using namespace sandbox;

// A user without a settlement card, whose home screen answers the certification tile with an offer
// to bind one.
struct Binding : AccountJourney {
    // Starts with a login, so the login screen has to be showing. A test may call it a second time
    // once an ended session has brought that screen back.
    Phone& openForm() { return logIn(logins::kNewcomer).tap("实名认证").waitFor("您还没有绑定银行卡").tap("现在绑定"); }
};

TEST_F(Binding, FourPickersAndFourPhotosBindTheCard) {
    // Without a house number the address sent is the street alone, which the last request is
    // checked for below.
    world.geocoder.address->streetNumber = QString();
    openForm().screenshot("empty").tap("身份证正面").tap("拍照").tap("快门").screenshot().tap("重拍");
    phone.wait(1s).screenshot("aiming").tap("取消");
    phone.tap("开户银行").screenshot().tap("中国银行").screenshot().tap("安徽").screenshot().tap("合肥市");
    phone.waitFor("中国银行中心支行").screenshot().tap("中国银行中心支行").waitForScreen<BindBankCardViewController>();
    fillBindingForm().screenshot().tap("提交").waitFor("您尚未银行卡实名认证");

    const Account& account = *server.account(logins::kNewcomer);
    EXPECT_EQ(account.settlementCard.pan, kNewCard);
    // The branch is the one fillBindingForm leaves, not the 中国银行中心支行 picked by hand before it: a
    // later pick replaces an earlier one, city code included.
    EXPECT_EQ(account.settlementCard.bankInfo, "中国建设银行重庆江北支行");
    EXPECT_EQ(account.settlementCard.cityCode, "500100");
    EXPECT_EQ(lastRequest("NewAddCustomerDetail.action")["receiveaddress"], "青禾路");

    phone.tap("现在就去").waitForScreen<CertificationVC>();
    // With a card bound, the tile that led openForm to the offer of binding now goes straight to
    // the certification.
    phone.back().tap("实名认证").waitForScreen<CertificationVC>();
}

TEST_F(Binding, UnblocksAPaymentAboveTheSystemLimit) {
    // Without a settlement card, the amount is answered by the prompt to bind one, and the reader
    // is not reached.
    shop().settlementCard = {};
    CardReader& reader = *world.reader(serials::kLibrary);
    reader.setPresent(true);
    server.state<CertifiedCards>().certify(logins::kLibrary, cards::debitChip);
    Cashier cashier(logIn(), reader);
    cashier.enterAmount("50000.01");
    phone.waitFor("请先绑定结算卡").tap("现在就去");
    fillBindingForm().tap("提交");
    // The amount typed before the detour is not carried over: after the binding it has to be keyed
    // in again.
    expectAlert("绑定成功").keys("50000.01").tap("请刷卡");
    cashier.reachReader().present(cards::debitChip).enterPin(cards::debitChip.pin).sign();
    phone.tap("提交").waitUntil([this] { return !server.ledger().empty(); });
    // The digits are grouped as yuan and fen: 50,000 yuan and 01 fen make 5,000,001 fen, the
    // 50000.01 that was keyed in.
    EXPECT_EQ(server.ledger().back().amountFen, 50'000'01);
}

// The form names one lack at a time: identity, card number, photos, branch, then location. Each
// step supplies what the last alert asked for, so the next alert shows that the check before it
// has passed.
TEST_F(Binding, FormSaysWhatItLacksAndSurvivesADeadLine) {
    world.location.isDenied = true;
    openForm().tap("提交");
    expectAlert("请输入真实身份信息").type("真实姓名", "李四").type("身份证号", "31010119880715002").tap("提交");
    expectAlert("请输入银行卡号").type("银行卡号", kNewCard).paste("银行卡号", "1234").tap("提交");
    expectAlert("请上传真实照片信息");
    world.camera.isPresent = false;
    phone.tap("身份证正面").tap("拍照");
    expectAlert("未检测到可用摄像头");
    world.camera.isPresent = true;
    for (const char* slot : {"身份证正面", "身份证反面", "手持身份证", "银行卡正面"}) photograph(slot);
    phone.tap("提交");
    expectAlert("请选择开户行");
    pickBranch("中国银行").tap("提交");
    expectAlert("为获取到地理位置,请稍后提交");

    // The city, once found, outlasts a later lookup that fails.
    world.location.isDenied = false;
    phone.wait(5s);
    world.geocoder.address.reset();
    photograph("银行卡正面").wait(1s).tap("提交");
    // The number typed at the start has 17 digits. That was enough for the first check, and it is
    // refused here, once the location is there; the pasted digit brings it to 18. Had the failed
    // lookup cleared the city, the alert about the location would have come again instead.
    expectAlert("请输入真实身份信息").paste("身份证号", "2");

    // Unanswered, the binding may have been done: home reads what the server holds, and offers the form again since
    // nothing was bound.
    server.faults.silent = true;
    // No answer will end this wait, so its limit has to exceed the time after which the
    // application gives up on the request.
    phone.tap("提交").waitFor("正在绑定").waitFor("网络连接超时,请在账户信息中查看是否已办理成功", 131s).tap("确定");
    server.faults.silent = false;
    phone.waitForScreen<mainViewController>();
    world.geocoder.address = Address{"重庆市", "重庆市", "江北区", "青禾路", "8号"};
    phone.tap("实名认证").waitFor("您还没有绑定银行卡").tap("现在绑定").wait(5s);
    server.answerNext("NewAddCustomerDetail.action", refusal("卡号与姓名不符"));
    fillBindingForm().tap("提交");
    // A refusal by the server closes the form as well: after the alert the merchant is back on the
    // home screen, not among the fields.
    expectAlert("卡号与姓名不符").waitForScreen<mainViewController>();
    EXPECT_EQ(lastRequest("NewAddCustomerDetail.action")["pan"], kNewCard);
}

// Two ways to end without a branch, none in the city and an unreadable reply, both lead back to
// the list of banks, where another can be chosen at once.
TEST_F(Binding, BranchPickerFallsBackToTheBanks) {
    openForm().tap("开户银行").tap("北京银行").tap("安徽").tap("芜湖市").waitFor("当前地区没有所选银行网点");
    phone.waitForScreen<ChooseBankViewController>();
    // Provinces and cities come from Area, inside the application, so the one damaged reply is the
    // one to the branch query that follows the tap on the city.
    server.faults.damage = 1;
    phone.widget<ui::TableView>().scrollTo(1000);
    phone.tap("广发银行").tap("北京").tap("北京市").waitFor("网络连接失败,请重新查询");
    phone.waitForScreen<ChooseBankViewController>();
    // The query carries codes, not the names tapped: 广发银行 becomes CGB and 北京市 becomes 110100.
    EXPECT_EQ(lastRequest("FindBankInfo.action"), (QJsonObject{{"bankCode", "CGB"}, {"cityCode", "110100"}}));
}

TEST_F(Binding, ProvincesComeWithoutStillingTheWindow) {
    // Far above what listing the provinces takes, far below compiling a transliteration of every Han character.
    constexpr auto kLongestStill = 60ms;
    openForm().tap("开户银行").waitForScreen<ChooseBankViewController>();
    // The list of banks has to be finished before the measuring starts, or its own work would
    // count towards the longest still.
    phone.waitUntilIdle();
    const LoopPace pace;
    phone.tap("中国建设银行").waitFor("请选择收款账户所在省份").waitFor("重庆");
    const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
    RecordProperty("longestStillMs", std::to_string(still.count()));
    // A sanitizer slows all code, so under one the time is recorded but not judged.
    EXPECT_TRUE(kIsSanitized || still < kLongestStill) << still.count() << " ms";
}

TEST_F(Binding, AfterALoginOnTopOnlyTheNewFormGetsTheBranch) {
    openForm().tap("开户银行").tap("中国银行").tap("北京");
    // Choosing a bank and a province asks nothing of the session. The tap on the city does, as it
    // fetches the branches, so the login opens there, with the half-filled form still beneath it.
    server.expireSessions();
    phone.tap("北京市").waitForScreen<LoginViewController>();
    // Kept for comparing addresses alone: nothing reads through this pointer after the second
    // login, when the old form may be gone.
    const auto* oldForm = phone.screen()->find<BindBankCardViewController>();
    ASSERT_NE(oldForm, nullptr);

    openForm();
    pickBranch("中国银行");
    EXPECT_NE(&phone.waitForScreen<BindBankCardViewController>(), oldForm);
    EXPECT_TRUE(phone.sees("中国银行重庆江北支行"));
}

// Sets the screen's size in its constructor, so that as a first base class it acts before the
// bases after it are built.
struct SmallDisplay {
    SmallDisplay() {
        Configuration::set("screen/width", "320");
        Configuration::set("screen/height", "480");
    }
};
// The order of the bases matters: C++ constructs them from left to right, so the size is set
// before Binding builds the application and its window. Swapped, the setting would come too late.
struct BindingOnSmallDisplay : SmallDisplay, Binding {};

TEST_F(BindingOnSmallDisplay, UsesTheTwin) {
    // At this size the same path opens BindViewController, where the larger display gets
    // BindBankCardViewController. The helper that fills the form serves both.
    openForm().waitForScreen<BindViewController>();
    phone.tap("身份证正面").waitFor("获取图片").tap("取消");
    fillBindingForm().screenshot().tap("提交").tap("稍后再去").waitForScreen<mainViewController>();
    phone.tap("账户").waitFor("待审核").screenshot("small");
}

TEST_F(Binding, AreaHasEveryProvinceWithTheCapitalFirst) {
    const QStringList provinces = Area().provinces();
    EXPECT_EQ(provinces.size(), 31);
    // The order is that of the pinyin, Anhui, Chongqing, Fujian, with 北京 taken out and put first;
    // by its pyinyin Beijing would stand after Anhui.
    EXPECT_THAT(provinces.first(4), testing::ElementsAre("北京", "安徽", "重庆", "福建"));
    EXPECT_EQ(Area().citiesOf("广东").size(), 21);
    // GB/T 2260: a prefecture's code is its province's two digits, two of its own and "00".
    QSet<QString> codes, provinceCodes;
    for (const QString& province : provinces) {
        const QList<Area::City> cities = Area().citiesOf(province);
        ASSERT_FALSE(cities.isEmpty()) << province.toStdString();
        for (const Area::City& city : cities) {
            // In 500100, for example, the 5 meets the first class, 001 the three digits after it,
            // and 00 the end. A county's code, which does not end in 00, would fail.
            EXPECT_TRUE(QRegularExpression("^[1-8][0-9]{3}00$").match(city.code).hasMatch()) << city.code.toStdString();
            EXPECT_EQ(city.code.left(2), cities[0].code.left(2)) << city.name.toStdString();
            codes.insert(city.code);
        }
        provinceCodes.insert(cities[0].code.left(2));
    }
    // A set drops duplicates, so this count also proves that no two cities share a code. The next
    // one proves the same of the provinces' two digits.
    EXPECT_EQ(codes.size(), 342);
    EXPECT_EQ(provinceCodes.size(), 31);
    // A source without usable provinces gives an empty list, not a failure.
    for (const char* path : {":/missing.json", ":/agreement.txt"}) EXPECT_TRUE(Area(path).provinces().isEmpty());
}

using ChangeRequest = AccountJourney;

TEST_F(ChangeRequest, IsRejectedResubmittedAndApproved) {
    openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    phone.waitFor("中国工商银行北京东城支行").screenshot("before");
    // Submitting is not offered on a form just opened; in the tests that change nothing else, the
    // photo is enough to bring the button.
    EXPECT_FALSE(phone.sees("提交"));
    phone.type("银行卡号", kNewCard).tap("拍照");
    shoot();
    pickBranch("中国民生银行").screenshot().tap("提交").waitFor("已提交，请等待审核").waitFor("审核中");
    // For one merchant the owner is the customer number. The request for all merchants sends the
    // login name instead.
    EXPECT_EQ(lastRequest("C00501Add.action")["ownerId"], shop().customerNo);
    EXPECT_EQ(lastRequest("C00501Add.action")["bankAccountName"], "中国民生银行");
    // While a request is being audited, the row no longer opens the choice between one merchant
    // and all.
    EXPECT_FALSE(phone.tap("变更结算卡信息").sees("变更全部商户"));

    auditor().reject(shop(), "照片不清晰");
    // The auditor's remark is the text of the rejected request's row, so tapping it reopens that
    // request with the branch that was sent.
    phone.back().tap("修改账户信息").tap("照片不清晰").waitFor("中国民生银行重庆江北支行").tap("拍照");
    // Set after the form has loaded, since the one refusal would otherwise go to a request of the
    // loading. The second tap on 提交 then shows that the form kept its photo and fields.
    server.faults.refuse = 1;
    shoot().tap("提交");
    expectAlert("系统繁忙").tap("提交").waitFor("审核中");
    EXPECT_FALSE(lastRequest("C005RejectCommit.action").contains("bankAccountName"));
    // Resubmitting leaves the account's card as it was; the new one appears on the account page
    // after the approval below.
    EXPECT_NE(shop().settlementCard.pan, kNewCard);

    auditor().approve(shop());
    phone.back().back().tap("头像").waitFor("6214********0099").waitFor("中国民生银行重庆江北支行");
}

TEST_F(ChangeRequest, ForAllMerchantsNeedsNoAgentAndKeepsTheLoadedAccount) {
    // This answer names no agent. The change for the current merchant needs one and is refused;
    // the change for all merchants goes through.
    server.answerNext("QueryDetailInfoNew.action", success({{"appAuditStatus", "TRUE"}, {"pan", "62"}}));
    openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    expectAlert("未查询到代理商信息,无法变更结算卡").tap("变更结算卡信息").tap("变更全部商户").tap("拍照");
    shoot().tap("提交").waitFor("审核中");
    EXPECT_EQ(lastRequest("C00501Add.action")["ownerId"], logins::kLibrary);
    // The canned answer held no such name and no branch was picked, so the name sent is the one
    // loaded earlier: the sparse answer did not wipe it.
    EXPECT_EQ(lastRequest("C00501Add.action")["bankAccountName"], "张三");
}

TEST_F(ChangeRequest, RejectedBillOpensUnlessOnlyBillsOfOtherStatesStandBesideIt) {
    openAccount();
    // With a bill in AUDITING beside it, the rejected bill opens on a tap; with one in CLOSED, the
    // tap leaves the list showing.
    for (const auto& [other, opens] : {std::pair{"AUDITING", true}, {"CLOSED", false}}) {
        const QJsonArray bills{
            QJsonObject{{"BILL_STATUS", "REJECT"}, {"FULL_NAME", "青禾便利店"}, {"REMARK", "户名不符"}},
            QJsonObject{{"BILL_STATUS", other}, {"FULL_NAME", "青禾二店"}}};
        server.answerNext("C005BillDetail.action", success({{"list", bills}}));
        phone.tap("修改账户信息").waitFor("变更结算卡审核状态").screenshot(other).tap("户名不符");
        EXPECT_EQ(phone.screen<ModifyAccountInfoVC>() == nullptr, opens) << other;
        // Brings both outcomes back to the same page, so that the next round fetches its own
        // canned list.
        phone.screen()->popTo<AccountInfoVC>();
    }
}

struct DirectChange : AccountJourney {
    // The status is set before openAccount loads the account, as it decides what may be edited:
    // here WAIT_AUDIT goes with the card, AUDIT_REJECT with the identity, and AUDITING with
    // neither.
    Phone& open(const QString& auditStatus, const QString& row) {
        shop().appAuditStatus = auditStatus;
        return openAccount().tap("修改账户信息").tap(row);
    }

    // Names controls of both the card form and the identity form, so it serves either; one that
    // the form lacks counts as out of reach. The full card number must not show, though a masked
    // one may.
    void expectFormOutOfReach() {
        for (const char* control : {"提交", "开户银行", "身份证正面", "银行卡正面", "请输入结算卡卡号"})
            EXPECT_FALSE(phone.canTap(control)) << control;
        EXPECT_FALSE(phone.sees(shop().settlementCard.pan));
    }

    Phone& passCheck() {
        // Waiting until idle lets the message arrive: the next line takes the last entry of the
        // outbox, which must not be empty.
        phone.type("请输入您的登录密码", "123456").tap("确定").tap("获取验证码").waitUntilIdle();
        return phone.type("请输入验证码", server.smsOutbox.back().code).tap("确定").waitFor("验证码验证成功");
    }
};

TEST_F(DirectChange, CardIsOutOfReachUntilPasswordAndCodeAreGiven) {
    open("WAIT_AUDIT", "修改结算卡信息").waitFor("622200*****4562").screenshot("password");
    // Five digits are stopped by the form's own alert. The six wrong ones that follow reach the
    // password check and fail there.
    phone.type("请输入您的登录密码", "12345").tap("确定");
    expectAlert("请输入正确的登录密码").type("请输入您的登录密码", "654321").tap("确定").waitFor("密码验证失败");
    expectFormOutOfReach();
    phone.type("请输入您的登录密码", "123456").tap("确定").waitFor("获取验证码").waitUntilIdle().screenshot("send");
    phone.tap("获取验证码").waitFor("60秒后重发");
    phone.type("请输入验证码", "12345").screenshot("code").tap("确定");
    expectAlert("请输入6位短信验证码")
        .type("请输入验证码", "1234567")
        .tap("确定")
        .waitFor("验证码错误")
        .waitUntilIdle();
    expectFormOutOfReach();

    // No second code is requested when the countdown ends, so this is the first one, still
    // accepted after its minute.
    phone.waitFor("再次获取", 60s).type("请输入验证码", server.smsOutbox.back().code).tap("确定");
    phone.waitFor(shop().settlementCard.pan).type("银行卡号", "").tap("提交");
    expectAlert("请收款卡号").type("银行卡号", kNewCard);
    photograph("手持身份证").tap("提交");
    expectAlert("照片不能为空");
    photograph("银行卡正面");
    pickBranch("中国银行").screenshot().tap("提交").waitFor("修改成功").waitForScreen<AccountInfoVC>();
    phone.waitFor("6214********0099").waitFor("中国银行重庆江北支行");
}

TEST_F(DirectChange, IdentityPhotosAreReplacedAfterARejection) {
    shop().appAuditMsg = "身份证照片模糊";
    open("AUDIT_REJECT", "修改用户信息").waitFor("110101*****0011");
    expectFormOutOfReach();
    phone.tap("取消").back().waitFor("审核拒绝").screenshot("rejected").tap("拒绝原因");
    expectAlert("身份证照片模糊").tap("修改账户信息").tap("修改用户信息");
    passCheck();
    photograph("身份证正面").tap("提交");
    expectAlert("照片不能为空");
    photograph("身份证反面").screenshot();

    // An answer that cannot be read may be that of a change filed: the account page reads which.
    server.answerNextWithBody("UpdateIdentityInfo.action", "{}");
    phone.tap("提交").waitFor("网络连接超时,请在账户信息中查看是否已办理成功").waitForScreen<AccountInfoVC>();
    // The canned answer took the place of the change, so the status is still that of the
    // rejection. A form opened anew asks for password and code again.
    phone.waitFor("审核拒绝").tap("修改账户信息").tap("修改用户信息");
    passCheck();
    photograph("身份证正面");
    photograph("身份证反面").tap("提交").waitFor("修改成功").waitFor("待审核");
}

TEST_F(DirectChange, HostCanTakeTheIdentityFormOutOfReachAndGiveItBack) {
    auto& form = open("AUDIT_REJECT", "修改用户信息").waitForScreen<ModifyUserInfoViewController>();
    passCheck().waitUntilIdle();
    // The words steer the form both ways: no takes the button and the photos out of reach, and yes
    // gives them back without another check.
    for (const auto& [verdict, isReachable] : {std::pair{"no", false}, {"yes", true}}) {
        form.InteractionEnabled(verdict);
        EXPECT_EQ(phone.canTap("提交"), isReachable) << verdict;
        EXPECT_EQ(phone.canTap("身份证正面"), isReachable) << verdict;
    }

    auto waiting = std::make_unique<ModifyUserInfoViewController>();
    // Set before the screen is opened, so that it loads with this status. Here yes does not put
    // the form within reach: the status outweighs the host's word.
    waiting->auditStatus = "WAIT_AUDIT";
    phone.open(std::move(waiting)).waitForScreen<ModifyUserInfoViewController>().InteractionEnabled("yes");
    EXPECT_FALSE(phone.canTap("当前用户状态不可进行修改") || phone.canTap("提交"));
}

TEST_F(DirectChange, NothingCanBeChangedDuringTheAudit) {
    open("AUDITING", "修改结算卡信息").waitFor("622200*****4562").screenshot("locked");
    // Nothing wears the green of what can be tapped, nor the arrow of a row that opens a picker.
    const QImage shown = phone.screen()->grab().toImage();
    // ASSERT, not EXPECT, ends the test at the first green pixel; a single button would otherwise
    // report thousands.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ASSERT_NE(shown.pixelColor(x, y), ui::kGreen) << x << "," << y;
    const QList<QWidget*> parts = phone.screen()->findChildren<QWidget*>();
    EXPECT_TRUE(std::ranges::none_of(parts, [](const QWidget* part) {
        const auto* image = dynamic_cast<const ui::ImageView*>(part);
        return image && image->image() == "chevron_right";
    }));
    for (const char* row : {"修改结算卡信息", "修改用户信息"}) {
        phone.back().tap(row).waitFor("当前用户状态不可进行修改").screenshot("locked");
        EXPECT_FALSE(phone.sees("请输入您的登录密码"));
        expectFormOutOfReach();
    }
    // The audit locks card and identity, but the login password can still be changed.
    phone.back().tap("修改密码").waitFor("原密码");
}

// A bare screen around vertifyView that notes each verdict in the order it comes, as "password
// yes" or "code yes", so a test can see what the view told its host and how often.
struct VerificationHost : ViewController {
    void viewDidLoad() override {
        addleftAndTitle("身份验证");
        auto* view = new vertifyView(*this, logins::kLibrary);
        view->pwdBlock = [this](const QString& verdict) { passed += "password " + verdict; };
        view->transBlock = [this](const QString& verdict) { passed += "code " + verdict; };
        setContent(view);
    }

    QStringList passed;
};

using VerificationView = AccountJourney;

TEST_F(VerificationView, GoesOnAfterErrorsAndRemovesItselfAtTheEnd) {
    const auto& host = logIn().open(std::make_unique<VerificationHost>()).waitForScreen<VerificationHost>();
    EXPECT_FALSE(phone.canTap("获取验证码"));
    phone.tap("确定").waitFor("密码不可以为空").type("登录密码", "1").tap("确定");
    // Here the accepted password sends the code by itself: the countdown starts without a tap on
    // 获取验证码, which passCheck has to make.
    expectAlert("密码验证失败").type("登录密码", "123456").tap("确定").waitFor("密码验证成功").waitFor(" 60 秒");
    expectAlert("验证码已发送").screenshot().tap("确定").waitFor("验证码不可以为空");
    EXPECT_EQ(phone.widget<SendCodeButton>().height(), 44);
    phone.type("请输入验证码", "0").tap("确定").waitFor("验证码错误");
    // The empty and the wrong password and the wrong code have left no entry: the host heard of
    // the success alone.
    EXPECT_THAT(host.passed, testing::ElementsAre("password yes"));
    phone.type("请输入验证码", server.smsOutbox.back().code).tap("确定");
    expectAlert("验证码验证成功，可以进行修改信息");
    EXPECT_THAT(host.passed, testing::ElementsAre("password yes", "code yes"));
    // The cancel button belongs to the view, so its absence shows that the view has gone after the
    // last verdict.
    EXPECT_FALSE(phone.sees("取消"));
}

TEST_F(VerificationView, DropsTheReplyAfterCancelAndReportsAnEndedSession) {
    // Cancelling comes before the reply to the password; the second's wait gives that reply time
    // to arrive. Acting on it would send a code, which the outbox would show.
    logIn().open(std::make_unique<VerificationHost>()).type("登录密码", "123456").tap("确定").tap("取消").wait(1s);
    EXPECT_TRUE(server.smsOutbox.empty());
    server.expireSessions();
    phone.open(std::make_unique<VerificationHost>()).type("登录密码", "123456").tap("确定");
    phone.waitForScreen<LoginViewController>();
}

// Without Qt's image formats no photo can be made: each operation that sends one is refused as the program's being
// incomplete, and nothing of it is sent, neither with the photo nor without.
struct WithoutImageFormats : DirectChange {
    // Tells whether this process is the one without the plugins. Elsewhere the tests return at
    // once, since with the formats present the photos would be sent.
    void SetUp() override { isHere = inProcessWithoutQtPlugins("imageformats"); }

    void submitAndExpectRefused(const QString& submit, const char* action) {
        // Counted before the tap and again five seconds after the alert, so that a request sent
        // late is noticed too.
        const qsizetype sent = server.requests(action).size();
        phone.tap(submit).waitFor(CustomAlertView::kProgramIncomplete).tap("确定").wait(5s);
        EXPECT_EQ(server.requests(action).size(), sent) << action;
    }

    bool isHere = false;
};

TEST_F(WithoutImageFormats, BindingACardIsRefused) {
    if (!isHere) return;
    logIn(logins::kNewcomer).tap("实名认证").waitFor("您还没有绑定银行卡").tap("现在绑定");
    fillBindingForm();
    submitAndExpectRefused("提交", "NewAddCustomerDetail.action");
    EXPECT_TRUE(server.account(logins::kNewcomer)->settlementCard.pan.isEmpty());
}

TEST_F(WithoutImageFormats, ChangingTheSettlementCardIsRefused) {
    if (!isHere) return;
    openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    phone.waitFor("中国工商银行北京东城支行").type("银行卡号", kNewCard).tap("拍照");
    shoot();
    pickBranch("中国民生银行");
    submitAndExpectRefused("提交", "C00501Add.action");
}

TEST_F(WithoutImageFormats, ChangingTheCardDirectlyIsRefused) {
    if (!isHere) return;
    open("WAIT_AUDIT", "修改结算卡信息");
    passCheck().waitFor(shop().settlementCard.pan).type("银行卡号", kNewCard);
    photograph("手持身份证");
    photograph("银行卡正面");
    pickBranch("中国银行");
    submitAndExpectRefused("提交", "UpdateBankInfo.action");
    EXPECT_NE(shop().settlementCard.pan, kNewCard);
}

TEST_F(WithoutImageFormats, ChangingTheIdentityIsRefused) {
    if (!isHere) return;
    open("AUDIT_REJECT", "修改用户信息");
    passCheck();
    photograph("身份证正面");
    photograph("身份证反面");
    submitAndExpectRefused("提交", "UpdateIdentityInfo.action");
}

TEST_F(WithoutImageFormats, AWithdrawalIsRefused) {
    if (!isHere) return;
    // 131,072 yuan and 01 fen. The query finds the charge by its reference number and the last six
    // digits of the settlement card.
    const Charge& charge =
        server.ledger().book({.amountFen = 131'072'01, .username = logins::kLibrary, .customerNo = "8610000001"});
    logIn().tap("提现").type("结算卡后六位", "234562").type("参考号", charge.externalId).tap("查询");
    expectAlert("查询成功");
    photograph("拍照");
    submitAndExpectRefused("提现", "PosT0.action");
    EXPECT_FALSE(charge.isWithdrawn);
}

TEST(ProgramStart, LogsWhenQtsImageFormatsAreMissing) {
    const bool isWithout = inProcessWithoutQtPlugins("imageformats");
    World world;
    const LogCapture log;
    const AppDelegate application;
    // Compares with isWithout rather than expecting the line, so a process that has the formats
    // proves that nothing is logged there.
    EXPECT_EQ(log.text().contains("Qt's JPEG image format"), isWithout) << log.text().toStdString();
}

TEST(ProgramStart, LogsWhenNoFontCoversChinese) {
    // A font configuration of no fonts at all.
    const QTemporaryDir folder;
    QFile configuration(folder.filePath("fonts.conf"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write(R"(<?xml version="1.0"?><fontconfig><cachedir>)" + folder.path().toUtf8() +
                        "</cachedir></fontconfig>");
    // Closing writes out what is still buffered; the process that reads the configuration has to
    // find it whole.
    configuration.close();
    const bool isWithout = inProcessWith("FONTCONFIG_FILE", configuration.fileName());
    World world;
    // The capture has to stand before the application is constructed, as the check for fonts logs
    // during the construction.
    const LogCapture log;
    const AppDelegate application;
    EXPECT_EQ(log.text().contains("No installed font covers Chinese"), isWithout) << log.text().toStdString();
}

}  // namespace

}  // namespace vantelo

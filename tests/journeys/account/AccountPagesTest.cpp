/*
 * Walks through the account's screens as a user would, by tapping and typing on the sandbox phone,
 * and checks the texts shown, the screens reached and the requests received. Data is set up on the
 * shop, the configuration or the server's next answer before the page that loads it is opened,
 * since a page already on show would not pick it up. The layout tests measure the widgets
 * themselves, found with all() and placed with placeIn(), against values stated per screen size.
 * The last tests build single cells and models without a journey.
 */
#include <QDesktopServices>
#include <QTextBrowser>

#include "app/account/AccountInfoHeadCell.h"
#include "app/account/AccountInfoModel.h"
#include "app/account/AmountAndRateCell.h"
#include "app/account/ApplyCreditCardViewController.h"
#include "app/account/BindBankCardViewController.h"
#include "app/account/BindViewController.h"
#include "app/account/ButtonTableViewCell.h"
#include "app/account/CertificationListCell.h"
#include "app/account/CertificationVC.h"
#include "app/account/ImageViewTableViewCell.h"
#include "app/account/ManageTableViewCell.h"
#include "app/account/ModifyBankViewController.h"
#include "app/account/OtherVC.h"
#include "app/account/PhotoSlot.h"
#include "app/account/SettlementPeriodViewController.h"
#include "app/account/TextFieldTableViewCell.h"
#include "app/login/LoginViewController.h"
#include "app/payment/WriteCardInfoCell.h"
#include "app/shell/Unity.h"
#include "platform/core/Configuration.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/TextField.h"
#include "tests/journeys/account/AccountJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;
using testing::Contains;
using testing::IsSupersetOf;

using AccountPage = AccountJourney;

// The widgets of the class on show in the screen; few of them declare themselves to Qt's own casts.
template <class Class>
QList<Class*> all(const QWidget& screen, const std::function<bool(const Class&)>& wanted = {}) {
    // Hidden widgets are left out, and an empty filter accepts the rest. The result keeps the
    // order of findChildren, on which the callers rely when they take the first row or the last
    // photo.
    QList<Class*> found;
    for (QWidget* widget : screen.findChildren<QWidget*>())
        if (auto* each = dynamic_cast<Class*>(widget); each && widget->isVisible() && (!wanted || wanted(*each)))
            found += each;
    return found;
}
// The result is a QRect, whose right() and bottom() lie one less than the edge, so callers that
// measure gaps correct by 1.
QRect placeIn(const QWidget& widget, const QWidget& ancestor) {
    return {widget.mapTo(&ancestor, QPoint()), widget.size()};
}

TEST_F(AccountPage, ShowsTheMaskedAccountAndLogsOut) {
    shop().merchants[0].upperLimitFee = "20";
    openAccount().screenshot();
    EXPECT_THAT(phone.texts(), IsSupersetOf({"青禾便利店", "041100000001", "0.60%", "20.00", "138*****0001",
                                             "6222***********4562", "中国工商银行北京东城支行", "审核开通"}));
    // With a card bound, 收款账号 must not lead away from the page. The first logout is cancelled and
    // has to leave the user logged in, so that the second can be confirmed.
    phone.tap("收款账号").tap("退出登录").waitFor("是否退出？").tap("取消").tap("退出登录").tap("确定");
    phone.waitForScreen<LoginViewController>();
}

TEST_F(AccountPage, SwitchLoadsOnceAndNeverKeepsTheLastMerchantsRecord) {
    shop().merchants.append({"青禾二店", "8610000011", serials::kAldun, "0.0038"});
    openAccount().tap("其他").back().tap("切换商户").tap("青禾二店").tap("确定").waitFor("0.38%").waitUntilIdle();
    EXPECT_THAT(phone.texts(), IsSupersetOf({"青禾二店", serials::kAldun, "0.38%"}));
    // One request for opening the page and one for the switch; coming back from 其他 adds none.
    EXPECT_EQ(server.requests("QueryDetailInfoNew.action").size(), 2);

    // The empty body makes the load fail after the switch. The new name then stands with a rate of
    // 0.00%, and the card of the former merchant must be gone.
    server.answerNextWithBody("QueryDetailInfoNew.action", "");
    phone.tap("切换商户").tap("青禾便利店").tap("确定");
    expectAlert("网络异常，请稍后再试！");
    EXPECT_THAT(phone.texts(), IsSupersetOf({"青禾便利店", "0.00%"}));
    EXPECT_FALSE(phone.sees("4562"));
}

TEST_F(AccountPage, WithoutACardLeadsToTheBinding) {
    openAccount(logins::kNewcomer).waitFor("未提交").screenshot("newcomer");
    // Without a reader the name is a plain label, and is never scrolled.
    EXPECT_TRUE(phone.sees("日用百货"));
    EXPECT_TRUE(all<ui::MarqueeLabel>(*phone.screen()).isEmpty());
    for (const char* row : {"收款账号", "收款银行"}) {
        phone.tap(row).waitForScreen<BindBankCardViewController>();
        phone.back();
    }
    phone.tap("修改账户信息").tap("修改用户信息").tap("以后再说").tap("修改结算卡信息").tap("现在绑定");
    phone.waitForScreen<BindBankCardViewController>();
}

TEST_F(AccountPage, LimitsAndRatesPutOnlineMerchantsLast) {
    // The amount is in fen, grouped here as yuan and fen: 99999999 fen is shown as 999999.99.
    shop().dayLimitFen = 999'999'99;
    shop().merchants += {{"微信商户", "8610000021", "", "0.0038"},
                         {"青禾便利店东城区青禾路第二分店", "8610000011", "", "0.0078", "26"},
                         {"青禾三店", "8610000012", "", "0.0055"}};
    openAccount().tap("额度与费率").waitFor("￥999999.99").screenshot();
    // 微信商户 has no reader serial and was added first, yet comes last. A merchant without a fee cap
    // shows --- in its place.
    EXPECT_TRUE(phone.texts().join(' ').contains("0.78% | 26.00 青禾三店 0.55% | --- 微信商户 0.38% | ---"));

    // An empty list is a valid answer and gives a limit of zero, while a reply without mapList
    // counts as a failure and raises the alert.
    server.answerNext("CustomerAllInFo.action", success({{"mapList", QJsonArray()}}));
    phone.back().tap("额度与费率").waitFor("￥0.00");
    server.answerNextWithBody("CustomerAllInFo.action", R"({"responseData":{"code":"0"}})");
    phone.back().tap("额度与费率");
    expectAlert("网络异常，请稍后再试").waitUntilIdle();
}

TEST_F(AccountPage, OtherMenuLeadsToHelpAndAbout) {
    useRealClockAndHttp();
    Configuration::set("contact/telephone", "400-111-1111");
    openAccount().tap("其他").waitFor("400-111-1111").screenshot().tap("帮助").waitFor("如何更换结算卡？").screenshot();
    phone.back().tap("关于").waitFor("v2.4.0.04").waitFor("400-111-1111").screenshot().tap("软件升级");
    expectAlert("您现在的版本已经是最新了！").tap("服务协议").waitFor("交易规则");
}

TEST_F(AccountPage, ReaderSerialIsCutToItsFamilysLength) {
    logIn();
    // The first four characters decide the length: 12 for 0411, 14 for 2015, 10 for AC00 and 16
    // for 3500. A serial that is shorter already stays whole, and an empty one means that no
    // reader is bound.
    for (const auto& [serial, shown] : {std::pair{"0411222233334444", "041122223333"},
                                        {"2015222233334444", "20152222333344"},
                                        {"AC00222233334444", "AC00222233"},
                                        {"350022223333444455", "3500222233334444"},
                                        {"041122", "041122"},
                                        {"", "未绑定"}}) {
        auto other = std::make_unique<OtherVC>();
        other->posSn = serial;
        EXPECT_THAT(phone.open(std::move(other)).tap("设备").texts(), Contains(shown));
    }
}

TEST_F(AccountPage, ShortValuesAreMaskedFromBothEndsOfTheWhole) {
    logIn();
    // Head and tail are both cut from the whole value and may overlap: of "138001" the head is 138
    // and the tail 8001. A value with fewer than four characters has no tail, so "138" becomes
    // 138*****. A pan of eight digits or fewer still gets one star, which keeps it from looking
    // unmasked.
    for (const auto& [username, pan, shownUsername, shownPan] :
         {std::tuple{"1380", "6222", "138*****1380", "6222*6222"},
          {"138001", "62220", "138*****8001", "6222*2220"},
          {"1380012", "6222001", "138*****0012", "6222*2001"},
          {"13800123", "62220012", "138*****0123", "6222*0012"},
          {"138", "622", "138*****", "622*"}}) {
        server.answerNext("QueryDetailInfoNew.action", success({{"username", username}, {"pan", pan}}));
        phone.tap("账户").waitFor(shownUsername);
        EXPECT_THAT(phone.texts(), IsSupersetOf({shownUsername, shownPan})) << pan;
        phone.back();
    }
}

// The values that are stated for a display mode, at the screen of that size in points.
struct StatedLayout {
    QSize screen;
    // Whether BindBankCardViewController::make() yields a BindViewController on this screen.
    bool bindsOnTheTwin;
    // Free space between the bottom of the last photo slot and the top of the submit button.
    int submitGap;
    int cardRow;
    // Also the y of the first card row, as the header lies above it.
    int cardHeader;
    int aboutLogoRow;
    int aboutRow;
    int logo;
    QSize arrow;
};
constexpr StatedLayout kStatedLayouts[] = {
    {{320, 480}, true, 12, 70, 35, 180, 40, 120, {8, 16}},
    {{320, 568}, false, 12, 70, 35, 210, 48, 150, {8, 16}},
    {{375, 667}, false, 23, 82, 41, 243, 52, 150, {9, 19}},
    {{414, 736}, false, 30, 81, 45, 243, 52, 150, {10, 21}},
};

// Found by googletest through the type's namespace; without it a failure would print the layout as
// raw bytes.
void PrintTo(const StatedLayout& layout, std::ostream* out) {
    *out << layout.screen.width() << " x " << layout.screen.height();
}

// The screen's size is set before the application makes its window.
struct DisplayOfSize : testing::WithParamInterface<StatedLayout> {
    DisplayOfSize() {
        Configuration::set("screen/width", QString::number(GetParam().screen.width()));
        Configuration::set("screen/height", QString::number(GetParam().screen.height()));
    }
    static QString name() { return QString("%1x%2").arg(GetParam().screen.width()).arg(GetParam().screen.height()); }
};
// Bases are constructed in the order written, so DisplayOfSize must stay first for the size to be
// set in time. It brings only the parameter interface, as the journey is the test class already.
struct AccountScreens : DisplayOfSize, AccountJourney {};

TEST_P(AccountScreens, KeepWhatIsStatedForTheirDisplay) {
    const StatedLayout& stated = GetParam();
    // Long enough not to fit beside the rate on any of the four screens, which isCutShort()
    // confirms below.
    shop().merchants[0].name = "青禾便利店东城区青禾路第二分店第三号柜台";
    const QJsonObject card{{"bankInfo", "BCM"}, {"pan", "622200*********4562"}, {"status", "TRUE"}};
    server.answerNext("FindNameList.action", success({{"list", QJsonArray{card, card}}}));
    logIn().tap("实名认证").waitFor("认证记录").screenshot(name());
    const auto& list = phone.waitForScreen<CertificationVC>();
    const QList<CertificationListCell*> rows = all<CertificationListCell>(list);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->y(), stated.cardHeader);
    for (const CertificationListCell* row : rows) EXPECT_EQ(row->height(), stated.cardRow);

    phone.back().tap("账户").waitFor("0.60%").waitUntilIdle().screenshot(name());
    const auto& account = phone.waitForScreen<AccountInfoVC>();
    const auto isRate = [](const ui::Label& label) { return label.text() == "0.60%"; };
    const QList<ui::MarqueeLabel*> names = all<ui::MarqueeLabel>(account);
    const QList<ui::Label*> rates = all<ui::Label>(account, isRate);
    const QList<AccountInfoHeadCell*> heads = all<AccountInfoHeadCell>(account);
    ASSERT_EQ(names.size(), 1);
    ASSERT_EQ(rates.size(), 1);
    ASSERT_EQ(heads.size(), 1);
    const auto& head = *heads[0];
    EXPECT_TRUE(names[0]->isCutShort());
    EXPECT_EQ(placeIn(*names[0], head).left(), 10);
    // right() + 1 is the true right edge of the name, which has to end 10 before the rate begins.
    EXPECT_EQ(placeIn(*names[0], head).right() + 1, placeIn(*rates[0], head).left() - 10);
    const QList<ui::ImageView*> arrows =
        all<ui::ImageView>(account, [](const ui::ImageView& image) { return image.image() == "arrow-right"; });
    ASSERT_EQ(arrows.size(), 3);
    for (const ui::ImageView* arrow : arrows) EXPECT_EQ(arrow->size(), stated.arrow);

    phone.tap("其他").tap("关于").waitFor("v2.4.0.04").screenshot(name());
    const auto& about = *phone.screen();
    const QList<ui::ImageView*> logos =
        all<ui::ImageView>(about, [](const ui::ImageView& image) { return image.image() == "logo"; });
    ASSERT_EQ(logos.size(), 1);
    EXPECT_EQ(logos[0]->size(), QSize(stated.logo, stated.logo));
    EXPECT_EQ(logos[0]->parentWidget()->height(), stated.aboutLogoRow);
    for (const char* title : {"客服电话", "服务协议", "软件升级"}) {
        const auto isTitle = [title](const ui::Label& label) { return label.text() == title; };
        const QList<ui::Label*> titles = all<ui::Label>(about, isTitle);
        ASSERT_EQ(titles.size(), 1) << title;
        EXPECT_EQ(titles[0]->parentWidget()->height(), stated.aboutRow) << title;
    }

    phone.open(BindBankCardViewController::make()).waitFor("账户绑定").screenshot(name());
    const auto& binding = phone.waitForScreen<BindBankCardViewController>();
    EXPECT_EQ(dynamic_cast<const BindViewController*>(&binding) != nullptr, stated.bindsOnTheTwin);
    const auto isSubmit = [](const ui::Button& button) { return button.text() == "提交"; };
    const QList<ui::Button*> submits = all<ui::Button>(binding, isSubmit);
    const QList<PhotoSlot*> photos = all<PhotoSlot>(binding);
    ASSERT_EQ(submits.size(), 1);
    ASSERT_EQ(photos.size(), 4);
    // If the last photo ends at 400, its bottom() is 399; with the button at 412 the result is 412
    // - 399 - 1 = 12, the gap stated for the 320 wide screens.
    EXPECT_EQ(placeIn(*submits[0], binding).top() - placeIn(*photos.back(), binding).bottom() - 1, stated.submitGap);
}

// Names such as Screen320x480 keep to the letters and digits that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Displays, AccountScreens, testing::ValuesIn(kStatedLayouts), [](const auto& layout) {
    return "Screen" + std::to_string(layout.param.screen.width()) + "x" + std::to_string(layout.param.screen.height());
});

struct Withdrawal : AccountJourney {
    // Booked while the fixture is built, before anyone logs in. The ledger holds the charge and
    // this is a reference to it, so the test sees it change to withdrawn. 13107201 fen are the
    // 131072.01 yuan shown later.
    Charge& charge =
        server.ledger().book({.amountFen = 131'072'01, .username = logins::kLibrary, .customerNo = "8610000001"});

    Phone& query(const QString& cardTail, const QString& reference) {
        return phone.type("结算卡后六位", cardTail).type("参考号", reference).tap("查询");
    }
};

TEST_F(Withdrawal, QueryPhotoSubmitHome) {
    logIn().tap("提现").screenshot("entry");
    query("234562", "");
    expectAlert("输入信息不能为空");
    query("23456", charge.externalId);
    expectAlert("请输入正确查询信息");
    // One character too many in both fields, and the query still succeeds, so the surplus must not
    // reach the server.
    query("2345629", charge.externalId + "9");
    expectAlert("查询成功").waitFor("交易金额:131072.01").waitFor("提现状态:未提现").screenshot("queried");
    EXPECT_FALSE(phone.canTap("请输入12位参考号") || phone.canTap("请输入结算卡后6位"));

    photograph("拍照").screenshot();
    // The photo goes to the album and with the withdrawal; the screen only offers to send it.
    EXPECT_EQ(world.album.photos.size(), 1);
    EXPECT_FALSE(phone.canTap("小票和银行卡") || phone.canTap("拍照"));
    // An answer that cannot be read may be that of a withdrawal done: the order is queried again before 提现 is
    // offered again.
    server.answerNextWithBody("PosT0.action", "<html>");
    phone.tap("提现");
    expectAlert("网络连接超时,请以查询到的提现状态为准").waitFor("提现状态:未提现").tap("提现");
    expectAlert("提现申请已提交").tap("提现").waitForScreen<mainViewController>();
    EXPECT_TRUE(charge.isWithdrawn);
    // The query, the withdrawal with the unreadable answer, the query that follows it and the
    // second withdrawal. The two inputs refused at the start were not sent.
    EXPECT_EQ(server.requests("PosT0.action").size(), 4);
    for (const QJsonObject& request : server.requests("PosT0.action")) EXPECT_EQ(request.size(), 8);

    phone.tap("提现");
    query("234562", charge.externalId);
    expectAlert("该笔交易已提现").waitForScreen<mainViewController>();
}

using UnlinkedPages = AccountJourney;

TEST_F(UnlinkedPages, OpenAndGoBack) {
    logIn().open(Unity::getXibViewController("WithdrawalViewController")).screenshot().tap("确认提现");
    expectAlert("俩小时后到账！").back();
    phone.open(std::make_unique<ModifyBankViewController>()).waitFor("修改收款银行").screenshot().back();
    phone.open(std::make_unique<SettlementPeriodViewController>()).waitFor("修改结算周期").screenshot().back();
    phone.waitForScreen<mainViewController>();
}

TEST_F(UnlinkedPages, CreditCardApplicationOpensInTheBrowser) {
    QTextBrowser browser;
    // Links go to the browser widget instead of the desktop. Qt calls the slot by its name, so
    // "setSource" must match a slot of QTextBrowser that takes a URL.
    QDesktopServices::setUrlHandler("https", &browser, "setSource");
    logIn().open(std::make_unique<ApplyCreditCardViewController>()).screenshot().tap("无 法 扫 描 ? 试 试 点 击 这 里");
    // Taken off while browser still exists, so that no later link is handed to it.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.source().toString(), Configuration::text("contact/creditCardAddress"));
    EXPECT_TRUE(phone.screen<ApplyCreditCardViewController>());
}

struct AccountCells : ViewController {
    void viewDidLoad() override {
        addleftAndTitle("商户信息");
        name->labLeft->setText("商户名称");
        name->tfReight->setPlaceholderText("请输入商户名称");
        photos->labLeft->setText("身份证");
        // The button shows no text, so this name is what phone.tap("反面") finds it by.
        photos->butIVTwo->setAccessibleName("反面");
        kind->labLeft->setText("账户类型");
        kind->butLeft->setText("个人");
        kind->butReight->setText("企业");
        manage->ivIcon->setImage("storefront");
        manage->ivMessige->setImage("circle");
        manage->labTitle->setText("商户管理");
        manage->ivButton->setText("编辑");
        limits->headLabel->setText("单日额度");
        limits->headDetailLabel->setText("￥500000.00");
        limits->footLabel->setText("单笔额度");
        limits->footDetailLabel->setText("￥100000.00");
        setContent(ui::page({ui::card({name, photos, kind}), ui::card({manage, limits})}));
    }

    TextFieldTableViewCell* name = new TextFieldTableViewCell;
    ImageViewTableViewCell* photos = new ImageViewTableViewCell;
    ButtonTableViewCell* kind = new ButtonTableViewCell;
    ManageTableViewCell* manage = new ManageTableViewCell;
    AmountAndRateCell* limits = new AmountAndRateCell;
};

TEST_F(UnlinkedPages, FormCellsHandTheTappedButtonToTheirOwner) {
    auto& form = phone.open(std::make_unique<AccountCells>()).waitForScreen<AccountCells>();
    // No didSelect is set at this point, so this tap checks that a cell without a handler takes it
    // quietly.
    phone.screenshot().tap("个人");
    std::vector<ui::Button*> tapped;
    form.kind->didSelect = form.photos->didSelect = [&](ui::Button& button) { tapped.push_back(&button); };
    phone.tap("企业").tap("反面").tap("个人");
    EXPECT_THAT(tapped, testing::ElementsAre(form.kind->butReight, form.photos->butIVTwo, form.kind->butLeft));
}

TEST(CardFormRow, InputStartsWhereTheDesignSaysAndReachesTheMargin) {
    // The field ends 15 before the right edge on both screens: 135 + 170 = 305 of 320, and 158 +
    // 202 = 360 of 375.
    for (const auto& [screen, left, width] : {std::tuple{QSize(320, 568), 135, 170}, {QSize(375, 667), 158, 202}}) {
        Configuration::set("screen/width", QString::number(screen.width()));
        Configuration::set("screen/height", QString::number(screen.height()));
        auto* field = new ui::TextField("请输入姓名");
        WriteCardInfoCell row("姓名", field);
        // show() makes Qt lay out the row, without which x() and width() would not be final; this
        // attribute keeps the window off the screen.
        row.setAttribute(Qt::WA_DontShowOnScreen);
        row.setFixedWidth(screen.width());
        row.show();
        EXPECT_EQ(field->x(), left) << screen.width();
        EXPECT_EQ(field->width(), width) << screen.width();
    }
}

TEST(AccountInfoModel, SurvivesItsArchive) {
    const AccountInfoModel entry{{"13800000001", "041100000001", "青禾便利店", "8610000001", "0.0060", "20", true}};
    // The flag is archived as a number, 1 for true. Reading accepts any value but zero, as the -2
    // below shows.
    EXPECT_EQ(entry.encode()["isSelected"], 1);
    EXPECT_EQ(entry.encode()["upperLimit"], "20");
    EXPECT_EQ(AccountInfoModel::decode(entry.encode()), entry);
    EXPECT_TRUE(AccountInfoModel::decode({{"isSelected", -2}}).isSelected);
}

}  // namespace

}  // namespace vantelo

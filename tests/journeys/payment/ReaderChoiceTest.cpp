/*
 * Plays a merchant with several shops on a simulated phone and checks how the shop in use settles
 * which card reader takes a payment. The fixture adds three shops to the account, and its helpers
 * open the merchant list or the connect screen directly, without the walk from the home screen.
 * The tests then tap through those screens and compare what is shown with the stored account, the
 * sandbox server's ledger and the reader's own state. A plain test beside them covers the matching
 * of serials to reader families.
 */
#include "app/binding/ChangeUserViewController.h"
#include "app/binding/LanyaViewController.h"
#include "app/binding/ShareOrvek.h"
#include "app/shell/AccountInfo.h"
#include "platform/ui/TableView.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

struct ReaderChoice : PaymentJourney<LibraryReader, logins::kLibrary, serials::kLibrary> {
    ReaderChoice() {
        // These follow the one shop that the account already has, so account.merchants[1] is the
        // flower shop with customer number 8610000011. The second shop's serial belongs to no
        // reader family, and the third has no serial.
        account.merchants += {{"云溪花店（东城旗舰店）鲜花绿植婚庆布置", "8610000011", serials::kAldun, "0.0078", "26"},
                              {"旧机商户", "8610000012", "3500000000000001"},
                              {"日用百货", "8610000013"}};
    }

    void openList(const QString& currentName) {
        auto list = std::make_unique<ChangeUserViewController>();
        list->name = currentName;
        phone.open(std::move(list)).waitFor("旧机商户");
    }

    void openConnectScreen() {
        auto connect = std::make_unique<LanyaViewController>();
        connect->posSn_lanyaVC = serials::kLibrary;
        phone.open(std::move(connect));
    }
};

TEST(ReaderFamilies, GoByTheSerialsBeginning) {
    for (const char* serial : {"", "041", " 0411", "ac0000000001", "3500000000000001"})
        EXPECT_EQ(ReaderFamily::of(serial), nullptr) << serial;

    // Reported serial, stored serial, expected result. 041100000001 matches 04110000000199
    // although the stored one is two characters longer, while the 13-character 0411000000019 fails
    // even against itself.
    const std::tuple<QString, QString, bool> cases[] = {
        {"041100000001", "04110000000199", true},       {"0411000000019", "0411000000019", false},
        {"20150000000001E7", "2015000000000199", true}, {"2015", "2015", false},
        {"AC00000001(BT)", "AC00000001", true},         {"AC0000000", "AC00000001", false},
    };
    // The family is looked up by the stored serial and dereferenced, so each posSn in the table
    // must belong to one.
    for (const auto& [reported, posSn, isMatch] : cases)
        EXPECT_EQ(ReaderFamily::of(posSn)->matches(reported, posSn), isMatch) << reported.toStdString();
}

TEST_F(ReaderChoice, DefaultMerchantWithAConnectedReaderGoesStraightToTheCard) {
    cashier.enterAmount("1");
    phone.waitFor("26.00").tap("设置为默认商户").screenshot();
    EXPECT_FALSE(phone.sees("旧机商户"));
    cashier.reachReader();
    phone.back().wait(1s);
    // Leaving the card screen must also end the reader's wait, or a card could still be read for
    // the abandoned amount.
    EXPECT_FALSE(reader.isWaitingForCard());

    phone.keys("2").tap("请刷卡");
    EXPECT_TRUE(phone.screen<BCardConsumeEnterViewController>());
    cashier.awaitReader();
    // 2'00 and not 12'00: the 1 entered before is gone on return.
    EXPECT_EQ(reader.amountFen(), 2'00);
}

TEST_F(ReaderChoice, OtherMerchantsPaymentTakesItsReaderAndTerms) {
    CardReader& aldun = *world.reader(serials::kAldun);
    aldun.setPresent(true);
    cashier.enterAmount("1");
    phone.tap("设置为默认商户").tap(account.merchants[1].name);
    Cashier(phone, aldun).reachReader();
    // The shop's own terms: its rate 0.0078 is shown as 0.78%, its 26 as 26.00.
    EXPECT_TRUE(phone.sees("0.78%") && phone.sees("26.00"));
    phone.screenshot("long-name");
    EXPECT_FALSE(AccountInfo::defaultMerchant());
    Cashier(phone, aldun).present(cards::debitStripe).enterPin("123456").sign();
    phone.tap("提交");
    expectCharged(1'00, cards::debitStripe);
    EXPECT_EQ(server.ledger().back().customerNo, "8610000011");
}

TEST_F(ReaderChoice, ListStoresOnlyWhatCanBeChosen) {
    openList("青禾便利店");
    phone.tap("设置为默认商户").tap("旧机商户").screenshot("list").tap("确定");
    openList("旧机商户");
    phone.screenshot("inactive-current").back();
    EXPECT_EQ(AccountInfo::defaultMerchant().value().posSn, serials::kLibrary);

    // The first name is in no row and the second is a shop that cannot be chosen; confirming with
    // either must leave the stored merchant alone.
    for (const char* name : {"没有的商户", "旧机商户"}) {
        openList(name);
        // A merchant that no reader serves stays grey, even as the current one.
        const QList<QLabel*> titles = phone.screen()->findChildren<QLabel*>();
        const auto title = std::ranges::find(titles, QString("旧机商户"), &QLabel::text);
        ASSERT_NE(title, titles.end());
        EXPECT_EQ((*title)->palette().color(QPalette::WindowText), ui::kGrey) << name;
        phone.tap("确定");
        EXPECT_EQ(AccountInfo::defaultMerchant().value().posSn, serials::kLibrary) << name;
    }

    openList("青禾便利店");
    EXPECT_FALSE(phone.tap("日用百货").screenshot("without-reader").sees("设置为默认商户"));
    phone.tap("确定").waitForScreen<mainViewController>();
    EXPECT_TRUE(phone.sees("日用百货"));
    EXPECT_FALSE(AccountInfo::load().value().isDefaultSelected);
}

TEST_F(ReaderChoice, ActiveRowIsGreyWhilePressedAndAGreyOneStaysAsItIs) {
    openList("青禾便利店");
    auto& list = phone.widget<ui::TableView>();
    const auto titleOf = [&](const QString& name) -> QWidget& {
        const QList<QLabel*> titles = list.findChildren<QLabel*>();
        return **std::ranges::find(titles, name, &QLabel::text);
    };
    // Left of the check mark's room.
    const auto backgroundOf = [&](const QString& name) {
        const QWidget& title = titleOf(name);
        return phone.colorAt(list, QPoint(4, title.mapTo(&list, title.rect().center()).y()));
    };
    const struct {
        const char* name;
        QColor pressed;
    } rows[] = {{"日用百货", ui::kRowPressed}, {"旧机商户", QColor(236, 236, 236)}};
    for (const auto& row : rows) {
        const QColor unpressed = backgroundOf(row.name);
        // The finger stays down until lift(), so the next check sees the pressed colour.
        phone.touch(titleOf(row.name), {2, 2});
        EXPECT_EQ(backgroundOf(row.name), row.pressed) << row.name;
        if (row.pressed == ui::kRowPressed) phone.screenshot("pressed");
        // The inner parentheses make the comma an operator: the finger is lifted first, then the
        // colour is read. Without them the macro would get three arguments.
        EXPECT_EQ((phone.lift(), backgroundOf(row.name)), unpressed) << row.name;
    }
    // The active one was chosen on release.
    EXPECT_FALSE(phone.sees("设置为默认商户"));
}

TEST_F(ReaderChoice, ScanOffersOnlyTheBoundReaderAndStartsAgainOnReturn) {
    LibraryReader stranger(world.bluetooth, "041100000002");
    stranger.setPresent(true);
    reader.setPresent(false);
    openConnectScreen();
    phone.wait(1s).screenshot("library-scanning");
    EXPECT_FALSE(phone.wait(10s).sees("0411"));

    reader.setPresent(true);
    // A screen is put on top and popped at once, which brings the connect screen back and has to
    // start its scan again.
    phone.open(std::make_unique<ViewController>()).screen()->pop();
    phone.waitFor("请选择已绑定的设备").tap("确定");

    // Refuses one authentication, so the first tap fails and the second connects.
    reader.refuseNext(LibraryReader::kDeviceAuth, LibraryReader::kRefused);
    phone.tap(serials::kLibrary).waitFor("未连接");
    EXPECT_FALSE(ShareOrvek::shareOrvek().orvek()->isConnected);
    phone.tap(serials::kLibrary).waitFor("已连接").screenshot("library-connected").back();
    // The connection outlives the screen that made it.
    EXPECT_TRUE(ShareOrvek::shareOrvek().orvek()->isConnected);
    reader.setPresent(false);
    phone.wait(1s);
    EXPECT_FALSE(ShareOrvek::shareOrvek().orvek()->isConnected);
}

TEST_F(ReaderChoice, UnusableRadioIsReported) {
    for (const auto& [state, text] :
         {std::pair(BluetoothState::Unsupported, "该平台/硬件不支持低耗能蓝牙4.0"),
          std::pair(BluetoothState::Unauthorized, "该应用程序还未被授权使用低耗能蓝牙4.0")}) {
        world.bluetooth.setState(state);
        openConnectScreen();
        phone.waitFor(text).tap("确定").back();
    }
}

}  // namespace
}  // namespace vantelo

#include "app/binding/BCardLinkFailViewController.h"
#include "app/binding/BCardLinkViewController.h"
#include "app/binding/BindPosViewController.h"
#include "app/binding/LanyaViewController.h"
#include "app/binding/MultiDevicesSelectVC.h"
#include "app/login/LoginViewController.h"
#include "app/payment/ConsumeViewController.h"
#include "platform/devices/Devices.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/TableView.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/journeys/records/RecordsJourney.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ReaderCrowd.h"

namespace vantelo {
namespace {

using namespace sandbox;

constexpr char kBindAction[] = "AddCustomerBindDevice.action";

struct Binding : RecordsJourney {
    Phone& chooseModel(const DemoReader& demo) { return logIn(logins::kNewcomer).tap("余额查询").tap(demo.model); }
    qsizetype requestCount() const { return server.requests(kBindAction).size(); }

    ZezovReader& zezov = world.reader<ZezovReader>(serials::kZezov);
};

VANTELO_ON_EACH_FAMILY(FirstDay);

TEST_P(FirstDay, NewcomerIsRefusedAHeldReaderThenBindsANewOnePaysAndWithdraws) {
    const DemoReader demo = GetParam();
    CardReader& newReader = *world.reader(demo.newSerial);
    for (const char* serial : {serials::kLibrary, serials::kNewLibrary, serials::kAldun, serials::kNewAldun})
        world.reader(serial)->setPresent(true);
    logIn(logins::kNewcomer).tap("刷卡").screenshot().tap(demo.model);
    if (demo.kind == QString("zezov")) {
        phone.wait(1s).screenshot();
        reader.setPresent(true);
        phone.waitFor("该机具已被其他商户绑定").tap("确定").waitFor("未绑定刷卡器");
        newReader.setPresent(true);
        phone.tap("刷卡").tap(demo.model);
    } else {
        phone.waitFor(demo.newSerial).wait(3s).screenshot(demo.kind);
        EXPECT_THAT(phone.texts().filter(QRegularExpression("^(0411|AC00)")),
                    testing::UnorderedElementsAre(demo.serial, demo.newSerial));
        phone.tap(demo.serial).waitFor("绑定失败,请重新绑定").waitForScreen<BindPosViewController>();
        phone.tap(demo.model).waitFor(demo.newSerial).tap(demo.newSerial);
    }
    phone.waitFor("绑定成功").waitForScreen<mainViewController>();
    EXPECT_TRUE(phone.sees(demo.newSerial));
    EXPECT_EQ(server.requests(kBindAction).first()["sn"], demo.serial);
    EXPECT_EQ(server.requests(kBindAction).last(),
              (QJsonObject{{"city", "北京市"}, {"username", logins::kNewcomer}, {"sn", demo.newSerial}}));
    EXPECT_EQ(server.account(demo.login)->merchants[0].posSn, demo.serial);

    Cashier(phone, newReader).pay("16384.03", cards::debitStripe);
    phone.waitFor("签购单")
        .back()
        .tap("账单")
        .waitFor("收入:16384.03元")
        .tap("6222*****4820")
        .tap("提现")
        .waitFor("已提交");
    EXPECT_FALSE(phone.canTap("已提交"));
    EXPECT_TRUE(server.ledger().at(0).isWithdrawn);
}

VANTELO_ON_EACH_FAMILY(LostBinding);

// The server binds the reader, and its answer is cut off, comes past the phone's wait or comes twice; or it refuses a
// binding because the merchant holds a reader already, as after such a loss. Each time the phone reads what the server
// holds for the merchant and says which reader is bound, and home takes a card with it; the server changed once.
TEST_P(LostBinding, ReaderThatTheServerHoldsIsBoundAndSaidSo) {
    const DemoReader demo = GetParam();
    const auto unbind = [&] { server.account(logins::kNewcomer)->merchants[0].posSn.clear(); };
    struct Case {
        Work mishap;
        // The reader offered for binding, and what the phone then says.
        const char* offered;
        QString told;
    };
    const Case cases[] = {
        {[&] { server.faults.disconnect = 1; }, demo.newSerial, "绑定成功"},
        {[&] { server.faults.delay = 135s; }, demo.newSerial, "绑定成功"},
        {[&] { server.faults.repeat = 1; }, demo.newSerial, "绑定成功"},
        {[&] { server.account(logins::kNewcomer)->merchants[0].posSn = demo.newSerial; }, demo.newSerial, "绑定成功"},
        // The reader offered is held by another merchant, but the server names the merchant's own first.
        {[&] { server.account(logins::kNewcomer)->merchants[0].posSn = demo.newSerial; }, demo.serial,
         QString("已绑定刷卡器 ") + demo.newSerial},
    };
    logIn(logins::kNewcomer);
    for (const auto& [mishap, offered, told] : cases) {
        SCOPED_TRACE((told + " " + offered).toStdString());
        const qsizetype before = server.requests(kBindAction).size();
        server.faultyAction = kBindAction;
        mishap();
        world.reader(offered)->setPresent(true);
        phone.tap("刷卡").tap(demo.model);
        if (demo.kind != QString("zezov")) phone.waitFor(offered).tap(offered);
        phone.waitFor(told, 150s).waitForScreen<mainViewController>();
        EXPECT_TRUE(phone.sees(QString("终端号 ") + demo.newSerial));
        EXPECT_EQ(server.requests(kBindAction).size(), before + 1);
        EXPECT_EQ(server.account(logins::kNewcomer)->merchants[0].posSn, demo.newSerial);
        phone.tap("刷卡").waitForScreen<ConsumeViewController>();

        server.faults = {};
        world.reader(offered)->setPresent(false);
        unbind();
        phone.screen()->popToRoot();
        logIn(logins::kNewcomer);
    }
}

// The row of a list in which no reader is named.
constexpr char kNoReaders[] = "设备列表";

TEST_F(Binding, BluetoothSendsNothingWithoutACityOrAReader) {
    const auto place = std::exchange(world.geocoder.address, std::nullopt);
    chooseModel(kLibraryReader).tap(kNoReaders).waitFor("当前未获取到地理位置,请重新绑定设备").tap("确定");
    phone.tap("岫澜").wait(2s);
    world.geocoder.address = place;
    phone.wait(5s).tap(kNoReaders).wait(2s).back().back().waitForScreen<mainViewController>();
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(Binding, BluetoothReadersAreNamedOnceTheCityIsKnown) {
    world.reader(serials::kLibrary)->setPresent(true);
    const auto place = std::exchange(world.geocoder.address, std::nullopt);
    // The reader has a row, but a blank one.
    chooseModel(kLibraryReader).waitUntil([&] { return !phone.canTap(kNoReaders); }, "the reader's row").wait(2s);
    EXPECT_FALSE(phone.sees(serials::kLibrary));
    world.geocoder.address = place;
    phone.waitFor(serials::kLibrary);

    // Nothing found leaves the blank row alone.
    phone.back().tap(kAldunReader.model).wait(6s).screenshot("nothing-found");
    EXPECT_TRUE(phone.canTap(kNoReaders));
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(Binding, BluetoothStaysAfterALostReplyAndClosesAfterARefusal) {
    world.reader(serials::kLibrary)->setPresent(true);
    chooseModel(kLibraryReader);
    const qsizetype reads = server.requests("GetMerchantsNew.action").size();
    server.answerNextWithBody(kBindAction, "<html>");
    phone.tap(serials::kLibrary).waitFor("绑定失败,请重新绑定");
    server.answerNextWithBody(kBindAction, R"({"responseData": {"code": "0"}})");
    phone.tap(serials::kLibrary).waitForScreen<BindPosViewController>();
    server.expireSessions();
    phone.tap("岫澜").tap(serials::kLibrary).waitForScreen<LoginViewController>();
    EXPECT_EQ(requestCount(), 3);
    // Each failure stood once the server's list showed no reader for the merchant.
    EXPECT_EQ(server.requests("GetMerchantsNew.action").size(), reads + 2);
}

// A crowd of readers round the phone, or a radio that advertises their names: each name heard costs the phone what
// one of the first did, in work and in memory, however many came before it. Counted in blocks allocated, which repeat
// however busy the machine is (and are not counted under AddressSanitizer).
struct ReaderCrowds : Binding, testing::WithParamInterface<DemoReader> {
    struct Cost {
        std::size_t allocations;
        std::int64_t held;
    };
    // Of so many more names, heard at once, until the phone has taken them.
    Cost hear(int names) {
        const PeakMemory memory;
        for (int name = 0; name < names; ++name) crowd.hearNext();
        phone.wait(0s);
        return {memory.allocations(), memory.held()};
    }

    const bool isLibrary = GetParam().kind == kLibraryReader.kind;
    ReaderCrowd crowd{isLibrary ? "04119" : "AC009", isLibrary ? 12 : 10};
};

TEST_P(ReaderCrowds, EachNameHeardCostsAsOneOfTheFirst) {
    // What one growth of a list's storage may take, in a hundred names' time.
    constexpr std::int64_t kGrowth = 128 << 10;
    logIn(logins::kNewcomer).tap("余额查询");
    devices().bluetooth = &crowd;
    phone.tap(GetParam().model).wait(1s);
    hear(10);
    const Cost early = hear(100);
    hear(790);
    const Cost late = hear(100);
    EXPECT_LE(late.allocations, early.allocations + early.allocations / 10) << early.allocations;
    EXPECT_LE(late.held, early.held + kGrowth) << early.held;

    // Every one of them is listed, in the order heard.
    EXPECT_TRUE(phone.sees(crowd.nameOf(0)));
    auto& list = phone.widget<ui::TableView>();
    list.scrollTo(list.maxOffset());
    phone.wait(0s);
    EXPECT_TRUE(phone.sees(crowd.nameOf(999)) && !phone.sees(crowd.nameOf(0)));
}

INSTANTIATE_TEST_SUITE_P(Records, ReaderCrowds, testing::Values(kLibraryReader, kAldunReader),
                         [](const auto& info) { return info.param.kind; });

TEST_F(Binding, AudioNeedsTheLocationAndACharge) {
    world.location.isDenied = true;
    zezov.batteryLevel = ZezovReader::kFlatBattery;
    chooseModel(kZezovReader).waitFor("定位服务当前可能尚未打开，请设置打开！").tap("确定");
    world.location.isDenied = false;
    phone.tap("ZEZOV").wait(1s);
    zezov.setPresent(true);
    phone.waitFor("正在获取ZEZOV序列号").waitFor("当前电量不足").tap("确定").waitUntilIdle();
    zezov.setPresent(false);
    phone.waitFor("请连接ZEZOV完成绑定").tap("确定");
    zezov.faults.silent = true;
    zezov.setPresent(true);
    phone.waitFor("请检查音频设备电量是否充足").tap("确定").waitUntilIdle();
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(Binding, AudioFailureReturnsToTheChoiceAndARefusalGoesHome) {
    zezov.setSerial("2015000000000899");
    zezov.setPresent(true);
    server.answerNextWithBody(kBindAction, "");
    server.answerNext(kBindAction, refusal("机具已被占用"));
    chooseModel(kZezovReader).waitFor("绑定失败").waitForScreen<BindPosViewController>();
    phone.tap("ZEZOV").waitFor("机具已被占用").tap("确定").waitFor("未绑定刷卡器");

    // The server is sent fourteen characters, and the home screen shows them all.
    phone.tap("刷卡").tap("ZEZOV").waitFor("终端号 2015000000000899");
    EXPECT_EQ(server.requests(kBindAction).last()["sn"], "20150000000008");
}

TEST_F(Binding, ReaderButtonSwitchesBetweenFamilies) {
    logInWith(kLibraryReader);
    phone.tap("机具").waitFor("请选择已绑定的设备").tap("确定").tap(serials::kLibrary).waitFor("已连接").wait(1s);
    EXPECT_TRUE(phone.screen<LanyaViewController>());

    server.account(logins::kLibrary)->merchants << Merchant{"青禾二店", "8610000011", "AC0000000177"}
                                                << Merchant{"青禾三店", "8610000012", "AC00000002"};
    phone.screen()->popToRoot();
    logIn().tap("机具").waitFor("岫澜").screenshot();
    EXPECT_EQ(phone.texts().count("蔚岑"), 1);
    phone.tap("蔚岑").back().back().waitFor("青禾二店");
    EXPECT_TRUE(phone.texts().contains("终端号 AC00000001"));
}

TEST_F(Binding, ReaderListShowsFamiliesOnly) {
    auto list = std::make_unique<MultiDevicesSelectVC>();
    list->dataArr = {{"青禾便利店", serials::kLibrary, "8610000001"}, {"青禾二店", "3500000000000001", "8610000002"}};
    phone.open(std::move(list));
    EXPECT_THAT(phone.texts(), testing::UnorderedElementsAre("选择机具", "岫澜"));
    // A reader of no family has a blank row, which opens a connect screen that connects nothing.
    const QList<ui::Tappable*> rows = phone.screen()->findChildren<ui::Tappable*>();
    ASSERT_EQ(rows.size(), 2);
    phone.tap(*rows.last()).waitForScreen<LanyaViewController>();
    EXPECT_TRUE(phone.screen<LanyaViewController>()->posSn_lanyaVC.isEmpty());
    phone.back().back().open(std::make_unique<MultiDevicesSelectVC>());
    EXPECT_THAT(phone.texts(), testing::ElementsAre("选择机具"));
}

TEST_F(Binding, InformationPagesKnowEachModel) {
    const struct {
        const char *serial, *picture, *link;
    } cases[] = {
        {"041100000001", "renkol2", "蓝牙"},      {"20150000000001", "zezov2", "音频"},
        {"AC00000001", "aldun", "蓝牙"},          {"3500000000000001", "reader35", "蓝牙"},
        {"6500000000000001", "reader65", "蓝牙"}, {"3500100000000001", "BankCard-Link-Logo2", "蓝牙"},
    };
    for (const auto& [serial, picture, link] : cases) {
        auto screen = std::make_unique<BCardLinkViewController>();
        screen->transPossn = serial;
        phone.open(std::move(screen)).screenshot(picture);
        EXPECT_EQ(phone.widget<ui::ImageView>().image(), picture);
        EXPECT_TRUE(phone.sees(serial) && phone.sees(link)) << serial;
        phone.back();
    }
    EXPECT_EQ(phone.open(std::make_unique<BCardLinkFailViewController>()).screenshot().texts().count("未绑定"), 3);
}

}  // namespace
}  // namespace vantelo

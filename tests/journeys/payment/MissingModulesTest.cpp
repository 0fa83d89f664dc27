#include "app/payment/BCardConsumePasswordViewController.h"
#include "app/payment/BCardPasswordViewController.h"
#include "app/shell/CustomAlertView.h"
#include "platform/core/BackendModule.h"
#include "platform/core/Ciphers.h"
#include "platform/core/Random.h"
#include "platform/devices/Devices.h"
#include "platform/devices/qt/MissingDevices.h"
#include "readers/aldun/protocol/Frames.h"
#include "sandbox/readers/aldun/AldunBluetoothReader.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/journeys/payment/PaymentJourney.h"
#include "tests/support/WithoutModule.h"

namespace vantelo {
namespace {

using namespace sandbox;

const QString kIncomplete = CustomAlertView::kProgramIncomplete;

// Whatever a card's number or PIN goes with.
constexpr const char* kCardActions[] = {"FindCardType.action", "AuthenticationVerify.action", "DoTrans.action",
                                        "BalanceInquiry.action"};

template <class Reader, const char* login, const char* serial>
struct WithoutTheCiphers : PaymentJourney<Reader, login, serial> {
    void SetUp() override {
        if (inProcessWithout("ciphers")) PaymentJourney<Reader, login, serial>::SetUp();
    }

    bool isHere() const { return qEnvironmentVariableIsSet("VANTELO_TEST_WITHOUT_MODULE"); }

    void expectNoCardSent() const {
        for (const char* action : kCardActions)
            EXPECT_THAT(this->server.requests(action), testing::IsEmpty()) << action;
        EXPECT_TRUE(this->server.ledger().empty());
    }

    // On the PIN screen, with these digits typed before each tap; the alert's own 确定 closes it.
    template <class PinScreen = BCardConsumePasswordViewController>
    void expectEveryConfirmTold(const QString& pin) {
        Phone& phone = this->phone;
        phone.waitFor("输入密码");
        for (int tap = 0; tap < 3; ++tap) {
            phone.keys(pin).tap("确定").waitFor(kIncomplete);
            EXPECT_TRUE(phone.template screen<PinScreen>()) << tap;
            phone.tap("确定").wait(1s);
            EXPECT_FALSE(phone.sees(kIncomplete)) << tap;
        }
        expectNoCardSent();
    }
};

using WithoutTheCiphersAldun = WithoutTheCiphers<AldunBluetoothReader, logins::kAldun, serials::kAldun>;
using WithoutTheCiphersZezov = WithoutTheCiphers<ZezovReader, logins::kZezov, serials::kZezov>;
using WithoutTheCiphersLibrary = WithoutTheCiphers<CardReader, logins::kLibrary, serials::kLibrary>;

// Neither the PIN typed on the phone nor the card's number can be enciphered: at every 确定 the screen stays, keeping
// the card, and the merchant is told why; neither goes to the server in any form.
TEST_F(WithoutTheCiphersAldun, PinTypedOnThePhoneIsNotSent) {
    if (!isHere()) return;
    cashier.enterAmount("4").reachReader().present(cards::debitChip);
    expectEveryConfirmTold("123456");
}

TEST_F(WithoutTheCiphersZezov, CardWithoutAPinIsNotSent) {
    if (!isHere()) return;
    cashier.enterAmount("3").reachReader().present(cards::debitChip);
    expectEveryConfirmTold("");
}

// The same for a balance inquiry.
TEST_F(WithoutTheCiphersZezov, InquiryIsNotSent) {
    if (!isHere()) return;
    phone.tap("余额查询");
    cashier.reachReader().present(cards::debitChip);
    expectEveryConfirmTold<BCardPasswordViewController>("");
}

// Above the system limit the card's number is asked about before anything else: the read is told and leads back to
// the amount, where the next card is told again.
TEST_F(WithoutTheCiphersAldun, CardToBeVerifiedIsToldAtEveryRead) {
    if (!isHere()) return;
    phone.tap("刷卡");
    for (int read = 0; read < 2; ++read) {
        phone.keys("50000.01").wait(1s).tap("请刷卡");
        cashier.reachReader().present(cards::debitChip);
        phone.waitFor(kIncomplete).waitForScreen<ConsumeViewController>();
        phone.tap("确定").wait(1s);
        EXPECT_FALSE(phone.sees(kIncomplete));
    }
    expectNoCardSent();
}

// A library reader is authenticated with the system's random bytes, for which the tests' seeded generator would stand
// in: each tap on the reader to connect it is told, and no card is asked for.
TEST_F(WithoutTheCiphersLibrary, ReaderIsToldAtEveryTapToConnectIt) {
    if (!isHere()) return;
    Random::unseed();
    cashier.enterAmount("4");
    phone.waitFor("商户选择").tap("确定");
    phone.waitFor("请选择已绑定的设备").tap("确定");
    for (int tap = 0; tap < 3; ++tap) {
        phone.tap(serials::kLibrary).waitFor(kIncomplete);
        phone.tap("确定").wait(5s);
        EXPECT_FALSE(phone.sees(kIncomplete)) << tap;
    }
    EXPECT_FALSE(reader.isWaitingForCard());
    expectNoCardSent();
}

// The reader's track data cannot be deciphered, and the swipe is told rather than waited on in silence.
TEST_F(WithoutTheCiphersZezov, SwipeIsToldAndNothingSent) {
    if (!isHere()) return;
    cashier.enterAmount("3").reachReader().present(cards::debitStripe);
    phone.waitFor(kIncomplete);
    EXPECT_FALSE(phone.sees("输入密码"));
    expectNoCardSent();
}

// Without the system's generator nothing is drawn: no random bytes, no Aldun command, and the program goes on.
TEST(WithoutTheCiphersAtAll, NothingIsDrawnAndTheProgramGoesOn) {
    if (!inProcessWithout("ciphers")) return;
    QStringList refused;
    const Owner observer;
    NotificationCenter::observe(observer, BackendModule::kMissing, [&](const QString& module) { refused << module; });
    Random::unseed();
    EXPECT_FALSE(Random::bytes(8));
    EXPECT_FALSE(Random::digits(6));
    EXPECT_FALSE(aldun::appendCommandMac("0102", Bytes(16, 0x11)));
    EXPECT_FALSE(Ciphers::system());
    EXPECT_GE(refused.size(), 4);
    EXPECT_EQ(refused.count("ciphers"), refused.size());
}

// Each device whose module is missing is as on a phone without it, and the operation that needs it is refused: the
// merchant is told that the program is incomplete, never that the network is down, and no card reaches the server.
struct MissingDevice {
    const char* module;
    const char* login;
    void (*install)();
    std::function<void(Phone&)> operate;
};

template <class Missing, auto field>
void install() {
    static Missing missing;
    devices().*field = &missing;
}

// From the home screen through the merchant choice and the reader's, as far as the screens go.
std::function<void(Phone&)> payWith(const char* serial) {
    return [serial](Phone& phone) {
        phone.tap("刷卡").keys("3").wait(50ms).tap("请刷卡");
        while (!phone.sees(kIncomplete)) {
            phone.waitUntil([&] { return phone.sees(kIncomplete) || phone.canTap("确定"); }, "the way to the reader");
            if (phone.sees(kIncomplete)) break;
            const bool isOffered = phone.sees("请选择已绑定的设备");
            phone.tap("确定");
            if (isOffered) phone.tap(serial);
        }
    };
}

const MissingDevice kMissingDevices[] = {
    {"http", nullptr, install<missing::NoHttp, &Devices::http>,
     [](Phone& phone) { phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录"); }},
    {"location", logins::kLibrary, install<missing::NoLocation, &Devices::location>,
     [](Phone& phone) { phone.tap("刷卡"); }},
    {"sound", logins::kZezov, install<missing::NoAudioJack, &Devices::audioJack>, payWith(serials::kZezov)},
    {"bluetooth", logins::kLibrary, install<missing::NoBluetooth, &Devices::bluetooth>, payWith(serials::kLibrary)},
    {"camera", logins::kNewcomer, install<missing::NoCamera, &Devices::camera>,
     [](Phone& phone) { phone.tap("实名认证").tap("现在绑定").tap("身份证正面").tap("拍照"); }},
};

struct WithoutTheDevicesModule : Journey, testing::WithParamInterface<MissingDevice> {};

TEST_P(WithoutTheDevicesModule, ItsOperationIsRefusedAndToldAsTheProgramIncomplete) {
    const MissingDevice& device = GetParam();
    world.reader<ZezovReader>(serials::kZezov).setPresent(true);
    if (device.login) logIn(device.login);
    device.install();
    device.operate(phone);
    phone.waitFor(kIncomplete);
    for (const char* misleading : {"网络异常", "检测网络", "网络连接"})
        EXPECT_FALSE(phone.sees(misleading)) << misleading;
    for (const char* action : kCardActions) EXPECT_THAT(server.requests(action), testing::IsEmpty()) << action;
    if (!device.login) {
        EXPECT_THAT(server.requests("LoginNew.action"), testing::IsEmpty());
    }
    // Closed, it is not told again while the screen tries again by itself; what the merchant tries anew is.
    phone.tap("确定").wait(5s);
    EXPECT_FALSE(phone.sees(kIncomplete));
    if (!device.login) {
        phone.tap("登录").waitFor(kIncomplete);
        EXPECT_FALSE(phone.sees("检测网络"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, WithoutTheDevicesModule, testing::ValuesIn(kMissingDevices),
                         [](const auto& device) { return std::string(device.param.module); });

}  // namespace
}  // namespace vantelo

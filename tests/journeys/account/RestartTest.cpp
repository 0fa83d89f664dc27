#include <QDir>

#include "app/account/AccountInfoVC.h"
#include "app/login/LoginViewController.h"
#include "app/net/Util.h"
#include "app/shell/AccountInfo.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Shared.h"
#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"
#include "tests/support/Journey.h"

namespace vantelo {
namespace {

using namespace sandbox;

// The application, and the world around it, started again on the files it left, as after the phone was switched off.
class Restarts : public testing::Test {
protected:
    Restarts() { start(); }

    void restart() {
        phone.reset();
        application.reset();
        world.reset();
        endSharedInstances();
        dropAllWork();
        devices() = {};
        start();
    }

    Phone& logIn() {
        const QString password = world->server.account(logins::kLibrary)->password;
        phone->type("手机号", logins::kLibrary).type("密码", password).tap("登录");
        phone->waitForScreen<mainViewController>();
        return phone->waitFor("￥");
    }

    std::optional<World> world;
    std::optional<AppDelegate> application;
    std::optional<Phone> phone;

private:
    void start() {
        world.emplace();
        application.emplace();
        phone.emplace(application->window());
    }
};

// A merchant's name as the server may give it, and whether the settings file can take it.
struct ChosenName {
    const char* label;
    QString name;
    bool isKept;
};

class RestartsAfterAChoice : public Restarts, public testing::WithParamInterface<ChosenName> {};

// A name longer than the settings file may hold is the server's to give, and costs the phone nothing it kept: the
// choice lasts for the run, and the other users' choices and the other settings are there after a restart. The file's
// bound is of the bytes written, with their escapes, so a name just under it is kept.
TEST_P(RestartsAfterAChoice, OfADefaultMerchantKeepsEveryOtherUsersChoice) {
    const auto [label, name, isKept] = GetParam();
    const QString other = "13900000009";
    const auto others = [&] {
        const QString library = Util::get_username();
        Util::setLogin(other, "8610000099", serials::kAldun);
        const std::optional<AccountInfo> choice = AccountInfo::load();
        Util::setLogin(library, {}, {});
        return choice ? choice->merchant.merchantName : QString();
    };
    // The file of before holds every user's choice in one list.
    UserSettings::standard().set("accountInfo", QJsonArray{QJsonObject{{"tel", other},
                                                                       {"posSn", serials::kAldun},
                                                                       {"customerNo", "8610000099"},
                                                                       {"merchantName", "青禾花店"},
                                                                       {"isDefaultSelected", "1"}}});
    ASSERT_EQ(others(), "青禾花店");
    world->server.account(logins::kLibrary)->merchants[0].name = name;
    logIn().tap("账户").waitForScreen<AccountInfoVC>();
    phone->waitUntilIdle().tap("切换商户").tap("设置为默认商户").tap("确定").waitForScreen<AccountInfoVC>();
    ASSERT_EQ(AccountInfo::defaultMerchant().value().merchantName, name);
    const QString channelId = UserSettings::standard().text("channelId");
    ASSERT_FALSE(channelId.isEmpty());
    // Another user's choice made in the same run.
    const QString library = Util::get_username();
    Util::setLogin(other, "8610000099", serials::kAldun);
    AccountInfo{{.merchantName = "青禾花坊", .posSn = serials::kAldun, .customerNo = "8610000099"}, true}.store();
    Util::setLogin(library, {}, {});
    ASSERT_EQ(AccountInfo::defaultMerchant().value().merchantName, name);

    restart();
    EXPECT_LE(QFile(privateDataDirectory() + "/settings.json").size(), UserSettings::kLargestFile);
    EXPECT_EQ(QDir(privateDataDirectory()).entryList(QDir::Files), QStringList{"settings.json"});
    EXPECT_EQ(UserSettings::standard().text("channelId"), channelId);
    EXPECT_EQ(others(), "青禾花坊");
    logIn();
    const std::optional<MerchantChoice> chosen = AccountInfo::defaultMerchant();
    EXPECT_EQ(chosen.has_value(), isKept) << label;
    // A choice that was not kept leaves the user without a default, so a card payment asks for the merchant.
    if (isKept) {
        EXPECT_TRUE(chosen->merchantName == name);
    } else {
        phone->tap("刷卡").keys("1").wait(50ms).tap("请刷卡").waitFor("商户选择");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RestartsAfterAChoice,
    testing::Values(ChosenName{"Letters", QString(1'048'400, 'x'), false},
                    // Each written as \", twice the bytes of the text.
                    ChosenName{"Quotes", QString(600'000, '"'), false},
                    // Three bytes of UTF-8 each, though the text has half as many characters as the file may hold.
                    ChosenName{"Chinese", QString(1 << 19, u'店'), false},
                    // The rest of the file is some hundreds of bytes.
                    ChosenName{"JustUnder", QString(UserSettings::kLargestFile - 2048, 'x'), true}),
    [](const testing::TestParamInfo<ChosenName>& info) { return info.param.label; });

TEST_F(Restarts, LoginOffersTheLastUsersNumberButNeverThePassword) {
    const QString password = world->server.account(logins::kLibrary)->password;
    logIn();
    restart();
    phone->waitForScreen<LoginViewController>();
    EXPECT_THAT(phone->texts(), testing::IsSupersetOf({QString(logins::kLibrary), QString("请输入登录密码")}));
    phone->screenshot("remembered");
    QFile settings(privateDataDirectory() + "/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(password.toUtf8()));
    phone->type("密码", password).tap("登录").waitForScreen<mainViewController>();
}

}  // namespace
}  // namespace vantelo

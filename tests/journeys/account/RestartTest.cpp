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

// A name longer than the settings file may be is the server's to give, and costs the phone nothing it kept.
TEST_F(Restarts, DefaultMerchantWithANameTooLongToKeepCostsNoOtherSetting) {
    const QJsonArray others{QJsonObject{{"tel", "13900000009"},
                                        {"posSn", serials::kAldun},
                                        {"customerNo", "8610000099"},
                                        {"merchantName", "青禾花店"},
                                        {"isDefaultSelected", "1"}}};
    UserSettings::standard().set("accountInfo", others);
    world->server.account(logins::kLibrary)->merchants[0].name = QString(1 << 19, u'店');  // 1.5 MiB in UTF-8
    logIn().tap("账户").waitForScreen<AccountInfoVC>();
    phone->waitUntilIdle().tap("切换商户").tap("设置为默认商户").tap("确定").waitForScreen<AccountInfoVC>();
    ASSERT_TRUE(AccountInfo::defaultMerchant());
    const QString channelId = UserSettings::standard().text("channelId");
    ASSERT_FALSE(channelId.isEmpty());
    // Nor does it cost the choices that other users make in the same run.
    const QString library = Util::get_username();
    Util::setLogin("13900000009", "8610000099", serials::kAldun);
    AccountInfo{{.merchantName = "青禾花坊", .posSn = serials::kAldun, .customerNo = "8610000099"}, true}.store();
    Util::setLogin(library, {}, {});
    ASSERT_TRUE(AccountInfo::defaultMerchant());
    const QJsonValue othersChanged = UserSettings::standard().value("accountInfo");

    restart();
    EXPECT_EQ(UserSettings::standard().text("channelId"), channelId);
    EXPECT_EQ(UserSettings::standard().value("accountInfo"), othersChanged);
    EXPECT_TRUE(UserSettings::standard().value("accountInfo").toArray()[0].toObject()["merchantName"] == "青禾花坊");
    EXPECT_EQ(QDir(privateDataDirectory()).entryList(QDir::Files), QStringList{"settings.json"});
    // The choice was not kept, so a card payment asks for the merchant, as for a user who has no default.
    logIn().tap("刷卡").keys("1").wait(50ms).tap("请刷卡").waitFor("商户选择");
}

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

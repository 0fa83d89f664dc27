#include <QAbstractButton>
#include <QLabel>

#include "app/account/BindViewController.h"
#include "app/payment/BCardConsumePasswordViewController.h"
#include "app/payment/BCardPasswordViewController.h"
#include "app/payment/keyBoard.h"
#include "app/records/TevoStatusViewController.h"
#include "platform/core/Configuration.h"
#include "platform/ui/ImageView.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

// What the card screens give for each display, each named by its size in points.
struct Stated {
    QSize screen;
    // The keypad's titles.
    int keyType;
    // The status screen's steps, squares, and the lines between them; their tops from the top of the screen's view,
    // which the design puts 64 points down the display.
    int step;
    std::array<int, 3> stepTops;
    QSize line;
    std::array<int, 2> lineTops;
    // The settlement card is bound on the smaller twin of its form.
    bool bindsOnTheTwin;
};

QString nameOf(QSize screen) {
    return QString("%1x%2").arg(screen.width()).arg(screen.height());
}

void PrintTo(const Stated& stated, std::ostream* out) {
    *out << nameOf(stated.screen).toStdString();
}

const Stated kStated[] = {
    {ui::kScreen320x480, 18, 70, {20, 160, 300}, {15, 40}, {100, 240}, true},
    {ui::kScreen320x568, 18, 88, {20, 178, 336}, {15, 40}, {123, 281}, false},
    {ui::kScreen375x667, 25, 103, {34, 214, 394}, {18, 47}, {152, 332}, false},
    {ui::kScreen414x736, 30, 114, {45, 241, 437}, {19, 52}, {174, 370}, false},
};

// The size is set before the application makes its window.
struct OnDisplay : testing::WithParamInterface<Stated> {
    OnDisplay() {
        Configuration::set("screen/width", QString::number(GetParam().screen.width()));
        Configuration::set("screen/height", QString::number(GetParam().screen.height()));
    }
};

struct CardScreens : OnDisplay, PaymentJourney<CardReader, logins::kLibrary, serials::kLibrary> {
    QRect placeOf(const QWidget& widget) const { return {widget.mapTo(phone.screen(), QPoint()), widget.size()}; }

    // Every text on show lies within the screen's view and is as tall as its type's line.
    void expectNothingCutOff() {
        const ui::Screen& screen = *phone.screen();
        for (const QWidget* shown : screen.findChildren<QWidget*>()) {
            const auto* text = qobject_cast<const QLabel*>(shown);
            const auto* title = qobject_cast<const QAbstractButton*>(shown);
            const bool hasText = (text && !text->text().isEmpty()) || (title && !title->text().isEmpty());
            if (!hasText || !shown->isVisibleTo(&screen)) continue;
            const QRect place = placeOf(*shown);
            EXPECT_TRUE(screen.rect().contains(place)) << shown->metaObject()->className() << " at " << place.y();
            EXPECT_GE(place.height(), QFontMetrics(shown->font()).height()) << shown->metaObject()->className();
        }
    }

    // The titles of the keypad on show: the digits, and the point where there is one.
    void expectKeyType(int type) {
        QStringList titles;
        for (const QAbstractButton* key : phone.widget<keyBoard>().findChildren<QAbstractButton*>()) {
            if (key->text().isEmpty()) continue;
            titles += key->text();
            EXPECT_EQ(key->font().pixelSize(), type) << key->text().toStdString();
        }
        EXPECT_GE(titles.size(), 10) << titles.join(' ').toStdString();
    }
};

TEST_P(CardScreens, KeypadsTitleTheirKeysInTheTypeOfTheDisplay) {
    const Stated& stated = GetParam();
    phone.tap("刷卡").waitForScreen<ConsumeViewController>();
    expectKeyType(stated.keyType);
    expectNothingCutOff();
    phone.screenshot(nameOf(stated.screen));

    phone.open(std::make_unique<BCardConsumePasswordViewController>()).waitFor("输入密码");
    expectKeyType(stated.keyType);
    expectNothingCutOff();
    phone.screenshot(nameOf(stated.screen));
    phone.open(std::make_unique<BCardPasswordViewController>()).waitFor("输入密码");
    expectKeyType(stated.keyType);
    expectNothingCutOff();
    phone.screenshot(nameOf(stated.screen));
}

TEST_P(CardScreens, StatusStepsStandWhereTheDisplayPutsThem) {
    const Stated& stated = GetParam();
    auto& status = phone.open(std::make_unique<TevoStatusViewController>()).waitForScreen<TevoStatusViewController>();
    std::vector<QRect> steps, lines;
    for (const QWidget* widget : status.findChildren<QWidget*>()) {
        const auto* image = dynamic_cast<const ui::ImageView*>(widget);
        if (!image) continue;
        // A step's picture shares its square with the caption.
        if (image->image().startsWith("Line"))
            lines.push_back(placeOf(*image));
        else
            steps.push_back(placeOf(*image->parentWidget()));
    }
    const auto byTop = [](const QRect& one, const QRect& other) { return one.top() < other.top(); };
    std::ranges::sort(steps, byTop);
    std::ranges::sort(lines, byTop);
    const int middle = stated.screen.width() / 2;
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t at = 0; at < steps.size(); ++at) {
        EXPECT_EQ(steps[at].top(), stated.stepTops[at]) << at;
        EXPECT_EQ(steps[at].size(), QSize(stated.step, stated.step)) << at;
        EXPECT_LE(std::abs(steps[at].center().x() - middle), 1) << at;
    }
    for (std::size_t at = 0; at < lines.size(); ++at) {
        EXPECT_EQ(lines[at].top(), stated.lineTops[at]) << at;
        EXPECT_EQ(lines[at].size(), stated.line) << at;
        EXPECT_LE(std::abs(lines[at].center().x() - middle), 1) << at;
    }
    expectNothingCutOff();
    phone.screenshot(nameOf(stated.screen));
}

TEST_P(CardScreens, SettlementCardIsAskedForOnTheFormOfTheDisplay) {
    account.settlementCard = {};
    NotificationCenter::post(notices::kQueryBasicInfo);
    phone.wait(1s);
    cashier.enterAmount("50000.01");
    phone.tap("现在就去");
    auto& form = phone.waitForScreen<BindBankCardViewController>();
    EXPECT_EQ(dynamic_cast<BindViewController*>(&form) != nullptr, GetParam().bindsOnTheTwin);
    EXPECT_TRUE(form.isFromConsume);
}

INSTANTIATE_TEST_SUITE_P(Displays, CardScreens, testing::ValuesIn(kStated),
                         [](const auto& stated) { return nameOf(stated.param.screen).toStdString(); });

}  // namespace
}  // namespace vantelo

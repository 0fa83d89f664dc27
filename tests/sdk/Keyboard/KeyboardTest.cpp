#include <QDir>
#include <QTest>

#include "sdk/Keyboard/OVKeyboardView.h"
#include "tests/sdk/LibraryBench.h"

namespace vantelo::sdk {
namespace {

class Keyboard : public LibraryBench {
protected:
    Keyboard() {
        view.setFixedWidth(ui::screenSize().width());
        view.show();
    }

    TangibleLabel* key(const QString& text) {
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->text() == text) return static_cast<TangibleLabel*>(label);
        throw std::out_of_range("no such key");
    }
    void tap(const QString& keys) {
        for (const QString& text : keys.split(' ')) QTest::mouseClick(key(text), Qt::LeftButton);
    }

    OVKeyboardView view{*orvek};
};

TEST_F(Keyboard, SendsSixDigitsAndForgetsThem) {
    reader.model = 4;
    connect();
    ask(MSG_TYPE_FIRMWARE_INFO);
    tap("删除 9 0 8 删除 7 6");
    const QDir folder(QCoreApplication::applicationDirPath() + "/../screens");
    EXPECT_TRUE(folder.mkpath(".") && view.grab().save(folder.filePath("OVKeyboardView.png")));
    tap("5 4 3 确定");
    EXPECT_EQ(opened(host.nextAnswer()["pin_data"]), "907654");
    tap("1 确定");
    EXPECT_EQ(host.nextAnswer()["status"], "11");
}

TEST_F(Keyboard, CancelledTouchRestoresTheKeyAndTypesNothing) {
    TangibleLabel* five = key("5");
    QTest::mousePress(five, Qt::LeftButton);
    EXPECT_EQ(five->shownColor(), five->tintColor);
    view.hide();
    view.show();
    EXPECT_EQ(five->shownColor(), ui::kWhite);
    QTest::mouseRelease(five, Qt::LeftButton);
    for (const QLabel* label : view.findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains("●"));
}

}  // namespace

}  // namespace vantelo::sdk

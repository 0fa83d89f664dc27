#include "tools/picturing/Pictures.h"

#include <QPainter>

#include "app/payment/BCardSignViewController.h"
#include "app/records/PayDetailVC.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/mainViewController.h"
#include "platform/ui/Theme.h"
#include "sandbox/panel/Desk.h"
#include "sandbox/phone/World.h"
#include "tests/support/Cashier.h"

namespace vantelo::pictures {
namespace {

using namespace sandbox;

// The README shows the phone at two thirds of its size: 250 x 445 upright.
constexpr double kShown = 2.0 / 3;
// Between the phone and the panel, and around them.
constexpr int kGap = 8;

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shown(QWidget& widget) {
    const QImage image = grabbed(widget);
    return image.scaled((QSizeF(image.size()) * kShown).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Side by side on the desk's grey, their tops aligned.
QImage besideEachOther(const QImage& left, const QImage& right) {
    QImage both(left.width() + right.width() + 3 * kGap, std::max(left.height(), right.height()) + 2 * kGap,
                QImage::Format_RGB32);
    both.fill(ui::kLine);
    QPainter painter(&both);
    painter.drawImage(kGap, kGap, left);
    painter.drawImage(left.width() + 2 * kGap, kGap, right);
    return both;
}

}  // namespace

std::vector<Picture> takePictures() {
    World world;
    AppDelegate application;
    Phone phone{application.window()};
    Desk desk{application.window(), world};
    Phone panel{desk.panel()};
    QWidget& screen = application.window();
    Cashier cashier(phone, *world.reader(serials::kLibrary));
    // Each step of the phone and the panel ends once the events on their way have been handled.
    std::vector<Picture> pictures;

    phone.type("手机号", logins::kLibrary).type("密码", world.server.account(logins::kLibrary)->password).tap("登录");
    phone.waitForScreen<mainViewController>();
    phone.waitFor("￥");
    pictures.push_back({"screenshot.png", grabbed(desk)});

    cashier.typeAmount("88");
    pictures.push_back({"payment-1-amount.png", shown(screen)});

    phone.tap("请刷卡");
    cashier.reachReader();
    const QString display = QString(serials::kLibrary) + "    ";
    panel.waitFor(display + "请刷卡或插卡").tap("插卡");
    panel.waitFor(display + "请输入密码").type("刷卡器键盘：密码", toQString(cards::debitChip.pin));
    pictures.push_back({"payment-2-reader.png", besideEachOther(shown(screen), shown(desk.panel()))});

    panel.tap("确认");
    phone.waitForScreen<BCardSignViewController>();
    phone.waitFor("重签");
    cashier.sign();
    pictures.push_back({"payment-3-signature.png", shown(screen)});

    phone.tap("提交").waitForScreen<PayDetailVC>();
    phone.waitFor("交易成功");
    pictures.push_back({"payment-4-slip.png", shown(screen)});
    return pictures;
}

}  // namespace vantelo::pictures

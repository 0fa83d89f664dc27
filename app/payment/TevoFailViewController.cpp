#include "app/payment/TevoFailViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// Under the navigation bar.
constexpr int kTop = 10;
constexpr int kImageTop = kTop + 85;
constexpr int kReasonTop = kTop + 220;
constexpr int kGapBelow = 15;
constexpr QColor kReasonGrey(100, 100, 100);

}  // namespace

void TevoFailViewController::viewDidLoad() {
    if (failString.startsWith(u"会话失效")) return failPush();
    addTitle("交易失败");
    setBackground(kWhite);
    const QSize reasonSize(scaled(215), scaled(100));
    // The reason takes two lines at most.
    Label* why = label(reason(), scaled(15), kReasonGrey)->centred()->wrapped(2);
    why->setFixedSize(reasonSize);
    Label* title = label("交易失败", scaled(14), kOrange)->centred();
    const int titleHeight = scaled(30);
    title->setFixedHeight(titleHeight);
    Button* back = button("返  回", [this] { popToHome(); })->sized(buttonType(), scaled(40));
    back->setFixedWidth(scaled(215));
    const int imageSize = scaled(60);
    setContent(column({space(kImageTop), centred(icon("common_fail", imageSize)), space(kGapBelow), title,
                       space(kReasonTop - (kImageTop + imageSize + kGapBelow + titleHeight)), centred(why),
                       space(kGapBelow), centred(back), stretch()},
                      0));
}

QString TevoFailViewController::reason() const {
    if (failString.isEmpty()) return {};
    if (failString == u"终端未签到") return "失败原因:首次绑定设备,请于绑定设备30分钟后交易";
    return sentence("失败原因：%1", failString);
}

}  // namespace vantelo

#include "app/payment/TevoFailViewController.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void TevoFailViewController::viewDidLoad() {
    if (failString.startsWith(u"会话失效")) return failPush();
    addTitle("交易失败");
    setBackground(kWhite);
    Label* why = label(reason(), scaled(15), QColor(100, 100, 100))->centred()->wrapped();
    why->setMinimumHeight(scaled(100));
    setContent(
        column({stretch(), centred(icon("common_fail", scaled(60))), label("交易失败", scaled(14), kOrange)->centred(),
                why, button("返  回", [this] { popToHome(); }), stretch(), stretch()},
               15)
            ->padded(scaled(52), 0));
}

QString TevoFailViewController::reason() const {
    if (failString.isEmpty()) return {};
    if (failString == u"终端未签到") return "失败原因:首次绑定设备,请于绑定设备30分钟后交易";
    return "失败原因：" + failString;
}

}  // namespace vantelo

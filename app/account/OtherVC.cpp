#include "app/account/OtherVC.h"

#include "app/binding/BCardLinkFailViewController.h"
#include "app/binding/BCardLinkViewController.h"
#include "app/shell/ServiceContacts.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// As much of a serial as its family prints on a reader; null for an unknown family.
QString printedSerial(const QString& posSn) {
    constexpr std::pair<const char*, int> kLengths[] = {
        {"3500", 16}, {"6500", 16}, {"0411", 12}, {"2015", 14}, {"AC00", 10}};
    for (const auto& [prefix, length] : kLengths)
        if (posSn.startsWith(prefix)) return posSn.left(length);
    return {};
}

}  // namespace

void OtherVC::viewDidLoad() {
    addleftAndTitle("其他");
    setContent(page({
        card({menuRow("point_of_sale", "设备", [this] { openReader(); }),
              menuRow("help_outline", "帮助",
                      [this] { Unity::pushXibViewController("HelpDetailViewController", *this); }),
              menuRow("info", "关于", [this] { Unity::pushXibViewController("AboutViewController", *this); })}),
        card({valueRow("客服电话", kServiceTelephone()), valueRow("微信服务号", kServiceWeChatAccount())}),
    }));
}

void OtherVC::openReader() {
    if (posSn.isEmpty()) return push(std::make_unique<BCardLinkFailViewController>());
    auto reader = Unity::getXibViewController<BCardLinkViewController>("BCardLinkViewController");
    reader->transPossn = printedSerial(posSn);
    push(std::move(reader));
}

}  // namespace vantelo

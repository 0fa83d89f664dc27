/*
 * Lays out two lists, one of rows that open pages and one of contact facts. Help and about are
 * opened by their scene names alone, while the reader's row picks its page by the serial number
 * and prepares it first.
 */
#include "app/account/OtherVC.h"

#include "app/account/ModifyAccountInfoCell.h"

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
    // The first four characters choose the length: a serial of 20 characters that begins with
    // "2015" is cut to its first 14. One that is shorter than its family's length is returned
    // whole.
    constexpr std::pair<const char*, int> kLengths[] = {
        {"3500", 16}, {"6500", 16}, {"0411", 12}, {"2015", 14}, {"AC00", 10}};
    for (const auto& [prefix, length] : kLengths)
        if (posSn.startsWith(prefix)) return posSn.left(length);
    return {};
}

}  // namespace

void OtherVC::viewDidLoad() {
    addleftAndTitle("其他");
    const ListLines lines{.between = Rule{.left = kMargin, .right = kMargin}};
    setContent(page(
        {
            space(10),
            plainList({ModifyAccountInfoCell::menu("设备", [this] { openReader(); }),
                       ModifyAccountInfoCell::menu(
                           "帮助", [this] { Unity::pushXibViewController("HelpDetailViewController", *this); }),
                       ModifyAccountInfoCell::menu(
                           "关于", [this] { Unity::pushXibViewController("AboutViewController", *this); })},
                      lines),
            space(5 + 5),
            plainList({ModifyAccountInfoCell::value("客服电话", kServiceTelephone()),
                       ModifyAccountInfoCell::value("微信服务号", kServiceWeChatAccount())},
                      lines),
        },
        0, 0));
}

void OtherVC::openReader() {
    // Without a serial there is no reader to describe, so the failure page takes its place.
    if (posSn.isEmpty()) return push(std::make_unique<BCardLinkFailViewController>());
    // The page is fetched and pushed in two steps because the serial has to be set in between. An
    // unknown family leaves that serial null, and the page opens all the same.
    auto reader = Unity::getXibViewController<BCardLinkViewController>("BCardLinkViewController");
    reader->transPossn = printedSerial(posSn);
    push(std::move(reader));
}

}  // namespace vantelo

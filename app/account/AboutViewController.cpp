/*
 * Builds a fixed page of facts about the product: a logo, then rows for the version and the
 * service contacts, the agreement and the upgrade notice. The whole page is laid out once in
 * viewDidLoad. Its rows come from two helpers that both take their height from sizes(), so plain
 * facts and tappable links stay equally tall on a given display.
 */
#include "app/account/AboutViewController.h"

#include "app/shell/ServiceContacts.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

// The initialiser is what matters here: it registers the class under its scene name during static
// initialisation, before the page is asked for by that name.
const bool kIsScene = Unity::addScene<AboutViewController>("AboutViewController");

// The heights of the logo's row and of the others, and the logo's side, by the display: one of 640 x 960 pixels,
// one of 640 x 1136, or any other.
struct Sizes {
    int logoRow;
    int height;
    int logo;
};

Sizes sizes() {
    if (isScreen(kScreen320x480)) return {180, 40, 120};
    if (isScreen(kScreen320x568)) return {210, 48, 150};
    return {243, 52, 150};
}

// The logo's row is 210 tall on a 320 x 568 display, so 30 above a logo of 150 leaves 30 below it;
// on the default display 243 - 30 - 150 leaves 63. The stretch under the logo takes up that rest.
constexpr int kLogoTop = 30;

QWidget* fact(const QString& title, const QString& value) {
    return listRow({label(title, rowType(), kInk), grow(label(value, rowType(), kGrey)->rightAligned())},
                   sizes().height);
}

QWidget* link(const QString& title, Work onTap) {
    return (new Tappable(
                listRow({label(title, rowType(), kInk), stretch(), icon("chevron_right", 20, kGrey)}, sizes().height),
                std::move(onTap)))
        ->withoutHighlight();
}

}  // namespace

void AboutViewController::viewDidLoad() {
    addleftAndTitle("关于");
    const Rule line{.left = kMargin, .right = kMargin};
    setContent(page({plainList(
                        {
                            column({space(kLogoTop), centred(icon("logo", sizes().logo)), stretch()}, 0)
                                ->withHeight(sizes().logoRow),
                            fact("霁榕ios版", "v2.4.0.04"),
                            fact("客服电话", kServiceTelephone()),
                            fact("微信服务号", kServiceWeChatAccount()),
                            link("服务协议", [this] { Unity::pushXibViewController("ProtocalViewController", *this); }),
                            link("软件升级",
                                 [] {
                                     Alert::show({"提示", "您现在的版本已经是最新了！"});
                                 }),
                        },
                        {.between = line, .bottom = line})},
                    0, 0));
}

}  // namespace vantelo

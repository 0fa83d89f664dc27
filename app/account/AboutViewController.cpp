#include "app/account/AboutViewController.h"

#include "app/shell/ServiceContacts.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<AboutViewController>("AboutViewController");

// The heights of the logo's row and of the others, on a screen of any size but the two smallest.
constexpr int kLogoRowHeight = 243;
constexpr int kLogoSide = 150;
constexpr int kLogoTop = 30;
constexpr int kHeight = 52;

QWidget* fact(const QString& title, const QString& value) {
    return listRow({label(title, rowType(), kInk), grow(label(value, rowType(), kGrey)->rightAligned())}, kHeight);
}

QWidget* link(const QString& title, Work onTap) {
    return new Tappable(listRow({label(title, rowType(), kInk), stretch(), icon("chevron_right", 20, kGrey)}, kHeight),
                        std::move(onTap));
}

}  // namespace

void AboutViewController::viewDidLoad() {
    addleftAndTitle("关于");
    const Rule line{.left = kMargin, .right = kMargin};
    setContent(page(
        {plainList(
            {
                column({space(kLogoTop), centred(icon("logo", kLogoSide)), stretch()}, 0)->withHeight(kLogoRowHeight),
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

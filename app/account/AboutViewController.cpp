#include "app/account/AboutViewController.h"

#include "app/shell/ServiceContacts.h"
#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<AboutViewController>("AboutViewController");

QWidget* fact(const QString& title, const QString& value) {
    return formRow(title, label(value, kBody, kGrey)->rightAligned());
}

}  // namespace

void AboutViewController::viewDidLoad() {
    addleftAndTitle("关于");
    setContent(page({
        row({centred(icon("logo", screenSize().height() / 6))})->withHeight(screenSize().height() * 2 / 7),
        card({
            fact("霁榕ios版", "v2.4.0.04"),
            fact("客服电话", kServiceTelephone()),
            fact("微信服务号", kServiceWeChatAccount()),
            menuRow({}, "服务协议", [this] { Unity::pushXibViewController("ProtocalViewController", *this); }),
            menuRow({}, "软件升级",
                    [] {
                        Alert::show({"提示", "您现在的版本已经是最新了！"});
                    }),
        }),
    }));
}

}  // namespace vantelo

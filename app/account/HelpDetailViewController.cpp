#include "app/account/HelpDetailViewController.h"

#include "app/shell/Unity.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/ui/WebView.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<HelpDetailViewController>("HelpDetailViewController");

}  // namespace

void HelpDetailViewController::viewDidLoad() {
    addleftAndTitle("帮助详情");
    setBackground(kWhite);
    auto* view = new WebView;
    setContent(view);
    devices().http->send({TransportAF::serverAddress("/mu/help/help.html")},
                         guarded(*this, [view](const std::optional<HttpResponse>& response) {
                             if (response && response->status == 200)
                                 view->loadHtml(response->body);
                             else
                                 view->setPlainText("网络异常，请稍后再试");
                         }));
}

}  // namespace vantelo

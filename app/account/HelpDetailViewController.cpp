/*
 * Fetches the help page over HTTP as the view loads and renders the body of a 200 reply; every
 * other outcome, a missing reply included, puts a plain network message in the same web view.
 */
#include "app/account/HelpDetailViewController.h"

#include "app/shell/Unity.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/ui/WebView.h"

namespace vantelo {

using namespace ui;

namespace {

// OtherVC opens this page by the same string, so the two must stay equal.
const bool kIsScene = Unity::addScene<HelpDetailViewController>("HelpDetailViewController");

}  // namespace

void HelpDetailViewController::viewDidLoad() {
    addleftAndTitle("帮助详情");
    setBackground(kWhite);
    mywebview = new WebView;
    setContent(mywebview);
    devices().http->send({TransportAF::serverAddress("/mu/help/help.html")},
                         guarded(*this, [this](const std::optional<HttpResponse>& response) {
                             if (response && response->status == 200)
                                 mywebview->loadHtml(response->body);
                             else
                                 mywebview->setPlainText("网络异常，请稍后再试");
                         }));
}

}  // namespace vantelo

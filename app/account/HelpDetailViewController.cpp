#include "app/account/HelpDetailViewController.h"

#include <QTextEdit>

#include "app/shell/Unity.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<HelpDetailViewController>("HelpDetailViewController");

// Shows HTML from outside, so it follows no link and opens no file that the page names.
class WebView : public QTextEdit {
public:
    WebView() {
        setReadOnly(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFont(ui::font(kBody));
        document()->setDocumentMargin(kMargin);
    }

private:
    // Not null, or the document would look for the file itself.
    QVariant loadResource(int, const QUrl&) override { return QByteArray(" "); }
};

}  // namespace

void HelpDetailViewController::viewDidLoad() {
    addleftAndTitle("帮助详情");
    setBackground(kWhite);
    auto* view = new WebView;
    setContent(view);
    devices().http->send({TransportAF::serverAddress("/mu/help/help.html")},
                         guarded(*this, [view](const std::optional<HttpResponse>& response) {
                             if (response && response->status == 200)
                                 view->setHtml(QString::fromUtf8(response->body));
                             else
                                 view->setPlainText("网络异常，请稍后再试");
                         }));
}

}  // namespace vantelo

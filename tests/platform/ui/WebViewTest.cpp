#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"
#include "sandbox/server/HelpPage.h"

namespace vantelo::ui {
namespace {

constexpr QSize kPhone(375, 603);

// Pages of what a help document may hold, which Qt's own reading of the whole page shows as a phone's browser would.
const QByteArray kPages[] = {
    sandbox::kHelpPage,
    "<p>a &amp; b &lt;c&gt; &#20013;&#x6587;&nbsp;&nbsp;d &unknown; e&f <b>bold</b> <i>it</i> <a href='x'>link</a></p>",
    "<style>.note { color: #c00; font-size: 20px } h1 { margin-top: 30px }</style><div>one<br>two <!-- <p>no</p> -->"
    " three<p>four<p>five</div><h1>title</h1><p class=\"note\">red <span style=\"color: blue\">blue</span></p>",
    "<title>not shown</title><script>if (a < b) document.write('<p>no</p>')</script><p>  spaced \n\t words  </p>",
    // Laid out in blocks of a part each, which must end where the paragraph's lines end.
    "<style>p { color: #7a7e85; margin-top: 6px; line-height: 120% }</style><h3>long</h3><p>" +
        QByteArray("一段很长的说明，").repeated(700) + "</p><p>" + QByteArray("x").repeated(9000) + " end</p>",
};

// The characters of each line but the paragraph's last.
QList<int> lengthsOfFullLines(const WebView& view) {
    QList<int> lengths;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (int line = 0; line < block.layout()->lineCount(); ++line)
            lengths += block.layout()->lineAt(line).textLength();
    lengths.removeLast();
    return lengths;
}

struct WebViews : testing::Test {
    // The view in a phone's width, scrolled from the top to the end.
    static std::pair<QImage, QImage> drawn(WebView& view) {
        view.resize(kPhone);
        view.show();
        driveUntil([&] { return !view.isLoading(); }, 10s);
        // Qt lays the rest of a whole page out later, unless asked for its size, and then tells the scroll bar.
        view.document()->size();
        QCoreApplication::processEvents();
        const QImage top = view.grab().toImage();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        return {top, view.grab().toImage()};
    }
};

TEST_F(WebViews, LookAsTheWholePageLaidOutAtOnce) {
    for (const QByteArray& page : kPages) {
        SCOPED_TRACE(page.first(std::min<qsizetype>(page.size(), 80)).toStdString());
        WebView inParts;
        inParts.loadHtml(page);
        WebView atOnce;
        atOnce.setHtml(QString::fromUtf8(page));
        EXPECT_TRUE(drawn(inParts) == drawn(atOnce));
        EXPECT_EQ(inParts.document()->size(), atOnce.document()->size());
    }
}

TEST_F(WebViews, BreakAWordLongerThanALineWhereTheLineIsFull) {
    WebView view;
    view.loadHtml("<p>" + QByteArray("x").repeated(100'000) + "</p>");
    drawn(view);
    EXPECT_LE(view.document()->idealWidth(), view.viewport()->width());
    EXPECT_GT(view.document()->blockCount(), 10);
    const QList<int> lengths = lengthsOfFullLines(view);
    EXPECT_THAT(lengths, testing::Each(lengths.first()));
}

TEST_F(WebViews, ReadAgainAtANewWidth) {
    WebView view;
    view.loadHtml("<p>" + QByteArray("x").repeated(20'000) + "</p>");
    drawn(view);
    const int narrow = lengthsOfFullLines(view).first();
    view.resize(kPhone.width() * 2, kPhone.height());
    driveUntil([&] { return !view.isLoading(); }, 10s);
    const QList<int> lengths = lengthsOfFullLines(view);
    EXPECT_GT(lengths.first(), narrow);
    EXPECT_THAT(lengths, testing::Each(lengths.first()));
    EXPECT_EQ(view.toPlainText().remove('\n'), QString(20'000, u'x'));
}

}  // namespace
}  // namespace vantelo::ui

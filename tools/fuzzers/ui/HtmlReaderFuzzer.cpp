#include <QApplication>
#include <QRegularExpression>

#include "platform/core/QtBytes.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/WebView.h"
#include "tests/support/DocumentDifference.h"
#include "tools/fuzzers/Fuzzer.h"

// A page of HTML read whole and read in pieces, as the web view reads it over turns of the loop: both tell the same
// texts, in the same elements, and break the same blocks, within the reader's bounds. And the web view's reading
// of the page shows what Qt's own reading of it whole shows, character by character and block by block.
namespace vantelo::fuzz {
namespace {

using ui::HtmlReader;

struct Told : HtmlReader::Sink {
    struct Event {
        QString text;
        HtmlReader::Scope scope;
        bool isBlockBreak = false;
        bool operator==(const Event&) const = default;
    };

    // Runs of one look are one text, and breaks in a row one break, however the pieces fell.
    void text(const QString& text, const HtmlReader::Scope& scope) override {
        if (scope.tags.size() > qsizetype(HtmlReader::kDeepest) * (HtmlReader::kLongestTag + 2)) std::abort();
        if (!events.empty() && !events.back().isBlockBreak && events.back().scope == scope)
            events.back().text += text;
        else
            events.push_back({text, scope});
    }
    void blockBreak() override {
        if (events.empty() || !events.back().isBlockBreak) events.push_back({{}, {}, true});
    }
    void styleSheet(const QString& css) override {
        if (css.size() > HtmlReader::kLongestStyleSheet + 16) std::abort();
        sheets.push_back(css);
    }

    std::vector<Event> events;
    std::vector<QString> sheets;
};

Told read(const QString& page, qsizetype pieceLength) {
    Told told;
    HtmlReader reader;
    for (qsizetype at = 0; at < page.size(); at += pieceLength)
        reader.read(QStringView(page).sliced(at, std::min(pieceLength, page.size() - at)), told);
    reader.finish(told);
    return told;
}

// What the view shows otherwise than Qt, as it says: lists, tables, forms and images; and where Qt is at odds with
// itself: a script, style sheet or title that holds tags, or one right after the end of a block, which Qt joins to
// the block,
// and null characters, which are no text of a page.
bool isComparable(const QString& page) {
    static const QRegularExpression kShownOtherwise(
        "<\\s*/?\\s*(li|ul|ol|dl|dt|dd|table|tr|td|th|thead|tbody|caption|img|hr|input|select|option|button|form|"
        "object|iframe|frame)\\b|<(script|title|style)\\b[^>]*>[^<]*<(?!/\\2[\\s/>])|</[^>]*>\\s*<(script|style|title)",
        QRegularExpression::CaseInsensitiveOption);
    return page.size() < 2000 && !page.contains(QChar(0)) && !page.contains(kShownOtherwise);
}

}  // namespace

QCoreApplication* application(int& argc, char** argv) {
    return new QApplication(argc, argv);
}

std::vector<Bytes> seeds() {
    return {toBytes(asBytes("<html><head><style>p { color: #7a7e85 }</style><title>t</title></head><body><h3>如何"
                            "</h3><p>在首页点“刷卡” &amp; &#20013;&#x6587;&nbsp;x</p></body></html>")),
            toBytes(asBytes("<div a='x>y' b=\"q\">one<br>two <!-- <p> --> three<p>four<li>a<li>b</div>")),
            toBytes(asBytes("<script>if (a < b) x('</p>')</script>&unknown; a < b &amp e<b>bo</b>ld")),
            toBytes(asBytes("<p><span><span><span><span><span>deep</span></span></span></span></span></p>")),
            // Line ends and spaces that the look keeps.
            toBytes(asBytes("\x05<pre>\nfirst  line\n\n\tthird <b>bold\nline</b>\r\n</pre>after <i>it</i>")),
            toBytes(asBytes("\x03<p style='white-space: pre'>a  b\n c</p><p style='white-space: pre-wrap'>d  e\n f"
                            "</p><p style='white-space: pre-line'>g  h \n i</p><p style='white-space: nowrap'>j  k"
                            "</p>")),
            // Entities in capitals, without semicolons, and numbers as Windows reads them.
            toBytes(asBytes("\x07<p>&AMP; &LT;b&GT; &QUOT;&Auml;&euro;&Amp; &amp x &#150;&#x41;&#0000065;&#+66; "
                            "&toolongentity; &#65 &lt")),
            // End tags of raw texts that only begin as theirs do.
            toBytes(asBytes("\x02<style>p { color: red }</stylesheet> b { color: blue }</style ><p>red <b>blue</b>"
                            "<script>x = 1</scripts> y = 2</SCRIPT>shown<title>t</titles></title/>shown too</p>")),
            toBytes(asBytes("\x09<div>before<style>div { color: red } P { font-weight: bold }</style>after</div>"
                            "<div><p>red bold</p></div><style>.x { font-style: italic }</style><p class=x>i")),
            toBytes(asBytes("\x04<textarea>typed <b>bold</b></textarea> and <span style='color: #0a0'>green</span>"))};
}

void run(ByteView input) {
    if (input.empty()) return;
    const QString page = QString::fromUtf8(toByteArray(input.subspan(1)));
    const Told whole = read(page, std::max<qsizetype>(page.size(), 1));
    const Told inPieces = read(page, input[0] % 16 + 1);
    if (whole.events != inPieces.events || whole.sheets != inPieces.sheets) std::abort();

    if (!isComparable(page)) return;
    ui::WebView inParts;
    inParts.resize(375, 603);
    inParts.show();
    inParts.loadHtml(page.toUtf8());
    driveUntil([&] { return !inParts.isLoading(); }, std::chrono::minutes(1));
    ui::WebView atOnce;
    atOnce.setHtml(page);
    if (const std::string difference = documentDifference(*inParts.document(), *atOnce.document());
        !difference.empty()) {
        std::fprintf(stderr, "Shown otherwise than by Qt: %s\nThe page: %s\n", difference.c_str(),
                     page.toUtf8().toPercentEncoding(" <>=/'\"!;:&#{}()").constData());
        std::abort();
    }
}

}  // namespace vantelo::fuzz

// The font library keeps a little of each font that it finds for a text, which is not the view's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

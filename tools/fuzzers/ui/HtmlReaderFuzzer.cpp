#include "platform/core/QtBytes.h"
#include "platform/ui/HtmlReader.h"
#include "tools/fuzzers/Fuzzer.h"

// A page of HTML read whole and read in pieces, as the web view reads it over turns of the loop: both tell the same
// texts, in the same elements, and break the same blocks, within the reader's bounds.
namespace vantelo::fuzz {
namespace {

using ui::HtmlReader;

struct Told : HtmlReader::Sink {
    struct Event {
        QString text;
        QString openTags;
        bool isBlockBreak = false;
        bool operator==(const Event&) const = default;
    };

    // Runs of one look are one text, and breaks in a row one break, however the pieces fell.
    void text(const QString& text, const QString& openTags) override {
        if (openTags.size() > qsizetype(HtmlReader::kDeepest) * (HtmlReader::kLongestTag + 2)) std::abort();
        if (!events.empty() && !events.back().isBlockBreak && events.back().openTags == openTags)
            events.back().text += text;
        else
            events.push_back({text, openTags});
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

}  // namespace

std::vector<Bytes> seeds() {
    return {toBytes(asBytes("<html><head><style>p { color: #7a7e85 }</style><title>t</title></head><body><h3>如何"
                            "</h3><p>在首页点“刷卡” &amp; &#20013;&#x6587;&nbsp;x</p></body></html>")),
            toBytes(asBytes("<div a='x>y' b=\"q\">one<br>two <!-- <p> --> three<p>four<li>a<li>b</div>")),
            toBytes(asBytes("<script>if (a < b) x('</p>')</script>&unknown; a < b &amp e<b>bo</b>ld")),
            toBytes(asBytes("<p><span><span><span><span><span>deep</span></span></span></span></span></p>"))};
}

void run(ByteView input) {
    if (input.empty()) return;
    const QString page = QString::fromUtf8(toByteArray(input.subspan(1)));
    const Told whole = read(page, std::max<qsizetype>(page.size(), 1));
    const Told inPieces = read(page, input[0] % 16 + 1);
    if (whole.events != inPieces.events || whole.sheets != inPieces.sheets) std::abort();
}

}  // namespace vantelo::fuzz

#include <QApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/core/QtBytes.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/ShownForm.h"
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
        bool isBlockLook = false;
        bool operator==(const Event&) const = default;
    };

    // Runs of one look are one text, and breaks in a row one break, however the pieces fell.
    void text(const QString& text, const HtmlReader::Scope& scope) override {
        if (scope.tags.size() > HtmlReader::kLongestScope) std::abort();
        if (!events.empty() && !events.back().isBlockBreak && !events.back().isBlockLook &&
            events.back().scope == scope)
            events.back().text += text;
        else
            events.push_back({text, scope});
    }
    void blockBreak() override {
        if (events.empty() || !events.back().isBlockBreak) events.push_back({{}, {}, true});
    }
    void blockLook(const HtmlReader::Scope& scope) override {
        if (scope.tags.size() > HtmlReader::kLongestScope) std::abort();
        events.push_back({{}, scope, false, true});
    }
    void styleSheet(const QString& css) override {
        if (css.size() > HtmlReader::kLongestStyleSheet + 16) std::abort();
        sheets.push_back(css);
    }

    std::vector<Event> events;
    std::vector<QString> sheets;
    bool isPastDepth = false;
};

Told read(const QString& page, qsizetype pieceLength) {
    Told told;
    HtmlReader reader;
    for (qsizetype at = 0; at < page.size(); at += pieceLength)
        reader.read(QStringView(page).sliced(at, std::min(pieceLength, page.size() - at)), told);
    reader.finish(told);
    told.isPastDepth = reader.isPastDepth();
    return told;
}

// What the view shows otherwise than Qt, as it says: lists, tables, forms and images; selectors of the elements
// beside, where an element has more of them before it than the view keeps; where Qt is at odds with itself, a
// script, style sheet or title that holds tags; and a tag without a name.
bool isComparable(const QString& page) {
    static const QRegularExpression kShownOtherwise(
        "<\\s*/?\\s*(li|ul|ol|dl|dt|dd|table|tr|td|th|thead|tbody|caption|img|hr|input|select|option|button|form|"
        "object|iframe|frame)\\b|<\\s*(script|title|style)\\b[^>]*>[^<]*<(?!/\\2([\\s<=>]|/>))|"
        "<[\\s\\x{a0}]*/?[\\s\\x{a0}]*(>|<|$)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kSiblingSelector("<style\\b[^>]*>[^<]*[+~]",
                                                     QRegularExpression::CaseInsensitiveOption);
    // Each element's tags, its start tag's name twice, are at most twice its part of the page.
    const bool mayHaveMoreSiblings =
        page.count(u'<') > qsizetype(HtmlReader::kMostSiblings) || 2 * page.size() > HtmlReader::kLongestSiblings;
    return !page.contains(kShownOtherwise) && !(mayHaveMoreSiblings && page.contains(kSiblingSelector));
}

// Whether the view cuts a run of marks that Qt shows whole, as it says.
bool isCutForMarks(const QTextDocument& shownByQt) {
    const QString text = shownByQt.toRawText();
    int marksInARow = 0;
    return ui::withFewMarks(text, marksInARow) != text;
}

// Blocks that hold nothing, or spaces alone, which Qt keeps in places where the view keeps none, as it says: each is
// joined to the block before it, or the first to the block after it.
bool showsNothing(const QTextBlock& block) {
    const QString text = block.text();
    return std::ranges::all_of(text, [](QChar c) { return c.isSpace() && c != QChar::LineSeparator; });
}

void joinEmptyBlocks(QTextDocument& document) {
    std::vector<int> positions;
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next())
        if (showsNothing(block)) positions.push_back(block.position());
    for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
        QTextCursor cursor(&document);
        cursor.setPosition(*at);
        cursor.deletePreviousChar();
    }
    // The first, to the block after it, whose look it takes.
    const QTextBlock first = document.begin();
    if (showsNothing(first) && first.next().isValid()) {
        QTextCursor cursor(first);
        cursor.setBlockFormat(first.next().blockFormat());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deleteChar();
    }
}

}  // namespace

QCoreApplication* application(int& argc, char** argv) {
    return new QApplication(argc, argv);
}

std::vector<Bytes> seeds() {
    using namespace std::literals;
    return {
        toBytes(asBytes("<html><head><style>p { color: #7a7e85 }</style><title>t</title></head><body><h3>如何"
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
        toBytes(asBytes("\x04<textarea>typed <b>bold</b></textarea> and <span style='color: #0a0'>green</span>")),
        // Line breaks and blocks of the head, which show nothing, the last of them cut by a byte that is no
        // character; a paragraph, or a body, that begins beside the head; and a link, which holds what follows it.
        toBytes(asBytes("<] a='x>y' b=\"q\">one<br>two <!<html><head><sMing(foiv a='x>y' b=\"q\">one<br>two <!<html>"
                        "<head><sMing(fo-- <\xf0>")),
        toBytes(asBytes("\x05x <head><br><hr><div>y</div>y</head> z<p>one <head><title>t</title><p>two<br>"
                        "<head><body>three<link rel=x>hidden</link> four")),
        // What Qt puts right after a head that ends after an element, and after a block's end and an element that
        // shows nothing.
        toBytes(asBytes("\x06<html><head><title>t</title></head>hidden<foo>hidden</foo><b> shown</b><p>a</p>"
                        "<script>s</script> joined<p>b</p>  <style>p { color: red }</style>joined too")),
        // Elements right inside one another after a block's end, each of which begins a block at its text, and an
        // element that ends before any.
        toBytes(
            asBytes("\x04<h3>t</h3>\n<span>x<b>y</b></span><p/><r>g<>j<p>f</p><e>><\0/>k<p>a</p><b>  <i>x</i></b>")),
        // Quotes where Qt reads no word: after an attribute without a name, and a name in quotes.
        toBytes(asBytes("\x02<p ='><p e='>'>j<p ='x'>k<\"b\">bold</\"b\"><b x=/>l<i a=\"/\">m</i><\"b\">n</\"b \">o")),
        // Null characters, which are text of the page as any other, also where an entity that is none ends; Qt
        // reads a number as far as one.
        toBytes(asBytes("\x01&GQ\x02\0\0\0\0\0\0\0T<p>a\0b</p>&#66\0<b>;x &#x43\0; &#65\0\x01lt"sv)),
        // An entity in a tag's name that holds the tag's end, and the end of an element that ends a block inside it.
        toBytes(asBytes("\x03<pre>a<b><p>b</b>c</pre><i>d</i><&#6\0>x"sv)),
        // A line break in a hidden element, after which the spaces are none.
        toBytes(asBytes("\x03e<link><br>h</link> f<head><br>g</head> h")),
        // An entity in an end tag's name that the page's end cuts, and entities read again after it.
        toBytes(asBytes("\x02<b>x</&b>&&")),
        // A "/" in an end tag's name, which ends it only right before the tag's end.
        toBytes(asBytes("\x05<b>a</b/t>u<style>p{color:red}</style/x>p{color:blue}</style/>a<p>b</p><script>x"
                        "</script/y>z</script>t<title>q</title/>v")),
        // A carriage return right after a block's start tag where lines are kept, which keeps the line end after it.
        toBytes(asBytes("\x01<pre><h3>\r\ni</h3>j\r\n</pre>")),
        // A block that holds nothing, which Qt keeps at the page's start.
        toBytes(asBytes("\x02<p/><title/><body>>")),
        // A division after a paragraph that held nothing and an element that Qt knows, after a pre that held nothing,
        // which begins a block of its own without the pre's first space.
        toBytes(asBytes("\x03<pre/><l><p/><b/><div> b")),
        // A paragraph inside an element that Qt reads as no block, which ends the paragraph around it.
        toBytes(asBytes("\x03<p><html><p/><b></p>o")),
        // A division that holds no element, which ends no block, and a heading and a division in the head, whose
        // ends at the head's end end one.
        toBytes(asBytes("\x02a<div>b</div>c x <head><div><a></head> z<head><h3></head> w<head><p><a></head> v")),
        // A line end that a text ends with, before an end tag of an element that is no block whose lines are kept.
        toBytes(asBytes("\x03<p><pre>b\n</p><pre><span>c\n</span></pre>")),
        // A text of one space after a heading's start, or after a script, which Qt reuses for what follows.
        toBytes(asBytes("\x01<h3>t<>\n<>x</h3><p>t<script>s</script> <b>x</b>")),
        // A paragraph in a head inside the head's paragraph, and a block right after a line end where lines are kept.
        toBytes(asBytes("\x02<head><p><head><p></head>v</head>w<pre<>\r\n<div>x")),
        // Carriage returns where lines wrap or their ends are kept; a heading's text ended by a head's division; an
        // empty attribute's name; heads beside a body.
        toBytes(asBytes("\x04<p style='white-space:pre-line'>h\r> \r x<h2>x<head><div><a></head>v<p \"\"\">a"
                        "<head><heaD><body>r")),
        // A division that held a text of its own in a pre; a carriage return as an entity cut by the page's end; a tag
        // that the page's end cuts in a quoted value.
        toBytes(asBytes("\x03<pre>><div><></div>>&#13")), toBytes(asBytes("\x02<pre>s<>\n<a e='")),
        // The first space after a self-closed pre; spaces after a comment where only line ends are kept; a block that
        // an element began inside another, which holds the text after them.
        toBytes(asBytes("\x03<pre</>\r><p style='white-space:pre-line'>a<!-- -->  b</p><span><p/></span><b/>o")),
        // A line end after a block's end inside a pre; a paragraph begun in a pre inside an element; a page that ends
        // in the middle of a character.
        toBytes(asBytes("\x05<pre><b><p>e</b>\r\n<>></pre><p><i><pre><p></i>x\xE4\xB8")),
        // A no-break space that ends a tag's name; a line end before a carriage return in a pre; markup right after a
        // pre's start tag; an empty pre and the blocks after it; a paragraph in a heading in a paragraph.
        toBytes(asBytes("\x03x<p\xC2\xA0>p<pre>j\n\r</pre><pre><>\n><pre/><3>\r><p><h2><p></h2><p>f")),
        // Qt's own element for a document; a single quote after a backslash in a quoted value.
        toBytes(asBytes("\x02x<QT>w</qt><p e='\\'>p<p e='a\\'b'>x")),
        // An end tag without a name after a text of its own, and after an element.
        toBytes(asBytes("\x02<b><p>e</b>\r\n</>><i></>x")),
        // A rule that Qt cannot read, after rules that it ranks by their order.
        toBytes(asBytes("\x03<style>p{}$ k{}p{font-style:italic}</style><p>/")),
        // A division that holds no element inside an element; a pre in a pre; spaces alone after a block's end in
        // a pre, before an element and before the pre's end; a tag that the page's end cuts after a "/".
        toBytes(asBytes("\x04<p>a<span><div></div></span>o<pre><pre>b</pre></pre> c<pre><h3>t</h3><i>\n<b>x</b>"
                        "</i><h3>u</h3>\n\n</pre>y<pre>c\n</pre/")),
        // After a block that held nothing: an element that Qt does not know, an element that ends before any text,
        // and spaces; a quoted value's entity; a division that holds an element, inside a span.
        toBytes(asBytes("\x05<span><p/><q2></span><b/>o<p/><r>g<b>h</b></r><span><p/><b></b></span>x<p></p>\n  "
                        "<i>z</i><a b='&#65\0'>x<pre>a<span><div><b></b></div></span>b"sv)),
        // A tag without a name inside an element after a block's end; "/" and "<" before a start tag's end; a line
        // end that spaces alone end with, before a tag without a name.
        toBytes(asBytes("\x04<p/><b>g<></b>h<p>a</p><b><></b>i<pre\n//>\rx<pre</>\r\n<>f<pre><b><p>e</b>\r\n<></pre")),
        // A division that holds only an element at the page's start; a start tag closed by a "/" among its words; an
        // element that Qt does not know after a block that held nothing, inside elements; an element that another's
        // end tag ends after a block; a pre's end after a heading and an element.
        toBytes(asBytes("\x04<div><b></b></div><k>x<br>y<pre\n/D/>\re<b><span><p/><q2></span></b>o<pre><span><p/>"
                        "<q2></span>o<span><p/><b></span>b<pre><h3>t</h3><e></pre>z")),
        // Start tags that a "/" closes after a "<" or a quote that begins no word; an element that Qt does not know
        // after a block that ended inside another element; a pre that held nothing, then an element, then a block's
        // end.
        toBytes(asBytes("\x03<pre</i>\n-<pre<\"/>  -<pre a\"</b>\r>x<b><span><p></span><q2></b>o<span><span><p/>"
                        "</span><q2></span>o<p><pre/><b></b></p> n<div><pre/><b></b></div> m")),
        // The text after a pre that held nothing and an element that Qt knows, or does not, and after a line break
        // in a link.
        toBytes(asBytes("\x03<pre/><b><q2> m</q2></b><pre/><q2><b> n</b></q2><pre/><link><br>h</link> z")),
        // After a pre that held nothing: blocks begun inside elements, a closed pre after an element, line ends, an
        // element that Qt does not know inside a division that began where nothing was.
        toBytes(asBytes("\x03<pre/><bb><p> z<pre/><b<b><div> m<pre/><b</b><pre/><v> m<pre<p/>\n\n<3>/<p><pre/><b><p> "
                        "m<span><div><p/><2></spAn><b/>b")),
        // A division that holds only an element after text, before a block of its own; a block after a pre that
        // held nothing and an element that ended; a name that ends in a "/" which closes nothing.
        toBytes(asBytes("\x03y<p><div><b></div><3>t<e>z<pre/><b</b><p> b<span><p/><p/<v></span>b")),
        // Spaces after a block's end that join a pre that held nothing; an element that Qt does not know after a
        // heading in a paragraph in a heading, before a paragraph.
        toBytes(asBytes("\x03<p><pre/><b></b></p> n<p><pre/><b></p>  b<p><h2><p><h2><p></h2><2><p>f")),
        // After a pre that held nothing, elements that Qt does not know; a line break in a link after a block's
        // end; a pre closed in its start tag inside a pre in a heading.
        toBytes(asBytes("\x03<pre/><v><e/><p> b<div><e>t</div<i><link><br>h</link> i<pre><h3><pre><pre/></pre>>")),
        // Spaces after a pre that held only line ends, ended by the end of a block around it, before an element,
        // a text or a block.
        toBytes(asBytes("\x03<p><pre>\n\n</p>\n\n<i>i<div><pre>\n\n</div>\n\nj<div><pre>\n\n</div>\n\n<zz><i>k"
                        "<p><pre><e>\n</p><p> r")),
        // A text that Qt hides after a head in a paragraph that held nothing else, before elements that it hides.
        toBytes(asBytes("\x03<p><head><t</e></p>><script</t>o<p><head><t/></p>><title></title><zz>o")),
        // And after a pre that held nothing, before a paragraph, which keeps the first space after the pre.
        toBytes(asBytes("\x03<pre><head><u</3></pre>/<p>\ne<pre><head><u/></pre>/<b></b><p> e")),
        // An element that Qt does not know, in a head after a block there, which the head's end ends; a paragraph
        // right inside a paragraph in a head inside a paragraph.
        toBytes(asBytes("\x03i<p><head><h3>a</h3><r></head>x<b><head><p><head><p><p</p></p>v</head>d")),
        // A division that holds an element, after a paragraph at the page's start that held nothing and an
        // element that Qt knows, so that the division begins a block of its own, which its end ends.
        toBytes(asBytes("\x03<pre</n><s><div><pre/><b<b></div>m<p></p><s><div><div><p></p><b></b></div></div><i>m")),
        // And a division that began in the page's first block, whose end comes after a block that began below it.
        toBytes(asBytes("\x03<div><p</p><b><p</p><b></div>m")),
        // Texts in a head in a pre which the pre's end leaves a space at most, and what Qt then puts after it.
        toBytes(asBytes("\x03<pre<l><head><u</3>\n\n</pre>/<pre><head><b>x</b> \n</pre>/<pre><head><u/>\n\n\n</pre>/")),
        // Numbers that a null character ends in quoted words of tags, which Qt reads on past a double quote, as
        // far as a semicolon or the page's end.
        toBytes(asBytes("\x02<\"&#65\0\">t;x\">y<b x=\"&#65\0\">t;\">u<'&#65\0'>v<\"&#3\0\">t"sv)),
        // An ampersand that began no entity in a tag, which may begin one where the tag stands in a scope; a
        // paragraph's end after a heading in it whose block ended before an element that began one.
        toBytes(asBytes("\x03<&#65\0\">y<\";><b \0\">t<p><h2><p><h4><p><pre/></p><zz></p>f"sv)),
        // Selectors of the elements beside.
        toBytes(asBytes("\x0b<body><style>h2 + p { color: red } h2 ~ p { font-weight: bold } p + p { font-style: "
                        "italic }</style><h2>a</h2><p>b</p>x<p>c<br><p>d<div><h2 class=x>e</h2></div><p>f"))};
}

void run(ByteView input) {
    if (input.empty()) return;
    const QString page = QString::fromUtf8(toByteArray(input.subspan(1)));
    const Told whole = read(page, std::max<qsizetype>(page.size(), 1));
    const Told inPieces = read(page, input[0] % 16 + 1);
    if (whole.events != inPieces.events || whole.sheets != inPieces.sheets || whole.isPastDepth != inPieces.isPastDepth)
        std::abort();

    // Elements nested deeper than the reader keeps look as the deepest kept, as it says.
    if (!isComparable(page) || whole.isPastDepth) return;
    ui::WebView inParts;
    inParts.resize(375, 603);
    inParts.show();
    inParts.loadHtml(page.toUtf8());
    driveUntil([&] { return !inParts.isLoading(); }, std::chrono::minutes(1));
    ui::WebView atOnce;
    atOnce.setHtml(page);
    if (isCutForMarks(*atOnce.document())) return;
    joinEmptyBlocks(*inParts.document());
    joinEmptyBlocks(*atOnce.document());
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

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"
#include "sandbox/server/HelpPage.h"
#include "tests/support/DocumentDifference.h"
#include "tests/support/LoopPace.h"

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
    // Spaces and line ends kept as the element's look says.
    "<pre>\nfirst  line\n\n\tthird <b>bold\nline</b>\r\n</pre>after <i>it</i>",
    "<p style='white-space: pre'>a  b\n c</p><p style='white-space: pre-wrap'>d  e\n f</p>"
    "<p style='white-space: pre-line'>g  h \n i</p><p style='white-space: nowrap'>j  k\n l</p>",
    "<style>.code { white-space: pre }</style><div class=code>  one\n  two</div><div>three  four</div>",
    // Entities as Qt knows them: in capitals, without a semicolon at the page's end, and numbers as Windows reads
    // them.
    "<p>&AMP; &LT;b&GT; &QUOT;&Auml;&euro;&Amp; &amp x &#150;&#x41;&#0000065;&#+66; &toolongentity; &#65 &lt",
    // A raw text ends only at its own end tag.
    "<style>p { color: red }</stylesheet> b { color: blue }</style ><p>red <b>blue</b>"
    "<script>x = 1</scripts> y = 2</SCRIPT>shown<title>t</titles></title/>shown too</p>",
    "<textarea>typed <b>bold</b></textarea>",
    // A style sheet applies to the elements that open after it, as written, and ranks rules by their order.
    "<div>before<style>div { color: red } P { font-weight: bold }</style>after</div><div><p>red bold</p></div>",
    "<style>p.x { color: red }" + QByteArray("q { color: blue }").repeated(300) +
        " .x { color: green }</style>"
        "<p class=x>green, as the rule far after outweighs the more specific one</p>",
    "<style>p { color: red }</style><style>p.x { color: blue }</style><p class='x'>blue</p><p>red</p>",
    // Selectors of the elements before an element beside it, which Qt matches below the page's top only.
    "<html><body><style>h2 + p { color: #c00 } h2 ~ p { font-weight: bold } p + p { font-style: italic }</style>"
    "<h2>a</h2><p>red bold</p><p>bold italic</p><div><h2>b</h2>text<p>red bold</p></div></body></html>",
    "<style>h2 + p { color: red }</style><h2>top</h2><p>not red</p><div>one<p>two <h2>three</h2></div><p>four",
    // Nothing of the head shows, its line breaks and blocks neither, nor the text that Qt puts right after it where
    // it ends after an element; a paragraph or a body begins beside the head.
    "<p>one two <head><title>t</title><br><p>three</p>not shown<body>four<link rel=x>not shown</link> five",
    "<html><head><title>帮助</title></head>not shown<b> shown</b>",
    // What follows a block's end and an element that shows nothing, before any text, Qt joins to the block.
    "<p>a</p><script>s</script> joined<p>b</p>  <style>p { color: red }</style>joined too<p>c<head><br><p>d",
    // Each element right inside the one before after a block's end begins a block at its text, until one ends.
    "<h3>title</h3>\n<span>one <b>two</b> three</span><p>four</p><b><i></i>joined</b><p>five</p>\n  <b>joined too</b>",
    // Elements that Qt reads as no blocks, an html inside the page among them: they begin none, and a paragraph
    // inside one ends the paragraph around it, whose end tag then ends nothing.
    "<p>a<html><p/>b<b></p>bold",
    "<p><html><p>x</p>y<b></p>bold",
    "<p>a<section><p>b</p>c<b></p>bold",
    "a<article>b<html>c</html>d<div>e<header>f</header></div>",
    // A division that holds no element ends no block; a heading in the head, or a division there that holds an
    // element, ends one where the head ends, and a paragraph there none.
    "a<div>b</div>c<div><i>d</i></div>e<div>f<br>g</div>h",
    "x <head><div><a></head> y<head><h3></head> z<head><p><a></head> w",
    // A line end that a text ends with shows, but right before the end tag of a block whose lines are kept.
    "<pre><span>a\n</span></pre><div><pre>b\n</div><pre>c\n</x></pre><pre><b>d\n</b></pre><pre>e\n<b></b></pre>",
    // A paragraph in the head ends no paragraph that the head holds, and one that shows; a block right after a line
    // end, where lines are kept, takes no margin of the block around it.
    "<head><p><head><p></head>not shown</head>shown<p>a<head><div><p>b<pre>\r\n<div>c</div></pre>",
    // A carriage return begins a block where lines wrap or only their ends are kept, and is none in a pre.
    "<p style='white-space: pre-wrap'>h\rx  y\r\n\rz</p><p style='white-space: pre-line'>h \r x</p><pre>h\rx</pre>",
    // A heading whose text ends at a head's division, an empty attribute's name after which Qt reads no more, and
    // heads that a body begins beside.
    "<h2>x<head><div><a></head>v</h2><p \"\"\"\">a</p><head><head><body>r",
    // A carriage return written as an entity, and a division that held an element inside a pre.
    "x&#13;y<p style='white-space: pre-wrap'>a&#13;b</p><pre>c<div><i></i></div>d</pre>",
    // The first space after a block that keeps spaces and held nothing, which Qt keeps; spaces written right after a
    // comment, which Qt reads as none but where spaces are kept, and a space written as an entity there.
    "<pre/>  x<div style='white-space: pre'></div> y<p style='white-space: pre-line'>a<!-- -->  b</p>"
    "<p style='white-space: pre-wrap'>c<!-- -->  d</p><p>e<!-- -->&#32;f</p>",
    // Text after the block that an element began inside another, which Qt puts in that block.
    "<span><p/></span><b/>o<div><p>a</p>b</div><s></s>c",
    // A character that the page's end cuts, which shows as one that is no character.
    "<p>\xE4\xB8\xAD\xE6\x96",
    // A line end after a block's end, which splits the block that it joins; a block that an element began inside a
    // block in another, which Qt keeps where it began.
    "<pre><b><p>e</b>\r\n<>></pre><p><i><pre><p></i>x",
    // A no-break space that ends a tag's name; a line end before a carriage return, or after markup right after a
    // pre's start tag, which shows; the first space after an empty pre, kept in the blocks that follow it.
    "x<p\xC2\xA0>p</p><pre>j\n\r</pre><pre><!-- -->\nk</pre><pre/><h3>\rl</h3>",
    // A paragraph inside a heading inside a paragraph, which the next paragraph ends as it ends the outer one.
    "<p><h2><p></h2><p>f",
    // Qt's own element for a document, a block; a single quote after a backslash, which ends no attribute's value.
    "x<qt>w</qt>y<p e='a\\'b'>z</p><p e=\"\\\">v",
    // An end tag without a name, which ends the text that Qt reads last and begins another, so that what follows a
    // block's end joins the block.
    "<b><p>e</b>\r\n</>>f<p>a</p> </><b>b</b>x</ >y",
    // A text of one space after an element that is not inline, which Qt reuses for the element that follows.
    "<p>t<script>s</script> <b>x</b> y<title>t</title> <i>z</i><style></style> <b>w</b><h3>t<>\n<>u</h3>"
    "<p>a<meta> <b>b</b> <i>c</i>",
    // A rule that Qt cannot read ends the sheet, also where it ranks the rules before it by their order.
    "<style>p { color: red } $ b { } p { font-style: italic }</style><p>red, not italic</p>",
    // A division that holds no element, inside an element, whose block holds what follows; a pre in a pre.
    "<p>a<span><div></div></span>o<pre><pre>b</pre></pre> c",
    // Spaces alone after a block's end in a pre: a line end that they end with shows before an element, and before
    // the pre's end only where it is not their last; what is left then of one space is reused.
    "<pre><h3>t</h3><i>\n<b>x</b></i><h3>u</h3>\n\n</pre>y",
    "<pre><h3>v</h3>\n\n\n</pre>",
    // A tag that the page's end cuts, whose name a "/" at its end is part of.
    "<pre>c\n</pre/",
    // After a block that held nothing: an element that Qt does not know, which begins a block; an element that ends
    // before any text, inside an element, which joins what follows to the block; spaces, which begin one.
    "<span><p/><q2></span><b/>o<p/><r>g<b>h</b></r><span><p/><b></b></span>x<b><span><p/><i></i></span></b>y"
    "<p></p>\n  <span>z</span>",
    // A quoted value's entity, which its quote ends; a division that holds an element, inside a span.
    QByteArray("<a b='&#65\0'>x<pre>a<span><div><b></b></div></span>b</pre>", 58),
    // A tag without a name inside an element after a block's end, whose end then joins what follows to the block;
    // "/" and "<" before a start tag's end, which close it; a line end that spaces alone end with, before such a tag.
    "<p>a</p><b>g<></b>h<p>a</p><b><></b>i<pre\n//>\rx<pre</>\r\n<>f<pre><b><p>e</b>\r\n<>j</pre>",
    // A division that holds only an element, begun in a block that held nothing, which ends none; a start tag closed
    // by a "/" among its words; an element that Qt does not know after a block that held nothing, inside elements;
    // an element that another's end tag ends after a block; a pre's end after a heading and an element.
    "<div><b></b></div><k>x<br>y<pre\n/D/>\re<b><span><p/><q2></span></b>o<pre><span><p/><q2></span>o"
    "<span><p/><b></span>b<pre><h3>t</h3><e></pre>z",
    // Start tags that a "/" closes after a "<" or a quote that begins no word; an element that Qt does not know
    // after a block that ended inside another element.
    "<pre</i>\n-<pre<\"/>  -<pre a\"</b>\r>x<b><span><p></span><q2></b>o<span><span><p/></span><q2></span>o",
    // After a block that held nothing, an element that Qt knows, after which what joins the block keeps its look:
    // spaces of a text of their own, of the element, or of an element after a heading's end.
    "<p><pre/><b></p>  <i>b</i><pre/><b>  </b>x<p><h1/><b></b></p>  <i>h</i>><p/><b</b>b<p><pre/></p>  <i>c",
    // After such an element, a block of its own for the next text, which keeps no space that the block kept; an
    // element that a browser reads as holding nothing, which holds what follows in Qt's reading.
    "<p><pre/><b></p><v> m<pre/><b><=> b<p>x</p><3>t<wbr>b<style>wbr i { color: red }</style><wbr><i>red</i>",
    // A paragraph after a pre that held nothing, which keeps the first space after it; start tags that a "/" after
    // a "=" or a space closes, of which Qt reads nothing after it, and whose block what follows an element that Qt
    // knows joins.
    "<pre/><p>\ny<pre/><bb><p>\nb<p='/><b/>o<pre\n/'>\rz",
    // A paragraph's end after a division or a heading in it that held one closed in its start tag, which ends this
    // paragraph; a first space kept after a pre that held nothing, after which a block begins after text.
    "<p><b><div><p><div><p/></p>bold</b><p><h3><p><h2><p</b></p>f<pre/><bb><p> <b><div>b",
    // An entity in a tag's name whose semicolon comes after the longest that Qt reads, which ends none.
    QByteArray("x<&#x435\0<b>;y", 14),
    // A pre's end after a pre in a heading in it, which ends the heading too; a comment after spaces; a qt in a
    // head, which begins beside it as a body does.
    "<pre><h3><pre><p/></pre></pre>y< !-- x -->z<head><QT<d>>",
    // A line end right after a paragraph closed in its start tag inside a pre, which is none, and a second one,
    // which the element after it takes the place of; spaces and line ends after a pre that held nothing.
    "<pre><p/>\n\n<a<b/>b<pre><p/>\n\n<3>h<b>x</b></pre><p><pre/><b></p>\n\n<6>b<span<p><h2<n><p/><b></span><b//>>",
    // Spaces after a block that held nothing inside an element, which end that block's look for what follows; a line
    // break where Qt reuses a hidden text, which shows, as Qt knows the element, where a text does not.
    "<span><p</p>\n <2></span><b/>b<p><link><e/></p><br>x",
    // A start tag closed by a "/" after a word that ends in one; a body after a pre that held nothing, which keeps
    // none of its first space; spaces after a block in elements inside a span; a division in a head after text
    // in an element that began after a block's end.
    "<pre\nD//> ><pre/><qt<k> z<span><n><p</p>\n <2></span><b/>b<p<e/><b<v>c<head><div><a></head>>",
    // Quoted names that hold what would end a tag, of elements that Qt does not know, after blocks that held nothing.
    "<p/><'>$<'/>h<p</\"><\"a=\"/>o",
    // A division whose last is a line break, which ends no block; a tag without a name where Qt reuses the text before
    // it; a block after text in an element that Qt does not know, after a pre that held nothing.
    "<div><br<b></div>><p><pre/><=></p> f<pre/><bp>y<p><div><b></div>b",
    // A division after a line break that holds a block which held nothing, whose end then ends a block.
    "x<br><div><p/><b<b></div>m",
    // A link after a pre that held nothing, which Qt knows, so that what joins the pre keeps its look.
    "<p><pre/><link></p><r</p>>",
    // Two line ends after a head closed in its start tag in a pre, the last of which the paragraph's end drops, so that
    // Qt reuses the one left for what follows; the same before text, which keeps both.
    "<pre><p>a<head</3>\n\n</p>x<p>b<head/>\n\ny</p></pre>",
    // Spaces of their own after a heading that held nothing, which end its look before an element that Qt knows.
    "<p><h3/>\n\n</p<e><u<3/>x",
    // A heading's end after a heading in it that a text of its own followed, which the text's place ends first.
    "<h3><h3><h3></h3>\n\n</h3>/",
    // A paragraph in a link after a pre that held nothing, which is hidden and leaves the pre's first space kept.
    "<pre/><link><p></link> z",
    // A paragraph's end after a heading in it that held a paragraph, which is still open among the blocks.
    "<p><h2><p><h2/><b></h2><p>f</p><p><h2><p><pre/><,></h2><p>g",
};

// Pages within the bounds that the view reads to, that cost Qt the most to read a look of: many looks, each text
// in a class of its own; style sheets as long as the bound, of rules that name no element; and elements nested
// deep, whose start tags are as long as the bound.
struct CostlyPage {
    const char* name;
    int rules;
    int depth;
    int attributes;
    int texts;
    // Each rule's declarations: a sheet of short rules fits the bound whole, which Qt then ranks by order.
    const char* declarations = "{color:#c00}";
    // Whether each rule names a class of the nested elements, so that all may apply to every text.
    bool isOfTheNesting = false;
    // Whether the texts come in two looks alone, each known after the first, so that the reading only compares and
    // finds the looks of the long scope again.
    bool areLooksAlike = false;
};
constexpr CostlyPage kCostlyPages[] = {
    {"DeepLongTags", 0, 28, 200, 300},
    {"ManyRules", 4000, 0, 0, 3000},
    {"ManyRulesDeep", 4000, 28, 0, 300},
    {"ManyRulesDeepLongTags", 4000, 28, 200, 300},
    {"ManyWholeRulesDeepLongTags", 4000, 28, 200, 300, "{}"},
    {"RulesThatAllApplyDeepLongTags", 4000, 28, 200, 300, "{color:#c00}", true},
    {"AlikeTextsDeepLongTags", 0, 28, 200, 3000, "{color:#c00}", false, true},
};

QByteArray pageOf(const CostlyPage& costly) {
    QByteArray page = "<html><head><style>";
    for (int rule = 0; rule < costly.rules; ++rule)
        page +=
            (costly.isOfTheNesting ? ".d" + QByteArray::number(rule % costly.depth) : ".c" + QByteArray::number(rule)) +
            costly.declarations;
    page += "</style></head><body>";
    for (int level = 0; level < costly.depth; ++level) {
        page += "<span class=\"d" + QByteArray::number(level) + "\"";
        for (int attribute = 0; attribute < costly.attributes; ++attribute)
            page += " a" + QByteArray::number(attribute);
        page += ">";
    }
    for (int text = 0; text < costly.texts; ++text)
        page += (costly.areLooksAlike ? QByteArray("<b>") : "<span class=c" + QByteArray::number(text) + ">") +
                "word " + QByteArray::number(text) + (costly.areLooksAlike ? "</b> " : "</span> ");
    return page;
}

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
        EXPECT_EQ(documentDifference(*inParts.document(), *atOnce.document()), "");
        EXPECT_EQ(inParts.document()->size(), atOnce.document()->size());
    }
}

TEST_F(WebViews, KeepTheWindowAnsweringWhateverEachLookCostsQt) {
    // The window answers between turns of the loop as they come in time, not as a test runs them.
    const QDateTime now = Clock::now();
    Clock::useReal();
    for (const CostlyPage& costly : kCostlyPages) {
        SCOPED_TRACE(costly.name);
        const QByteArray page = pageOf(costly);
        for (int walk = 1; walk <= kStillWalks; ++walk) {
            WebView view;
            const LoopPace pace;
            view.loadHtml(page);
            drawn(view);
            const auto still = std::chrono::duration_cast<std::chrono::microseconds>(pace.longestStill());
            RecordProperty(std::string("longestStillUs") + costly.name, std::to_string(still.count()));
            std::printf("%s: %zu bytes, longest still %.1f ms\n", costly.name, std::size_t(page.size()),
                        double(still.count()) / 1000);
            if (keptTheWindowAnswering(still, walk)) break;
        }
    }
    Clock::useVirtual(now);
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

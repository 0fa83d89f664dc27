#include "platform/ui/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "platform/core/RunLoop.h"
#include "platform/ui/ShownForm.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {
namespace {

// Bytes of the page read at a time.
constexpr qsizetype kPiece = 4096;
// What an insertion into the page costs, besides its characters; what Qt's reading of start tags costs, besides
// their length; and what weighing one rule against one element does, in characters read of their worth.
constexpr qsizetype kInsertionWork = 64;
constexpr qsizetype kSampleWork = 2048;
constexpr qsizetype kRuleWork = 4;
// Comparing a scope's tags with the last and finding their look again cost far less a character than reading one.
constexpr qsizetype kScopeCharactersPerWork = 16;
// A paragraph is laid out in blocks of about this many characters, each ending where a line is full, so that neither
// laying it out nor drawing a part of it takes the whole paragraph.
constexpr int kLongestBlock = 2048;
// Between two parts, so that the window draws and answers in between even where the loops are turned by a caller
// that waits for its own condition, which runs all work that is due before it looks at the window.
constexpr Duration kBreath = 1ms;
// Changes of look and breaks of blocks or lines that a page may have, far more than a help document has.
constexpr int kMostLookChanges = 50'000;
constexpr int kMostBreaks = 20'000;
// Looks kept, whatever the number of different elements a page opens.
constexpr qsizetype kLooksKept = 256;

}  // namespace

WebView::WebView() {
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(ui::font(kBody));
    document()->setDocumentMargin(kMargin);
    document()->setUndoRedoEnabled(false);
}

void WebView::loadHtml(QByteArray html) {
    html_ = std::move(html);
    start();
}

void WebView::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    if (isLoading_ && !isScheduled_) schedule();
}

void WebView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // The blocks end where lines of the old width were full.
    if (width_ >= 0 && viewport()->width() != width_) start();
}

void WebView::start() {
    renew();
    document()->clear();
    end_ = QTextCursor(document());
    delete sample_;
    sample_ = new QTextDocument(this);
    sample_->setDefaultFont(document()->defaultFont());
    sheets_.clear();
    looks_.clear();
    lastScope_ = {};
    lookChanges_ = 0;
    breaks_ = 0;
    marksInARow_ = 0;
    isLineKept_ = false;
    isBlockLooked_ = false;
    reader_ = {};
    decoder_ = QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    read_ = 0;
    decoded_.clear();
    taken_ = 0;
    isBreakPending_ = false;
    width_ = -1;
    isLoading_ = true;
    isScheduled_ = false;
    schedule();
}

void WebView::schedule() {
    isScheduled_ = true;
    RunLoop::main().after(*this, kBreath, [this] {
        isScheduled_ = false;
        readSome();
    });
}

void WebView::readSome() {
    // Laid out to the width it is shown at; a hidden view goes on when it shows.
    if (!isVisible() || !isLoading_) return;
    width_ = viewport()->width();
    work_ = 0;

    end_.beginEditBlock();
    // The budget is looked at after each text, as a text may cost far more than its length.
    while ((taken_ < decoded_.size() || read_ < html_.size()) && !isSated()) {
        if (taken_ == decoded_.size()) {
            // Each piece ends where a character does, so that a character that the page's end cuts reads as one that
            // is no character, as in the page read whole.
            qsizetype end = std::min(read_ + kPiece, html_.size());
            for (int back = 0; back < 3 && end < html_.size() && (html_[end] & 0xC0) == 0x80; ++back) --end;
            const QByteArrayView piece = QByteArrayView(html_).sliced(read_, end - read_);
            read_ += piece.size();
            work_ += piece.size();
            decoded_ = decoder_.decode(piece);
            taken_ = 0;
        }
        taken_ += reader_.read(QStringView(decoded_).sliced(taken_), *this);
    }
    if (read_ == html_.size() && taken_ == decoded_.size()) {
        reader_.finish(*this);
        isLoading_ = false;
    }
    end_.endEditBlock();
    if (isLoading_) schedule();
}

void WebView::takeScope(const HtmlReader::Scope& scope) {
    // Finding the look reads the start tags, and every insertion has a cost of its own.
    work_ += scope.tags.size() / kScopeCharactersPerWork + kInsertionWork;
    // Each change of look and each break costs memory, so past so many the page reads on in the look it has, and a
    // break is a space.
    if (scope != lastScope_ && lookChanges_ < kMostLookChanges) {
        ++lookChanges_;
        lastScope_ = scope;
    }
}

void WebView::blockLook(const HtmlReader::Scope& scope) {
    takeScope(scope);
    const Look look = lookOf(lastScope_);
    const bool isBlockBreak = isBreakPending_ && (end_.block().length() > 1 || isLineKept_ || isBlockLooked_);
    // Past the most breaks, the text that follows shows the break as a space.
    if (isBlockBreak && breaks_ >= kMostBreaks) return;
    if (isBlockBreak) {
        ++breaks_;
        marksInARow_ = 0;
        end_.insertBlock(look.block, look.character);
        isLineKept_ = false;
    } else {
        // Its line is as high as its characters would be.
        end_.setBlockFormat(look.block);
        end_.setBlockCharFormat(look.character);
    }
    isBreakPending_ = false;
    isBlockLooked_ = true;
}

void WebView::text(const QString& given, const HtmlReader::Scope& scope) {
    takeScope(scope);
    const Look look = lookOf(lastScope_);
    const bool isLineBreak = given == QChar::LineSeparator;
    // A kept line is a block even when empty, and so is a block that keeps its look.
    const bool isBlockBreak = isBreakPending_ && (end_.block().length() > 1 || isLineKept_ || isBlockLooked_);
    const bool mayBreak = breaks_ < kMostBreaks;
    if (mayBreak && (isLineBreak || isBlockBreak)) ++breaks_;
    // A run of marks longer than any font stacks is laid out as far as it can be read, as in every other view; a
    // block begins a run of its own.
    if (isBlockBreak) marksInARow_ = 0;
    QString text = isLineBreak && !mayBreak ? QString(u' ') : withFewMarks(given, marksInARow_);
    if (!isLineBreak) countSeparators(text);
    if (isBlockBreak && mayBreak)
        end_.insertBlock(look.block, look.character);
    else if (isBlockBreak)
        text.prepend(u' ');
    else if (isBreakPending_ || (end_.block().length() <= 1 && !isLineKept_ && !isBlockLooked_))
        end_.setBlockFormat(look.block);
    isBreakPending_ = false;
    isBlockLooked_ = false;
    using enum HtmlReader::WhiteSpace;
    const bool isKept = look.whiteSpace == Kept || look.whiteSpace == KeptWrapping || look.whiteSpace == LinesKept;
    // Where the reader tells one, a carriage return begins a block that looks as the one it ends.
    const auto lineEndAfter = [&](qsizetype at) {
        for (; at < text.size(); ++at)
            if (text[at] == u'\r' || (isKept && text[at] == QChar::ParagraphSeparator)) return at;
        return qsizetype(-1);
    };
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype room = kLongestBlock - end_.block().length();
        if (room <= 0) {
            splitAtLastLine();
            continue;
        }
        // Where lines are kept, each is a block of its own, with the element's margins above its first and below its
        // last: a line end splits the block that it ends, whichever element's text joined it.
        if (isKept && text[at] == QChar::ParagraphSeparator) {
            QTextBlockFormat above = end_.blockFormat();
            QTextBlockFormat below = above;
            above.setBottomMargin(0);
            end_.setBlockFormat(above);
            below.setTopMargin(0);
            // The new block's characters look, as Qt's, as the one before it, whichever element's text it was.
            end_.insertBlock(below, end_.charFormat());
            isLineKept_ = true;
            ++at;
            continue;
        }
        if (text[at] == u'\r') {
            end_.insertBlock(end_.blockFormat(), look.character);
            isLineKept_ = true;
            ++at;
            continue;
        }
        const qsizetype lineEnd = lineEndAfter(at);
        qsizetype length = std::min(room, (lineEnd < 0 ? text.size() : lineEnd) - at);
        // A character beyond the basic plane is not cut in two.
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate()) ++length;
        end_.insertText(text.sliced(at, length), look.character);
        isLineKept_ = false;
        at += length;
        work_ += length;
    }
}

void WebView::countSeparators(QString& text) {
    // A line or paragraph separator written as a character breaks the page as a tag does, so it costs and counts as
    // one: past the most breaks it is a space too.
    const auto isSeparator = [](QChar character) {
        return character == QChar::LineSeparator || character == QChar::ParagraphSeparator || character == u'\r';
    };
    if (std::ranges::none_of(text, isSeparator)) return;
    for (QChar& character : text) {
        if (!isSeparator(character)) continue;
        if (breaks_ < kMostBreaks) {
            ++breaks_;
            work_ += kInsertionWork;
        } else {
            character = u' ';
        }
    }
}

void WebView::splitAtLastLine() {
    // Laid out as it is now, the block ends in a line that is not yet full: the next block begins with it.
    end_.endEditBlock();
    QTextBlock block = end_.block();
    document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    const int start = lines->lineCount() > 1 ? lines->lineAt(lines->lineCount() - 1).textStart() : block.length() - 1;
    work_ += 2 * block.length();

    const QTextBlockFormat whole = block.blockFormat();
    QTextBlockFormat rest = whole;
    rest.setTopMargin(0);
    rest.setTextIndent(0);
    rest.setProperty(kGoesOnProperty, true);
    QTextCursor at(document());
    at.setPosition(block.position() + start);
    at.insertBlock(rest, at.charFormat());
    QTextBlockFormat first = whole;
    first.setBottomMargin(0);
    QTextCursor(block).setBlockFormat(first);
    end_.beginEditBlock();
}

void WebView::styleSheet(const QString& css) {
    sheets_.emplace_back(css);
    looks_.clear();
    work_ += css.size() + sheets_.back().work();
}

const WebView::Look& WebView::lookOf(const HtmlReader::Scope& scope) {
    QString key(1 + 2 * qsizetype(scope.sheetsAt.size()), Qt::Uninitialized);
    key[0] = QChar(char16_t(scope.sheetsAt.size()));
    for (std::size_t sheet = 0; sheet < scope.sheetsAt.size(); ++sheet) {
        key[1 + 2 * sheet] = QChar(char16_t(scope.sheetsAt[sheet] & 0xffff));
        key[2 + 2 * sheet] = QChar(char16_t(scope.sheetsAt[sheet] >> 16));
    }
    key += scope.tags;
    work_ += key.size() / kScopeCharactersPerWork;
    if (const auto known = looks_.constFind(key); known != looks_.cend()) return *known;
    if (looks_.size() >= kLooksKept) looks_.clear();

    // Each sheet where it came, with only the rules that may apply to these elements.
    const std::optional<QSet<QString>> words = wordsOfTags(scope.tags);
    QString html;
    qsizetype tagsTaken = 0;
    qsizetype rules = 0;
    for (std::size_t sheet = 0; sheet < scope.sheetsAt.size(); ++sheet) {
        html += QStringView(scope.tags).sliced(tagsTaken, scope.sheetsAt[sheet] - tagsTaken);
        tagsTaken = scope.sheetsAt[sheet];
        int standing = 0;
        html += QStringLiteral("<style>") + sheets_[sheet].forWords(words ? &*words : nullptr, standing) +
                QStringLiteral("</style>");
        rules += standing;
    }
    html += QStringView(scope.tags).sliced(tagsTaken);
    // Qt weighs each rule against each element, and again for each of the element's ancestors.
    const qsizetype elements = scope.tags.count(u'<') + 2;
    work_ += kSampleWork + html.size() + kRuleWork * rules * elements * (elements + 1) / 2;

    // How the elements treat spaces, line ends and carriage returns shows in how Qt lays out a text with some.
    sample_->setHtml(html += QStringLiteral("x  x\nx\rx"));

    // The first line tells the look, and the last what is below the element.
    const QTextCursor first = sample_->find(QStringLiteral("x"));
    QTextCursor end(sample_);
    end.movePosition(QTextCursor::End);
    QTextBlockFormat block = first.blockFormat();
    block.setBottomMargin(end.blockFormat().bottomMargin());
    // From the first line on: a block can begin after the text of the block around it.
    QString shown = sample_->toRawText().sliced(std::max(0, first.selectionStart()));
    using enum HtmlReader::WhiteSpace;
    const HtmlReader::WhiteSpace whiteSpace = shown == u"x  x\u2029xx"             ? Kept
                                              : shown == u"x  x\u2029x\u2029x"     ? KeptWrapping
                                              : shown == u"x x\u2029x\u2029x"      ? LinesKept
                                              : shown == u"x\u00a0x\u00a0x\u00a0x" ? Unbroken
                                                                                   : Collapsed;
    return *looks_.insert(key, {block, first.charFormat(), whiteSpace});
}

}  // namespace vantelo::ui

#include "platform/ui/HtmlReader.h"

#include <QTextDocument>
#include <algorithm>
#include <array>

namespace vantelo::ui {
namespace {

// Delivered in runs of about this many characters, so that a text without tags comes a part at a time.
constexpr qsizetype kLongestRun = 4096;

constexpr std::array<QStringView, 38> kBlocks = {
    u"address", u"article", u"aside",    u"blockquote", u"body",   u"center", u"dd",   u"details", u"dialog", u"div",
    u"dl",      u"dt",      u"fieldset", u"figcaption", u"figure", u"footer", u"form", u"h1",      u"h2",     u"h3",
    u"h4",      u"h5",      u"h6",       u"header",     u"hr",     u"html",   u"li",   u"main",    u"nav",    u"ol",
    u"p",       u"pre",     u"section",  u"table",      u"td",     u"th",     u"tr",   u"ul"};
constexpr std::array<QStringView, 14> kVoids = {u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
                                                u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
// Their content is not text of the page: a style sheet, a script, the window's title.
constexpr std::array<QStringView, 3> kRawTexts = {u"style", u"script", u"title"};
// Qt reads an entity of at most this many characters before its semicolon, and none with a space in it.
constexpr qsizetype kLongestEntity = 9;
constexpr qsizetype kEntitiesKept = 256;

template <std::size_t N>
bool isOneOf(const QString& name, const std::array<QStringView, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The spaces that Qt collapses: all but the no-break space and the paragraph separator.
bool isSpace(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator;
}

// Whether a start tag ends its element at once, as Qt reads its attributes: a "/" where an attribute's name could
// begin, or after the attributes.
bool isSelfClosed(QStringView attributes) {
    const auto isWordEnd = [&](qsizetype at) {
        const QChar c = attributes[at];
        return isSpace(c) || c == u'<' || c == u'=' ||
               (c == u'/' && (at + 1 == attributes.size() || attributes[at + 1] == u'>'));
    };
    const auto skipWord = [&](qsizetype at) {
        if (at < attributes.size() && (attributes[at] == u'"' || attributes[at] == u'\'')) {
            const qsizetype end = attributes.indexOf(attributes[at], at + 1);
            return end < 0 ? attributes.size() : end + 1;
        }
        while (at < attributes.size() && !isWordEnd(at)) ++at;
        return at;
    };
    const auto skipSpaces = [&](qsizetype at) {
        while (at < attributes.size() && isSpace(attributes[at])) ++at;
        return at;
    };
    qsizetype at = 0;
    while (true) {
        at = skipSpaces(at);
        if (at == attributes.size() || attributes[at] == u'/') break;
        const qsizetype name = at;
        at = skipWord(at);
        if (at == name) break;
        at = skipSpaces(at);
        if (at < attributes.size() && attributes[at] == u'=') at = skipWord(skipSpaces(at + 1));
    }
    return attributes.sliced(at).contains(u'/');
}

// What may follow the name in the end tag of a raw text.
bool endsTagName(QChar c) {
    return isSpace(c) || c == u'>' || c == u'/' || c == u'<' || c == u'=';
}

}  // namespace

qsizetype HtmlReader::read(QStringView piece, Sink& sink) {
    qsizetype taken = 0;
    while (taken < piece.size() && !sink.isSated()) character(piece[taken++], sink);
    flush(sink);
    return taken;
}

void HtmlReader::finish(Sink& sink) {
    // At the page's end an entity needs no semicolon.
    while (state_ == State::Entity) endEntity(true, QChar(), sink);
    // Qt reads a tag that the page's end cuts as though it ended there.
    if (state_ == State::Tag && quote_.isNull()) {
        state_ = State::Text;
        tag(sink);
    }
    state_ = State::Text;
    // A line end is the last of its block only before the block's end tag.
    endLine(sink);
    flush(sink);
}

void HtmlReader::character(QChar c, Sink& sink) {
    switch (state_) {
        case State::Text:
            if (c == u'<') {
                state_ = State::Tag;
                markup_.clear();
                isMarkupCut_ = false;
                quote_ = QChar();
            } else if (c == u'&') {
                state_ = State::Entity;
                markup_.clear();
            } else {
                textCharacter(c, sink);
            }
            return;
        case State::Entity:
            return entityCharacter(c, sink);
        case State::Tag:
            // As in Qt, a "<" always begins a tag: "a < b" shows "a ".
            if (!quote_.isNull()) {
                if (c == quote_) quote_ = QChar();
                if (markup_.size() < kLongestTag)
                    markup_ += c;
                else
                    isMarkupCut_ = true;
            } else if (c == u'>') {
                state_ = State::Text;
                tag(sink);
            } else {
                // As Qt reads a tag, a word that begins with a quote, a name's or a value's, ends at the next.
                const bool beginsWord = markup_.isEmpty() || markup_ == u"/" || isSpace(markup_.back()) ||
                                        QStringView(markup_).trimmed().endsWith(u'=');
                if ((c == u'"' || c == u'\'') && beginsWord) quote_ = c;
                if (markup_.size() < kLongestTag)
                    markup_ += c;
                else
                    isMarkupCut_ = true;
                if (markup_ == u"!--") {
                    state_ = State::Comment;
                    rawMatched_ = 0;
                }
            }
            return;
        case State::Comment:
            if (c == u'>' && rawMatched_ >= 2) {
                state_ = State::Text;
                isAfterDeclaration_ = true;
            }
            rawMatched_ = c == u'-' ? rawMatched_ + 1 : 0;
            return;
        case State::RawText:
            // The end tag's name is whole: "</styles>" does not end a style sheet.
            if (rawMatched_ == rawEnd_.size() && endsTagName(c)) {
                state_ = State::Tag;
                markup_ = rawEnd_.mid(1);
                isMarkupCut_ = false;
                quote_ = QChar();
                return character(c, sink);
            }
            if (rawMatched_ < rawEnd_.size() && c.toLower() == rawEnd_[rawMatched_]) {
                ++rawMatched_;
                return;
            }
            const auto keep = [this](QStringView css) {
                if (!isInStyle_) return;
                const qsizetype room = kLongestStyleSheet - cssRead_;
                css_ += css.first(std::min(room, css.size()));
                cssRead_ += std::min(room, css.size());
            };
            keep(rawEnd_.first(rawMatched_));
            rawMatched_ = c == u'<' ? 1 : 0;
            if (rawMatched_ == 0) keep(QStringView(&c, 1));
            return;
    }
}

void HtmlReader::entityCharacter(QChar c, Sink& sink) {
    if (c.isSpace() || markup_.size() >= kLongestEntity)
        endEntity(false, c, sink);
    else if (c == u';')
        endEntity(true, c, sink);
    else
        markup_ += c;
}

void HtmlReader::endEntity(bool isClosed, QChar next, Sink& sink) {
    state_ = State::Text;
    const QString character = isClosed && !markup_.isEmpty() ? resolved(markup_) : QString();
    if (!character.isEmpty()) {
        for (const QChar each : character) textCharacter(each, sink);
        return;
    }
    // Not an entity: the ampersand is text, and what came after it is read again.
    textCharacter(u'&', sink);
    QString again = std::move(markup_);
    if (!next.isNull()) again += next;
    for (const QChar each : again) this->character(each, sink);
}

QString HtmlReader::resolved(const QString& entity) {
    // Only names and numbers can be entities.
    const bool mayBe = std::ranges::all_of(
        entity, [](QChar c) { return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'#' || c == u'+'; });
    if (!mayBe) return {};
    if (const auto known = entities_.constFind(entity); known != entities_.cend()) return *known;
    if (entities_.size() >= kEntitiesKept) entities_.clear();
    // Read by Qt itself, where spaces are kept, so that the page's entities mean what they mean to Qt.
    static QTextDocument* const qt = new QTextDocument;
    qt->setHtml(QStringLiteral("<pre>x&") + entity + QStringLiteral(";x</pre>"));
    QString shown = qt->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    const bool isSingle = shown.size() >= 3 && shown.startsWith(u'x') && shown.endsWith(u'x');
    shown = isSingle ? shown.sliced(1, shown.size() - 2) : QString();
    if (shown == u'&' + entity + u';') shown.clear();
    return *entities_.insert(entity, shown);
}

void HtmlReader::textCharacter(QChar c, Sink& sink) {
    // Qt shows nothing of the document's head.
    if (hidden_ > 0) return;
    if (isSpace(c)) return space(c, sink);
    if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
    isLineEndHeld_ = false;
    isAfterSpace_ = false;
    isBlockEmpty_ = false;
    isAfterBlockStart_ = false;
    isAfterDeclaration_ = false;
    text_ += c;
    if (text_.size() >= kLongestRun && !c.isHighSurrogate()) flush(sink);
}

void HtmlReader::space(QChar c, Sink& sink) {
    const WhiteSpace mode = whiteSpace(sink);
    const bool keepsLines = mode == WhiteSpace::Kept || mode == WhiteSpace::LinesKept;
    // As Qt does, spaces right after a comment or a declaration are none, unless lines are kept.
    if (isAfterDeclaration_ && !keepsLines) return;
    if (keepsLines && c == u'\r') return;
    if (keepsLines && c == u'\n') {
        // A line end right after the start tag of a block opens no line, and the last one of a block none either.
        const bool isFirst = isAfterBlockStart_;
        isAfterBlockStart_ = false;
        if (isFirst) return;
        if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
        if (mode == WhiteSpace::LinesKept && isAfterSpace_ && text_.endsWith(u' ')) text_.chop(1);
        isLineEndHeld_ = true;
        isAfterSpace_ = mode == WhiteSpace::LinesKept;
        return;
    }
    if (mode == WhiteSpace::Kept) {
        if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
        isLineEndHeld_ = false;
        isAfterBlockStart_ = false;
        isBlockEmpty_ = false;
        text_ += c;
        return;
    }
    if (isBlockEmpty_ || isAfterSpace_) return;
    isAfterSpace_ = true;
    text_ += mode == WhiteSpace::Unbroken ? QChar(QChar::Nbsp) : QChar(u' ');
}

HtmlReader::WhiteSpace HtmlReader::whiteSpace(Sink& sink) {
    if (!whiteSpace_) whiteSpace_ = sink.whiteSpace(scope_);
    return *whiteSpace_;
}

void HtmlReader::changeScope() {
    whiteSpace_.reset();
}

void HtmlReader::tag(Sink& sink) {
    // The name as Qt reads it, after any spaces.
    qsizetype start = 0;
    while (start < markup_.size() && isSpace(markup_[start])) ++start;
    isAfterDeclaration_ = false;
    if (start < markup_.size() && markup_[start] == u'!') {
        isAfterDeclaration_ = true;
        return;
    }
    if (start < markup_.size() && markup_[start] == u'?') return;
    const bool isEnd = start < markup_.size() && markup_[start] == u'/';
    if (isEnd) ++start;
    qsizetype end = start;
    while (end < markup_.size() && !isSpace(markup_[end]) && markup_[end] != u'/' && markup_[end] != u'<' &&
           markup_[end] != u'=')
        ++end;
    const QString name = markup_.mid(start, end - start).toLower();
    if (name.isEmpty()) return;
    isAfterBlockStart_ = false;
    flush(sink);

    if (isEnd) {
        if (name == u"style" && isInStyle_) {
            isInStyle_ = false;
            if (scope_.sheetsAt.size() < kMostStyleSheets) {
                sink.styleSheet(css_);
                scope_.sheetsAt.push_back(scope_.tags.size());
                changeScope();
            }
            css_.clear();
        }
        return close(name, sink);
    }
    if (name == u"br") {
        endLine(sink);
        text_ += QChar::LineSeparator;
        flush(sink);
        isAfterSpace_ = false;
        isBlockEmpty_ = true;
        return;
    }
    const bool isClosed = isSelfClosed(QStringView(markup_).sliced(end));
    if (isOneOf(name, kRawTexts) && !isClosed) {
        state_ = State::RawText;
        rawEnd_ = QStringLiteral("</") + name;
        rawMatched_ = 0;
        isInStyle_ = name == u"style";
        return;
    }
    if (isOneOf(name, kVoids)) {
        if (!isOneOf(name, kBlocks)) return;
        endLine(sink);
        breakBlock(sink);
        return;
    }
    open(name, isMarkupCut_ ? u'<' + name + u'>' : u'<' + markup_ + u'>', sink);
    if (isClosed) close(name, sink);
}

void HtmlReader::open(const QString& name, const QString& startTag, Sink& sink) {
    const bool isBlock = isOneOf(name, kBlocks);
    if (isBlock) {
        // Only a block's end tag takes its last line end; a block that begins keeps it.
        endLine(sink);
        // A block ends an open paragraph, and an item the item before it.
        if (!open_.empty() && (open_.back().name == u"p" || (name == u"li" && open_.back().name == u"li"))) pop();
        breakBlock(sink);
    }
    isAfterBlockStart_ = isBlock;
    if (open_.size() >= kDeepest) {
        ++unpushed_;
        return;
    }
    if (name == u"head") ++hidden_;
    open_.push_back({name, scope_.tags.size()});
    scope_.tags += startTag;
    changeScope();
}

void HtmlReader::close(const QString& name, Sink& sink) {
    if (unpushed_ > 0) {
        if (isOneOf(name, kBlocks)) breakBlock(sink);
        --unpushed_;
        return;
    }
    // An end tag of no open element is nothing, as in Qt.
    const auto innermost = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (innermost == open_.rend()) return;
    if (isOneOf(name, kBlocks)) breakBlock(sink);
    const std::size_t kept = open_.size() - (innermost - open_.rbegin()) - 1;
    while (open_.size() > kept) pop();
}

void HtmlReader::pop() {
    if (open_.back().name == u"head") --hidden_;
    const qsizetype before = open_.back().tagsBefore;
    scope_.tags.truncate(before);
    for (qsizetype& at : scope_.sheetsAt) at = std::min(at, before);
    open_.pop_back();
    changeScope();
}

void HtmlReader::endLine(Sink& sink) {
    if (!isLineEndHeld_) return;
    isLineEndHeld_ = false;
    text_ += QChar::ParagraphSeparator;
    flush(sink);
}

void HtmlReader::breakBlock(Sink& sink) {
    sink.blockBreak();
    isAfterSpace_ = false;
    isBlockEmpty_ = true;
    isLineEndHeld_ = false;
}

void HtmlReader::flush(Sink& sink) {
    if (text_.isEmpty()) return;
    sink.text(text_, scope_);
    text_.clear();
}

}  // namespace vantelo::ui

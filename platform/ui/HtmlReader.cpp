#include "platform/ui/HtmlReader.h"

#include <algorithm>
#include <array>

namespace vantelo::ui {
namespace {

// Delivered in runs of about this many characters, so that a text without tags comes a part at a time.
constexpr qsizetype kLongestRun = 4096;
constexpr qsizetype kLongestEntity = 32;

constexpr std::array<QStringView, 38> kBlocks = {
    u"address", u"article", u"aside",    u"blockquote", u"body",   u"center", u"dd",   u"details", u"dialog", u"div",
    u"dl",      u"dt",      u"fieldset", u"figcaption", u"figure", u"footer", u"form", u"h1",      u"h2",     u"h3",
    u"h4",      u"h5",      u"h6",       u"header",     u"hr",     u"html",   u"li",   u"main",    u"nav",    u"ol",
    u"p",       u"pre",     u"section",  u"table",      u"td",     u"th",     u"tr",   u"ul"};
constexpr std::array<QStringView, 14> kVoids = {u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
                                                u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
// Their content is not text of the page: a style sheet, a script, the window's title.
constexpr std::array<QStringView, 4> kRawTexts = {u"style", u"script", u"title", u"textarea"};
constexpr std::pair<QStringView, char16_t> kEntities[] = {
    {u"amp", u'&'},       {u"lt", u'<'},    {u"gt", u'>'},    {u"quot", u'"'},   {u"apos", u'\''},
    {u"nbsp", u'\u00a0'}, {u"copy", u'©'},  {u"reg", u'®'},   {u"middot", u'·'}, {u"hellip", u'…'},
    {u"mdash", u'—'},     {u"ndash", u'–'}, {u"ldquo", u'“'}, {u"rdquo", u'”'},  {u"lsquo", u'‘'},
    {u"rsquo", u'’'},     {u"yen", u'¥'},   {u"times", u'×'}, {u"rarr", u'→'},   {u"larr", u'←'}};

template <std::size_t N>
bool isOneOf(const QString& name, const std::array<QStringView, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString decoded(const QString& entity) {
    if (entity.startsWith(u'#')) {
        bool isNumber = false;
        const bool isHex = entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X');
        const uint code = entity.mid(isHex ? 2 : 1).toUInt(&isNumber, isHex ? 16 : 10);
        const bool isCharacter = isNumber && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
        if (!isCharacter) return {};
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    for (const auto& [name, character] : kEntities)
        if (name == entity) return QString(QChar(character));
    return {};
}

}  // namespace

void HtmlReader::read(QStringView piece, Sink& sink) {
    for (const QChar c : piece) character(c, sink);
    flush(sink);
}

void HtmlReader::finish(Sink& sink) {
    if (state_ == State::Entity) {
        const QString literal = u'&' + markup_;
        for (const QChar c : literal) textCharacter(c, sink);
    }
    state_ = State::Text;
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
            if (c == u';') {
                const QString character = decoded(markup_);
                const QString written = character.isEmpty() ? u'&' + markup_ + u';' : character;
                state_ = State::Text;
                for (const QChar each : written) textCharacter(each, sink);
            } else if ((c.isLetterOrNumber() || c == u'#') && markup_.size() < kLongestEntity) {
                markup_ += c;
            } else {
                const QString literal = u'&' + markup_;
                state_ = State::Text;
                for (const QChar each : literal) textCharacter(each, sink);
                character(c, sink);
            }
            return;
        case State::Tag:
            if (markup_.isEmpty() && !isMarkupCut_ && !(c.isLetter() || c == u'/' || c == u'!' || c == u'?')) {
                // Not a tag: "a < b".
                state_ = State::Text;
                textCharacter(u'<', sink);
                character(c, sink);
            } else if (!quote_.isNull()) {
                if (c == quote_) quote_ = QChar();
                if (markup_.size() < kLongestTag)
                    markup_ += c;
                else
                    isMarkupCut_ = true;
            } else if (c == u'>') {
                state_ = State::Text;
                tag(sink);
            } else {
                if ((c == u'"' || c == u'\'') && markup_.endsWith(u'=')) quote_ = c;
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
            if (c == u'>' && rawMatched_ >= 2) state_ = State::Text;
            rawMatched_ = c == u'-' ? rawMatched_ + 1 : 0;
            return;
        case State::RawText:
            if (c.toLower() == rawEnd_[rawMatched_]) {
                if (++rawMatched_ < rawEnd_.size()) return;
                state_ = State::Tag;
                markup_ = rawEnd_.mid(1);
                isMarkupCut_ = false;
                quote_ = QChar();
                return;
            }
            if (isInStyle_ && css_.size() < kLongestStyleSheet) css_ += rawEnd_.first(rawMatched_);
            rawMatched_ = c == u'<' ? 1 : 0;
            if (isInStyle_ && rawMatched_ == 0 && css_.size() < kLongestStyleSheet) css_ += c;
            return;
    }
}

void HtmlReader::textCharacter(QChar c, Sink& sink) {
    if (isSpace(c)) {
        if (isBlockEmpty_ || isAfterSpace_) return;
        isAfterSpace_ = true;
        text_ += u' ';
        return;
    }
    isAfterSpace_ = false;
    isBlockEmpty_ = false;
    text_ += c;
    if (text_.size() >= kLongestRun && !c.isHighSurrogate()) flush(sink);
}

void HtmlReader::tag(Sink& sink) {
    if (markup_.startsWith(u'!') || markup_.startsWith(u'?')) return;
    const bool isEnd = markup_.startsWith(u'/');
    const qsizetype start = isEnd ? 1 : 0;
    qsizetype end = start;
    while (end < markup_.size() && markup_[end].isLetterOrNumber()) ++end;
    const QString name = markup_.mid(start, end - start).toLower();
    if (name.isEmpty()) return;
    flush(sink);

    if (isEnd) {
        if (name == u"style" && isInStyle_) {
            isInStyle_ = false;
            sink.styleSheet(css_);
        }
        return close(name, sink);
    }
    if (name == u"br") {
        sink.text(QString(QChar::LineSeparator), openTags_);
        isAfterSpace_ = false;
        isBlockEmpty_ = true;
        return;
    }
    if (isOneOf(name, kRawTexts)) {
        state_ = State::RawText;
        rawEnd_ = QStringLiteral("</") + name;
        rawMatched_ = 0;
        isInStyle_ = name == u"style";
        return;
    }
    if (isOneOf(name, kVoids)) {
        if (isOneOf(name, kBlocks)) breakBlock(sink);
        return;
    }
    open(name, isMarkupCut_ ? u'<' + name + u'>' : u'<' + markup_ + u'>', sink);
}

void HtmlReader::open(const QString& name, const QString& startTag, Sink& sink) {
    if (isOneOf(name, kBlocks)) {
        // A block ends an open paragraph, and an item the item before it.
        if (!open_.empty() && (open_.back().name == u"p" || (name == u"li" && open_.back().name == u"li"))) pop();
        breakBlock(sink);
    }
    if (open_.size() >= kDeepest) {
        ++unpushed_;
        return;
    }
    open_.push_back({name, openTags_.size()});
    openTags_ += startTag;
}

void HtmlReader::close(const QString& name, Sink& sink) {
    if (isOneOf(name, kBlocks)) breakBlock(sink);
    if (unpushed_ > 0) {
        --unpushed_;
        return;
    }
    const auto innermost = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (innermost == open_.rend()) return;
    const std::size_t kept = open_.size() - (innermost - open_.rbegin()) - 1;
    while (open_.size() > kept) pop();
}

void HtmlReader::pop() {
    openTags_.truncate(open_.back().tagsBefore);
    open_.pop_back();
}

void HtmlReader::breakBlock(Sink& sink) {
    sink.blockBreak();
    isAfterSpace_ = false;
    isBlockEmpty_ = true;
}

void HtmlReader::flush(Sink& sink) {
    if (text_.isEmpty()) return;
    sink.text(text_, openTags_);
    text_.clear();
}

}  // namespace vantelo::ui

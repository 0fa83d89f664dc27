#include "platform/ui/HtmlReader.h"

#include <QTextDocument>
#include <algorithm>
#include <array>

namespace vantelo::ui {
namespace {

// Delivered in runs of about this many characters, so that a text without tags comes a part at a time.
constexpr qsizetype kLongestRun = 4096;

// The elements that Qt reads as blocks, and a form, which shows in one; Qt reads the others inline, an html inside the
// page and the sections a browser knows among them.
constexpr std::array<QStringView, 25> kBlocks = {
    u"blockquote", u"body", u"center", u"dd", u"div", u"dl",  u"dt", u"form",  u"h1", u"h2", u"h3", u"h4", u"h5",
    u"h6",         u"hr",   u"li",     u"ol", u"p",   u"pre", u"qt", u"table", u"td", u"th", u"tr", u"ul"};
// The elements that Qt reads as holding nothing; the others that a browser reads so, as an input or a wbr, hold what
// follows them in Qt's reading as any element does.
constexpr std::array<QStringView, 4> kVoids = {u"br", u"hr", u"img", u"meta"};
// Elements that Qt shows nothing of, nor of what they hold: a link, as Qt reads it, holds what follows it up to its end
// tag.
constexpr std::array<QStringView, 2> kHidden = {u"head", u"link"};
// Their content is not text of the page: a style sheet, a script, the window's title.
constexpr std::array<QStringView, 3> kRawTexts = {u"style", u"script", u"title"};
// Qt reads an entity of at most this many characters before its semicolon, and none with a space in it.
constexpr qsizetype kLongestEntity = 9;
constexpr qsizetype kEntitiesKept = 256;
// What asking Qt to read a few characters of its own costs, in characters read of its worth.
constexpr qsizetype kQtReading = 1024;
// Copying a scope's tags costs far less a character than reading one.
constexpr qsizetype kScopeCharactersPerCopy = 16;
// Stands in a scope's tags for what was written in a block before the start tag of a block inside it.
constexpr QChar kWritten = u'.';

template <std::size_t N>
bool isOneOf(const QString& name, const std::array<QStringView, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The spaces that Qt collapses: all but the no-break space and the paragraph separator.
bool isSpace(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator;
}

bool isKeepingLines(HtmlReader::WhiteSpace mode) {
    using enum HtmlReader::WhiteSpace;
    return mode == Kept || mode == KeptWrapping || mode == LinesKept;
}

bool isHeading(const QString& name) {
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// Where Qt reads a tag, a word ends at any space, a no-break space too.
bool isTagSpace(QChar c) {
    return c.isSpace();
}

// What may follow the name in the end tag of a raw text.
bool endsTagName(QChar c) {
    return isTagSpace(c) || c == u'>' || c == u'/' || c == u'<' || c == u'=';
}

}  // namespace

qsizetype HtmlReader::read(QStringView piece, Sink& sink) {
    qsizetype taken = 0;
    while (taken < piece.size() && !sink.isSated()) character(piece[taken++], sink);
    flush(sink);
    return taken;
}

void HtmlReader::finish(Sink& sink) {
    // At the page's end an entity needs no semicolon, in a tag neither; what is read again may begin another.
    while (state_ == State::Entity || (state_ == State::Tag && tagEntity_)) {
        if (state_ == State::Entity) {
            endEntity(true, std::nullopt, sink);
            continue;
        }
        const QString entity = *std::exchange(tagEntity_, std::nullopt);
        if (!entity.isEmpty() && !resolved(entity, sink).isEmpty()) {
            for (const QChar each : entity) keepMarkup(each);
        } else {
            keepAmpersandLiteral();
            for (const QChar each : entity) character(each, sink);
        }
    }
    // Qt reads a tag that the page's end cuts as though it ended there, also in a quoted value.
    if (state_ == State::Tag) {
        state_ = State::Text;
        tag(sink, true);
    }
    state_ = State::Text;
    placeHeld(sink);
    chainTag(false, sink);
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
                tagPart_ = TagPart::BeforeName;
                isTagClosed_ = false;
                isAfterSlash_ = false;
                closingSlashAt_ = -1;
                tagEntity_.reset();
                literalAmpersands_.clear();
            } else if (c == u'&') {
                isAfterDeclaration_ = false;
                state_ = State::Entity;
                markup_.clear();
            } else if (c.isSpace() && isAfterDeclaration_) {
                // Qt reads no spaces written right after a comment or a declaration, but where the look keeps them.
                const WhiteSpace mode = whiteSpace(sink);
                if (mode == WhiteSpace::Kept || mode == WhiteSpace::KeptWrapping) textCharacter(c, sink);
            } else {
                isAfterDeclaration_ = false;
                textCharacter(c, sink);
            }
            return;
        case State::Entity:
            return entityCharacter(c, sink);
        case State::Tag:
            // As in Qt, a "<" always begins a tag: "a < b" shows "a ".
            if (tagEntity_) return tagEntityCharacter(c, sink);
            if (!quote_.isNull()) {
                // As Qt reads a tag, a single quote right after a backslash ends no word.
                if (c == quote_ && !(c == u'\'' && markup_.endsWith(u'\\'))) {
                    quote_ = QChar();
                    // Qt reads no attributes after a name that is empty, quoted or not.
                    const bool isEmptyName = afterQuote_ == TagPart::AfterKey && markup_.endsWith(c) && !isMarkupCut_;
                    tagPart_ = isEmptyName ? TagPart::Rest : afterQuote_;
                }
                keepMarkup(c);
                if (c == u'&' && !quote_.isNull()) beginTagEntity();
            } else if (c == u'>') {
                if (isAfterSlash_ && closingSlashAt_ < 0) closingSlashAt_ = markup_.size() - 1;
                isTagClosed_ = isTagClosed_ || isAfterSlash_;
                state_ = State::Text;
                tag(sink, false);
            } else {
                tagAt_ = markup_.size();
                tagCharacter(c);
                keepMarkup(c);
                // Qt reads an entity in a word of the tag, which may hold what would end the tag.
                using enum TagPart;
                if (c == u'&' && (tagPart_ == Name || tagPart_ == EndWord || tagPart_ == Key || tagPart_ == Value))
                    beginTagEntity();
                // Qt reads the spaces before a "!" as none.
                if (markup_.endsWith(u"!--") &&
                    std::all_of(markup_.cbegin(), markup_.cend() - 3, [](QChar each) { return isTagSpace(each); })) {
                    state_ = State::Comment;
                    rawMatched_ = 0;
                }
            }
            return;
        case State::Comment:
            if (c == u'>' && rawMatched_ >= 2) {
                state_ = State::Text;
                isAfterDeclaration_ = true;
                isAfterBlockStart_ = false;
            }
            rawMatched_ = c == u'-' ? rawMatched_ + 1 : 0;
            return;
        case State::RawText:
            // The end tag's name is whole: "</styles>" does not end a style sheet, nor "</style/x>", whose name has
            // the "/" that does not end the tag.
            if (rawMatched_ == rawEnd_.size() && c == u'/') {
                ++rawMatched_;
                return;
            }
            if (rawMatched_ > rawEnd_.size() && c != u'>') {
                keepStyleText(QString(rawEnd_ + u'/'));
                rawMatched_ = 0;
                return character(c, sink);
            }
            if (rawMatched_ >= rawEnd_.size() && endsTagName(c)) {
                state_ = State::Tag;
                isRawTextEnding_ = true;
                markup_ = rawEnd_.mid(1);
                if (rawMatched_ > rawEnd_.size()) markup_ += u'/';
                isMarkupCut_ = false;
                quote_ = QChar();
                // Qt reads no attributes in an end tag.
                tagPart_ = TagPart::Rest;
                isTagClosed_ = false;
                isAfterSlash_ = false;
                tagEntity_.reset();
                return character(c, sink);
            }
            if (rawMatched_ < rawEnd_.size() && c.toLower() == rawEnd_[rawMatched_]) {
                ++rawMatched_;
                return;
            }
            keepStyleText(rawEnd_.first(rawMatched_));
            rawMatched_ = c == u'<' ? 1 : 0;
            if (rawMatched_ == 0) keepStyleText(QStringView(&c, 1));
            return;
    }
}

void HtmlReader::keepStyleText(QStringView css) {
    if (!isInStyle_) return;
    const qsizetype room = kLongestStyleSheet - cssRead_;
    css_ += css.first(std::min(room, css.size()));
    cssRead_ += std::min(room, css.size());
}

void HtmlReader::tagCharacter(QChar c) {
    // Where Qt reads a word of the tag, its name, an attribute's name or its value, a quote begins the word and the
    // next ends it; an end tag has no attributes, nor a start tag whose name no space follows, and Qt reads no more of
    // them after a name that is empty. A "/" ends the element in its start tag where Qt reads no word.
    using enum TagPart;
    const bool isQuote = c == u'"' || c == u'\'';
    isAfterSlash_ = false;
    const auto quoted = [&](TagPart after) {
        quote_ = c;
        afterQuote_ = after;
    };
    switch (tagPart_) {
        case BeforeName:
            if (isTagSpace(c)) return;
            if (c == u'!') {
                tagPart_ = Rest;
            } else if (c == u'/') {
                tagPart_ = EndName;
            } else if (isQuote) {
                quoted(AfterName);
            } else {
                tagPart_ = Name;
                tagCharacter(c);
            }
            return;
        case EndName:
            if (isQuote) return quoted(Rest);
            tagPart_ = EndWord;
            return tagCharacter(c);
        case EndWord:
            if (isTagSpace(c) || c == u'<' || c == u'=') tagPart_ = Rest;
            return;
        case Name:
        case Value:
            if (isTagSpace(c)) tagPart_ = BeforeKey;
            if (c == u'<' || c == u'=') tagPart_ = Rest;
            isAfterSlash_ = c == u'/';
            return;
        case AfterName:
            tagPart_ = isTagSpace(c) ? BeforeKey : Rest;
            if (c == u'/') closeTag();
            return;
        case BeforeKey:
            if (isTagSpace(c)) return;
            if (c == u'/' || c == u'<' || c == u'=') {
                tagPart_ = Rest;
                if (c == u'/') closeTag();
            } else if (isQuote) {
                quoted(AfterKey);
            } else {
                tagPart_ = Key;
            }
            return;
        case Key:
            if (isTagSpace(c) || c == u'<') tagPart_ = AfterKey;
            if (c == u'=') tagPart_ = BeforeValue;
            if (c == u'<') tagCharacter(c);
            isAfterSlash_ = c == u'/';
            return;
        case AfterKey:
            if (isTagSpace(c)) return;
            if (c == u'=') {
                tagPart_ = BeforeValue;
                return;
            }
            tagPart_ = BeforeKey;
            return tagCharacter(c);
        case BeforeValue:
            if (isTagSpace(c)) return;
            if (c == u'<' || c == u'=') {
                tagPart_ = Rest;
            } else if (isQuote) {
                quoted(BeforeKey);
            } else {
                tagPart_ = Value;
                isAfterSlash_ = c == u'/';
            }
            return;
        case Rest:
            if (c == u'/') closeTag();
            return;
    }
}

void HtmlReader::closeTag() {
    isTagClosed_ = true;
    if (closingSlashAt_ < 0) closingSlashAt_ = tagAt_;
}

void HtmlReader::keepMarkup(QChar c) {
    if (markup_.size() < kLongestTag)
        markup_ += c;
    else
        isMarkupCut_ = true;
}

void HtmlReader::tagEntityCharacter(QChar c, Sink& sink) {
    QString& entity = *tagEntity_;
    const bool isEnd = c == u';';
    // A quoted word is read whole before its entities: its quote ends the entity, but for a number that a null
    // character ends, which Qt reads on as it does any entity, past a double quote, as far as it may be one.
    const bool isNumberToNull = quote_ == u'"' && entity.startsWith(u'#') && entity.contains(QChar(0));
    const bool isWordEnd = !quote_.isNull() && c == quote_ && !isNumberToNull;
    if (!isEnd && !isWordEnd && !c.isSpace() && entity.size() < kLongestEntity) {
        entity += c;
        return;
    }
    // What a resolved entity took is the word's, whatever it holds; else it is read again as the tag's. As in the
    // text, a semicolon after the longest entity ends none.
    if (isEnd && !entity.isEmpty() && entity.size() < kLongestEntity && !resolved(entity, sink).isEmpty()) {
        for (const QChar each : entity + c) keepMarkup(each);
        tagEntity_.reset();
        return;
    }
    const QString again = entity + c;
    tagEntity_.reset();
    keepAmpersandLiteral();
    for (const QChar each : again) character(each, sink);
}

void HtmlReader::beginTagEntity() {
    tagEntity_.emplace();
    tagEntityAt_ = isMarkupCut_ ? -1 : markup_.size() - 1;
}

void HtmlReader::keepAmpersandLiteral() {
    // Qt reads no entity in a single-quoted word.
    if (tagEntityAt_ >= 0 && quote_ != u'\'') literalAmpersands_.push_back(tagEntityAt_);
}

QString HtmlReader::markupAsRead(qsizetype length) const {
    // An ampersand that began no entity here may begin one where other markup follows the tag, as in a scope: it is
    // written as the entity of an ampersand, which Qt reads as the ampersand alone.
    QString markup = markup_.first(std::min(length, markup_.size()));
    for (auto at = literalAmpersands_.crbegin(); at != literalAmpersands_.crend(); ++at)
        if (*at < markup.size()) markup.insert(*at + 1, QStringLiteral("amp;"));
    return markup;
}

void HtmlReader::entityCharacter(QChar c, Sink& sink) {
    if (c.isSpace() || markup_.size() >= kLongestEntity)
        endEntity(false, c, sink);
    else if (c == u';')
        endEntity(true, c, sink);
    else
        markup_ += c;
}

void HtmlReader::endEntity(bool isClosed, std::optional<QChar> next, Sink& sink) {
    state_ = State::Text;
    const QString character = isClosed && !markup_.isEmpty() ? resolved(markup_, sink) : QString();
    if (!character.isEmpty()) {
        for (const QChar each : character) textCharacter(each, sink);
        return;
    }
    // Not an entity: the ampersand is text, and what came after it is read again.
    textCharacter(u'&', sink);
    QString again = std::move(markup_);
    if (next) again += *next;
    for (const QChar each : again) this->character(each, sink);
}

QString HtmlReader::resolved(const QString& given, Sink& sink) {
    // Qt reads a number only as far as a null character, and no name with one.
    const qsizetype null = given.indexOf(QChar(0));
    if (null >= 0 && !given.startsWith(u'#')) return {};
    const QString entity = null < 0 ? given : given.first(null);
    // Only names and numbers can be entities.
    const bool mayBe = std::ranges::all_of(
        entity, [](QChar c) { return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'#' || c == u'+'; });
    if (!mayBe) return {};
    if (const auto known = entities_.constFind(entity); known != entities_.cend()) return *known;
    if (entities_.size() >= kEntitiesKept) entities_.clear();
    // Read by Qt itself, where spaces are kept, so that the page's entities mean what they mean to Qt.
    sink.cost(kQtReading);
    static QTextDocument* const qt = new QTextDocument;
    qt->setHtml(QStringLiteral("<pre>x&") + entity + QStringLiteral(";x</pre>"));
    QString shown = qt->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    // A carriage return, which Qt drops where spaces are kept, begins a block where lines also wrap.
    if (shown == u"xx") {
        sink.cost(kQtReading);
        qt->setHtml(QStringLiteral("<p style='white-space: pre-wrap'>x&") + entity + QStringLiteral(";x</p>"));
        if (qt->toRawText() == u"x\u2029x") return *entities_.insert(entity, QStringLiteral("\r"));
    }
    const bool isSingle = shown.size() >= 3 && shown.startsWith(u'x') && shown.endsWith(u'x');
    shown = isSingle ? shown.sliced(1, shown.size() - 2) : QString();
    if (shown == u'&' + entity + u';') shown.clear();
    return *entities_.insert(entity, shown);
}

void HtmlReader::textCharacter(QChar c, Sink& sink) {
    // Qt drops a line end right after the start tag of a block that keeps lines, its own look's or the one around
    // it, also where the tag ends the block: it is no character of the text.
    if (isAfterBlockStart_ && isLastBlockKeepingLines_) {
        isAfterBlockStart_ = false;
        if (c == u'\n') return;
    }
    const bool isFirstOfNode = node_.characters == 0;
    node_.isSpaceThenLineEnd = node_.characters == 1 && c == u'\n';
    node_.isLineEndLast = c == u'\n';
    node_.characters = node_.characters == 0 && c.isSpace() ? 1 : 2;
    // A text of its own that Qt keeps, which it reuses for nothing, is a child of the element it is in.
    if (node_.isText && !isReusable() && !open_.empty()) {
        open_.back().hasChildren = true;
        if (!open_.back().lastBlock.tags.isEmpty()) open_.back().isTextAfterLastBlock = true;
    }
    // Qt shows nothing of the document's head, nor of a link. A text of its own that it hides after the end of a
    // block that held nothing is still one among the elements, as one that shows would be.
    if (isHidden()) {
        if (isFirstOfNode && hidden_ == 0 && node_.isText && isBreakOwed_ && !std::get<2>(beforeBreak_))
            addSibling(QString(kWritten));
        return;
    }
    // A text of one space that Qt reuses for the element or text that begins next loses its space there, so the
    // space waits for what follows it. Where lines are kept, so does a line end after it, which an end tag may drop,
    // so that Qt reuses the space left.
    if (isReusable()) {
        heldSpace_ = c;
        return;
    }
    if (heldSpace_ && !isLineEndAfterHeld_ && c == u'\n' && isKeepingLines(whiteSpace(sink))) {
        isLineEndAfterHeld_ = true;
        return;
    }
    placeHeld(sink);
    placeCharacter(c, sink);
}

void HtmlReader::placeHeld(Sink& sink) {
    if (heldSpace_) placeCharacter(*std::exchange(heldSpace_, std::nullopt), sink);
    if (std::exchange(isLineEndAfterHeld_, false)) placeCharacter(u'\n', sink);
}

void HtmlReader::placeCharacter(QChar c, Sink& sink) {
    // After a block's end, spaces alone wait for what follows them; text after them begins a block.
    if (isBreakOwed_ && c.isSpace() && afterBreak_.size() < kLongestRun) {
        afterBreak_ += c;
        return;
    }
    if (isBreakOwed_ && c.isSpace()) chainTag(false, sink);
    if (isBreakOwed_) {
        isBreakOwed_ = false;
        // Where the text of elements begins the block, the first of which, after the end, Qt knows, Qt takes it as
        // a block of its own; so too where Qt left a block that held nothing for such an element before. A block
        // after one that held anything, though only line ends, is new too, and keeps no space of the one before.
        const bool isOwnBlock =
            std::exchange(isEmptyBlockLeft_, false) ||
            (!node_.isText && open_.size() > breakDepth_ && isKnownToQt(open_[breakDepth_].name, sink));
        beginTextBlock(sink);
        if (isOwnBlock || std::get<2>(beforeBreak_)) keptSpaceAt_ = -1;
        for (const QChar each : std::exchange(afterBreak_, {})) shownCharacter(each, sink);
    }
    shownCharacter(c, sink);
}

void HtmlReader::shownCharacter(QChar c, Sink& sink) {
    if (isSpace(c)) return space(c, sink);
    if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
    isLineEndHeld_ = false;
    isAfterSpace_ = false;
    isBlockEmpty_ = false;
    isBlockWritten_ = true;
    ++written_;
    isAfterBlockStart_ = false;
    isAfterDeclaration_ = false;
    text_ += c;
    if (text_.size() >= kLongestRun && !c.isHighSurrogate()) flush(sink);
}

void HtmlReader::space(QChar c, Sink& sink) {
    const WhiteSpace mode = whiteSpace(sink);
    const bool keepsLines = isKeepingLines(mode);
    // Qt drops only a line end right after a block's start tag: a carriage return before it keeps it. Where lines
    // wrap, or only their ends are kept, it begins a block as the one it is in.
    if (keepsLines && c == u'\r') {
        isAfterBlockStart_ = false;
        // Qt drops only the line end that its text ends with: a carriage return after one shows it.
        if (mode == WhiteSpace::Kept) return endLine(sink);
        if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
        isLineEndHeld_ = false;
        isBlockWritten_ = true;
        ++written_;
        text_ += c;
        isBlockEmpty_ = true;
        isAfterSpace_ = mode == WhiteSpace::LinesKept;
        return;
    }
    if (keepsLines && c == u'\n') {
        // A line end right after the start tag of a block opens no line, and the last one of a block none either.
        const bool isFirst = isAfterBlockStart_;
        isAfterBlockStart_ = false;
        if (isFirst) return;
        if (isLineEndHeld_) writeLineEnd(mode);
        if (mode == WhiteSpace::LinesKept && isAfterSpace_ && text_.endsWith(u' ')) text_.chop(1);
        isLineEndHeld_ = true;
        isAfterSpace_ = mode == WhiteSpace::LinesKept;
        return;
    }
    if (mode == WhiteSpace::Kept || mode == WhiteSpace::KeptWrapping) {
        if (isLineEndHeld_) text_ += QChar::ParagraphSeparator;
        isLineEndHeld_ = false;
        isAfterBlockStart_ = false;
        isBlockEmpty_ = false;
        isBlockWritten_ = true;
        ++written_;
        text_ += c;
        return;
    }
    // Qt keeps the first space after the start of a block that keeps spaces, until anything is written.
    if (isAfterSpace_ || (isBlockEmpty_ && keptSpaceAt_ != written_)) return;
    keptSpaceAt_ = -1;
    isAfterSpace_ = true;
    // Such a space is written in the block as any character.
    isBlockWritten_ = true;
    text_ += mode == WhiteSpace::Unbroken ? QChar(QChar::Nbsp) : QChar(u' ');
}

HtmlReader::WhiteSpace HtmlReader::whiteSpace(Sink& sink) {
    if (!whiteSpace_) whiteSpace_ = sink.whiteSpace(scope_);
    return *whiteSpace_;
}

void HtmlReader::changeScope() {
    whiteSpace_.reset();
}

void HtmlReader::tag(Sink& sink, bool isCut) {
    // Qt drops a line end only right after a block's start tag: any markup between keeps it.
    isAfterBlockStart_ = false;
    // The name as Qt reads it, after any spaces.
    qsizetype start = 0;
    while (start < markup_.size() && isTagSpace(markup_[start])) ++start;
    isAfterDeclaration_ = false;
    if (start < markup_.size() && markup_[start] == u'!') {
        isAfterDeclaration_ = true;
        return;
    }
    const bool isEnd = start < markup_.size() && markup_[start] == u'/';
    if (isEnd) ++start;
    qsizetype end = start;
    // A quoted name is what the quotes hold.
    const bool isQuoted = start < markup_.size() && (markup_[start] == u'"' || markup_[start] == u'\'');
    if (isQuoted) {
        end = markup_.indexOf(markup_[start], start + 1);
        if (end < 0) end = markup_.size();
        ++start;
    }
    // A "/" ends the name only right before the tag's end, which a tag that the page's end cuts lacks.
    while (!isQuoted && end < markup_.size() && !isTagSpace(markup_[end]) &&
           (markup_[end] != u'/' || end + 1 < markup_.size() || isCut) && markup_[end] != u'<' && markup_[end] != u'=')
        ++end;
    // Qt trims an end tag's name, which quotes may have given spaces.
    const QString name =
        isEnd ? markup_.mid(start, end - start).toLower().trimmed() : markup_.mid(start, end - start).toLower();
    // An end tag without a name ends the text of its own that Qt reads last, and so begins another, as a start tag
    // without a name does; after an element it is nothing.
    if (name.isEmpty() && isEnd && !node_.isText) return;
    const bool isNameless = name.isEmpty();
    // Where the tag begins an element or a text, a text of one space before it that Qt reuses is gone.
    const bool endsElement =
        unpushed_ > 0 || std::any_of(open_.begin(), open_.end(), [&](const Element& e) { return e.name == name; });
    // Whether it is the end tag of a block whose lines are kept, which drops the line end that the text before it
    // ends with.
    const auto dropsLineEnd = [&] {
        if (!isEnd || isNameless || isRawTextEnding_ || unpushed_ > 0) return false;
        const auto innermost =
            std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
        return innermost != open_.rend() && dropsLastLineEnd(*innermost, sink);
    };
    if (isLineEndAfterHeld_) {
        if (dropsLineEnd()) {
            isLineEndAfterHeld_ = false;
            node_.characters = 1;
        } else {
            placeHeld(sink);
        }
    }
    // A text that Qt hides loses that line end too, which may leave it one that Qt reuses.
    if (node_.isText && node_.isLineEndLast && isHidden() && dropsLineEnd())
        node_.characters = node_.characters == 1 ? 0 : node_.isSpaceThenLineEnd ? 1 : 2;
    if (!isEnd || isNameless || isRawTextEnding_ || endsElement) heldSpace_.reset();
    // Qt keeps the line end that a text ends with, but right before the end tag of a block whose lines are kept.
    if (isEnd && !isNameless && !isRawTextEnding_)
        endLineBeforeEnd(name, sink);
    else
        endLine(sink);
    if ((!isEnd || isNameless) && !open_.empty()) open_.back().hasChildren = true;
    if (isNameless) {
        // A start tag without a name begins a text of its own, as an element's end does, unless Qt reuses the text
        // before it, which then stays what it was.
        flush(sink);
        const bool isReused = node_.isText && isReusable();
        chainTag(!node_.isText || isReusable(), sink);
        node_ = {true, 0, (isReusable() && node_.isHidden) || hidden_ > 0,
                 isAfterNonInline(node_.isText ? open_.size() : 0), !isReused || node_.isAfterNameless};
        return;
    }
    isAfterBlockStart_ = false;
    flush(sink);

    if (isEnd) {
        // The end of a script, a style sheet or a title ends its element, which Qt holds among the others.
        if (!std::exchange(isRawTextEnding_, false)) return close(name, sink);
        chainTag(false, sink);
        // Qt shows a script, a style sheet and a title as no inline element.
        node_ = {true, 0, hidden_ > 0, true};
        // A style sheet stands where it came, among the elements, and another raw text as an element.
        if (name == u"style" && isInStyle_ && scope_.sheetsAt.size() < kMostStyleSheets) {
            sink.styleSheet(css_);
            scope_.sheetsAt.push_back(scope_.tags.size());
            changeScope();
        } else {
            addSibling(rawStartTag_ + QStringLiteral("</") + name + u'>');
        }
        isInStyle_ = false;
        css_.clear();
        return;
    }
    const bool isClosed = isTagClosed_;
    // An element where Qt reuses a text that it hides is hidden too, unless Qt knows the element.
    const bool isUnknownInHidden = hidden_ == 0 && isReusable() && node_.isHidden && !isKnownToQt(name, sink);
    const QString startTag = isMarkupCut_ ? u'<' + name + u'>' : u'<' + markupAsRead(markup_.size()) + u'>';
    if (isClosed) openedTag_ = isMarkupCut_ ? startTag : openedStartTag();
    chainTag(!node_.isText || isReusable(), sink);
    // Where the first element after the end of a block that held nothing is one that Qt knows, and no block, Qt puts
    // what joins the block in it as it looks: only a text or an element that it does not know there takes its own.
    if (emptyBlock_ && told_ == emptyBlockTold_ && written_ == emptyBlockWritten_ && text_.isEmpty() && isBreakOwed_ &&
        !std::get<2>(beforeBreak_) && hidden_ == 0 && open_.size() == breakDepth_ && !isOneOf(name, kBlocks) &&
        !isOneOf(name, kRawTexts) && !isUnknownInHidden && isKnownToQt(name, sink)) {
        isEmptyBlockLeft_ = true;
        ++told_;
        sink.blockLook(*std::exchange(emptyBlock_, std::nullopt));
    }
    if (name == u"br" && !isUnknownInHidden) {
        addSibling(startTag);
        // After it, a text of its own.
        node_ = {true, 0, hidden_ > 0, hidden_ > 0};
        // Nothing of the head shows, nor its line breaks; yet Qt drops the spaces after one as after any.
        if (hidden_ == 0) {
            endLine(sink);
            text_ += QChar::LineSeparator;
            flush(sink);
            isBlockWritten_ = true;
            lineBreakAt_ = ++written_;
        }
        isAfterSpace_ = false;
        isBlockEmpty_ = true;
        keptSpaceAt_ = -1;
        // Also in the block that what follows may join.
        if (isBreakOwed_) {
            std::get<0>(beforeBreak_) = false;
            std::get<1>(beforeBreak_) = true;
        }
        return chainTag(false, sink);
    }
    if (isOneOf(name, kRawTexts) && !isClosed) {
        node_ = {};
        state_ = State::RawText;
        rawEnd_ = QStringLiteral("</") + name;
        rawStartTag_ = startTag;
        rawMatched_ = 0;
        isInStyle_ = name == u"style";
        return;
    }
    if (isOneOf(name, kVoids) && !isUnknownInHidden) {
        node_ = {true, 0, hidden_ > 0, hidden_ > 0 || name == u"meta" || isOneOf(name, kBlocks)};
        addSibling(startTag);
        if (isOneOf(name, kBlocks) && hidden_ == 0) {
            endLine(sink);
            breakBlock(sink);
        }
        return chainTag(false, sink);
    }
    const bool isKept = open(name, startTag, isUnknownInHidden, sink);
    // After the end of a block that held nothing, an element beside it that Qt does not know begins the block that
    // is owed, though it holds no text.
    if (isKept && isBreakOwed_ && !std::get<2>(beforeBreak_) && hidden_ == 0 && open_.size() == breakDepth_ + 1 &&
        !isEmptyBlockLeft_ && !isKnownToQt(name, sink)) {
        isBreakOwed_ = false;
        tellBreak(sink);
        // What joins that block after an element's end joins no block that keeps spaces and held nothing.
        isKeptBlockFollowed_ = true;
        // The element around it holds the block after the one that ended, as it would a text there.
        if (open_.size() >= 2) open_[open_.size() - 2].isBlockAfterLastBlock = true;
    }
    if (!isClosed) return;
    // An element that ends in its start tag stands among the others as it is.
    if (isKept) open_.back().isClosedInStartTag = true;
    close(name, sink);
}

QString HtmlReader::openedStartTag() const {
    // As far as the "/" that closed it, after which Qt reads nothing of the tag, without the spaces before it.
    QString opened = markupAsRead(closingSlashAt_ < 0 ? markup_.size() : closingSlashAt_);
    while (!opened.isEmpty() && isTagSpace(opened.back())) opened.chop(1);
    // A "/" of a word before it stays the word's, not one that closes the element right before the end.
    if (opened.endsWith(u'/')) opened += u' ';
    return u'<' + opened + u'>';
}

bool HtmlReader::open(const QString& name, const QString& startTag, bool isHiddenHere, Sink& sink) {
    // A block that shows, begun after an element that Qt knows, which began after a block's end, takes none of the
    // first space after that block, though the element ends here; a hidden one is none that Qt begins.
    if (isOneOf(name, kBlocks) && !isHiddenHere && hidden_ == 0 && isBreakOwed_ && open_.size() > breakDepth_ &&
        isKnownToQt(open_[breakDepth_].name, sink))
        keptSpaceAt_ = -1;
    // As Qt reads it, a body, which a qt is too, is never inside a head: one that begins right in heads begins beside
    // them.
    while ((name == u"body" || name == u"qt") && !open_.empty() && open_.back().name == u"head") pop(sink);
    // A paragraph ends the paragraph around it, with the elements between that are no blocks that show, a head and
    // what it holds among them; a hidden one right around it too.
    if (name == u"p" && !open_.empty() && open_.back().name == u"p" && open_.back().isHidden) {
        pop(sink);
    } else if (name == u"p") {
        const auto block = std::find_if(open_.rbegin(), open_.rend(),
                                        [](const Element& e) { return isOneOf(e.name, kBlocks) && !e.isHidden; });
        if (block != open_.rend() && block->name == u"p") {
            const std::size_t kept = open_.size() - (block - open_.rbegin()) - 1;
            while (open_.size() > kept) pop(sink);
        }
    }
    node_ = {};
    const bool isHiddenElement = isHiddenHere || hidden_ > 0 || isOneOf(name, kHidden);
    const bool isBlock = isOneOf(name, kBlocks);
    // Blocks that are hidden break none that shows.
    const bool isShownBlock = isBlock && !isHiddenElement;
    // Only a block's end tag takes its last line end; a block that begins keeps it.
    if (isShownBlock) endLine(sink);
    // A block that begins at the start of the block around it takes that block's margins too, and one that begins
    // after its text only its own: a character before its start tag tells Qt's reading of the tags which.
    const bool isAfterText = isShownBlock && isWrittenInBlock();
    // An item ends the item before it.
    if (name == u"li" && !open_.empty() && open_.back().name == u"li") pop(sink);
    // Where Qt left a block that held nothing for an element that it knows, a block begins anew, which keeps no space.
    if (isShownBlock && isEmptyBlockLeft_) keptSpaceAt_ = -1;
    // So does one after a block that held anything, though only line ends.
    if (isShownBlock && (isBlockWritten_ || (isBreakOwed_ && std::get<2>(beforeBreak_)))) keptSpaceAt_ = -1;
    if (isShownBlock) breakBlock(sink);
    isAfterBlockStart_ = isShownBlock;
    if (open_.size() >= kDeepest) {
        ++unpushed_;
        isPastDepth_ = true;
        return false;
    }
    if (isHiddenElement) ++hidden_;
    Element element{name, scope_.tags.size(), isHiddenElement};
    element.isAfterText = isWrittenInBlock();
    if (isAfterText) scope_.tags += kWritten;
    scope_.tags += startTag;
    element.childrenAt = scope_.tags.size();
    element.writtenBefore = written_;
    element.toldBefore = told_;
    open_.push_back(std::move(element));
    changeScope();
    if (isShownBlock) {
        // How the block treats spaces, also where its start tag ends it.
        Scope open = scope_;
        if (isTagClosed_) {
            open.tags.chop(startTag.size());
            open.tags += openedTag_;
        }
        const WhiteSpace mode = isTagClosed_ ? sink.whiteSpace(open) : whiteSpace(sink);
        // A block that does not keep spaces keeps the first space after one that held nothing before it.
        isLastBlockKept_ = mode == WhiteSpace::Kept || mode == WhiteSpace::KeptWrapping;
        isLastBlockKeepingLines_ = isKeepingLines(mode);
        // A body, a qt too, begins a block of its own, which keeps no space of a block before it.
        if (name == u"body" || name == u"qt") keptSpaceAt_ = -1;
        if (isLastBlockKept_) {
            keptSpaceAt_ = written_;
            isKeptBlockFollowed_ = false;
        }
    }
    return true;
}

void HtmlReader::close(const QString& name, Sink& sink) {
    if (unpushed_ > 0) {
        if (isOneOf(name, kBlocks) && hidden_ == 0) breakBlock(sink);
        --unpushed_;
        return;
    }
    // An end tag of no open element is nothing, as in Qt.
    const auto innermost = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (innermost == open_.rend()) return;
    // The text after it is the one before it, where Qt reuses that, but for one that a tag without a name began in
    // it, after which the chain ends as after an element's end. Spaces alone after a block's end are a text that
    // ends here: it loses the line end it ends with before the end tag of a block whose lines are kept, and what is
    // left of it then shows or not.
    if (isChainOpen_ && afterBreak_.endsWith(u'\n') && isKeepingLines(whiteSpace(sink)) &&
        dropsLastLineEnd(*innermost, sink)) {
        afterBreak_.chop(1);
        if (node_.isText) node_.characters = std::min(node_.characters, int(afterBreak_.size()));
    }
    chainTag(node_.isText && isReusable() && !node_.isAfterNameless, sink);
    endLine(sink);
    // Its end ends the elements inside it too.
    const bool endsBlock =
        std::any_of(open_.rbegin(), innermost + 1, [&](const Element& e) { return isBlockEnded(e); });
    if (endsBlock) {
        oweBreak();
        isBreakAfterText_ = false;
        isChainOpen_ = true;
    }
    const std::size_t kept = open_.size() - (innermost - open_.rbegin()) - 1;
    // What follows is a text of its own, which Qt hides where it reuses one that it hid.
    const bool wasHidden = isReusable() && node_.isHidden;
    const bool afterNonInline = isAfterNonInline(kept);
    while (open_.size() > kept) pop(sink);
    breakDepth_ = endsBlock ? open_.size() : std::min(breakDepth_, open_.size());
    node_ = {true, 0, wasHidden || hidden_ > 0, afterNonInline};
}

QString HtmlReader::startOf(const Element& element) const {
    QString start = scope_.tags.sliced(element.tagsBefore, element.childrenAt - element.tagsBefore);
    // A division that held an element, which is why its end ends a block: where it shows, one that no end tag of an
    // element around it ends instead; in the head, which ends all it holds, one that Qt keeps there as an element.
    if (element.name == u"div" && element.hasChildren)
        start += element.isHidden ? QStringLiteral("<span>") : QStringLiteral("<span/>");
    return start;
}

void HtmlReader::pop(Sink& sink) {
    const Element element = std::move(open_.back());
    open_.pop_back();
    if (element.isHidden) --hidden_;
    // A block that showed nothing and held no block: its look as its text would have it.
    if (isOneOf(element.name, kBlocks) && !element.isHidden && told_ == element.toldBefore && text_.isEmpty()) {
        const qsizetype startAt = element.tagsBefore + (scope_.tags[element.tagsBefore] == kWritten ? 1 : 0);
        const QString startTag = scope_.tags.sliced(startAt, element.childrenAt - startAt);
        Scope look{scope_.tags.first(startAt), {}};
        look.tags += element.isClosedInStartTag ? openedTag_ : startTag;
        for (const qsizetype at : scope_.sheetsAt)
            if (at <= startAt) look.sheetsAt.push_back(at);
        sink.cost(look.tags.size() / kScopeCharactersPerCopy);
        emptyBlock_ = std::move(look);
        emptyBlockTold_ = told_;
        emptyBlockWritten_ = written_;
    }
    // With what came before it in its block; what it held shows only as whether it held anything, which tells
    // whether Qt joins the next block to it.
    const QString start = startOf(element);
    QString sibling = start;
    const bool isWritten = written_ > element.writtenBefore;
    if (isWritten) sibling += kWritten;
    // One that held a block and wrote nothing, after text of the block around it, which then ended at it.
    const BlockChain& chain = element.lastBlock;
    if (!isWritten && element.isAfterText && !chain.tags.isEmpty() && !sibling.startsWith(kWritten))
        sibling.prepend(kWritten);
    // Its end tag ends the innermost element of its name: where the chain holds one, the innermost block alone, unless
    // that block ended in its start tag, which leaves the end tag to this one.
    const bool isInnermostAlone = chain.names.contains(u'|' + element.name + u'|') && !chain.isInnermostClosed;
    const QString& blocks = isInnermostAlone ? chain.innermost : chain.tags;
    sibling += blocks;
    // Where a block began after it, that block's blocks end, and a text stands for the one after them.
    QString blockAfter;
    if ((element.isBlockAfterLastBlock || element.isTextAfterLastBlock) && !chain.tags.isEmpty()) {
        QStringList names = chain.names.split(u'|', Qt::SkipEmptyParts);
        if (isInnermostAlone) names = names.mid(names.size() - 1);
        // Only the innermost can have ended in its start tag.
        if (chain.isInnermostClosed) names.removeLast();
        for (auto name = names.crbegin(); name != names.crend(); ++name)
            blockAfter += QStringLiteral("</") + *name + u'>';
        blockAfter += kWritten;
        sibling += blockAfter;
    }
    // A paragraph or an item ends at the start of the block of its name inside it, whose end the block after ended.
    const bool isSelfNesting = element.name != u"p" && element.name != u"li";
    const bool isEndedAlready =
        !isSelfNesting && !blockAfter.isEmpty() && chain.names.endsWith(u'|' + element.name + u'|');
    if (!element.isClosedInStartTag && !isEndedAlready) {
        // Where blocks of its name began inside it and are still open among the blocks, their end tags and then its
        // own: those of the chain, or of the innermost where it stands alone; none where what came after them ended
        // them. A paragraph or an item right inside one of its name ended that one instead, as Qt reads them.
        const QString named = u'|' + element.name + u'|';
        const bool isInnermostNamed = chain.names.endsWith(named) && !chain.isInnermostClosed;
        const auto openInChain = [&] {
            const QStringList names = chain.names.split(u'|', Qt::SkipEmptyParts);
            qsizetype open = 0;
            QStringView around = element.name;
            for (qsizetype at = 0; at < names.size(); ++at) {
                const bool isClosed = at + 1 == names.size() && chain.isInnermostClosed;
                if (names[at] == element.name && !isClosed && (isSelfNesting || around != element.name)) ++open;
                around = names[at];
            }
            return open;
        };
        const qsizetype ends = !blockAfter.isEmpty() ? 1
                               : isInnermostAlone    ? 1 + (isSelfNesting && isInnermostNamed ? 1 : 0)
                                                     : 1 + openInChain();
        for (qsizetype end = 0; end < ends; ++end) sibling += QStringLiteral("</") + element.name + u'>';
    }
    // Where an element inside it ended after that block, before any text, Qt joins what follows to the block, as it
    // does after an element beside it.
    if (element.isEndAfterLastBlock && !chain.tags.isEmpty() && !isBlockEnded(element))
        sibling += QStringLiteral("<span/>");
    scope_.tags.truncate(element.tagsBefore);
    for (qsizetype& at : scope_.sheetsAt) at = std::min(at, element.tagsBefore);
    addSibling(sibling);
    // The block that it began, with the last one in it, is the last in the element around it, where what it held
    // tells which element Qt puts that one in; past a bound, the innermost alone.
    if (open_.empty()) return;
    // A division that holds no element ends no block, but the one it began holds what follows.
    const bool holdsWhatFollows = isBlockEnded(element) || (element.name == u"div" && !element.isHidden);
    BlockChain last = chain;
    if (holdsWhatFollows && chain.tags.isEmpty())
        last = {start, start, u'|' + element.name + u'|', element.isClosedInStartTag};
    else if (holdsWhatFollows && !blockAfter.isEmpty() && !isInnermostAlone)
        // Those blocks ended after it: of the chain, only it is open.
        last = {start + chain.tags + blockAfter, start, u'|' + element.name + u'|', element.isClosedInStartTag};
    else if (holdsWhatFollows)
        last = {start + chain.tags + blockAfter, chain.innermost, u'|' + element.name + chain.names,
                chain.isInnermostClosed};
    if (last.tags.size() > 2 * kLongestTag) {
        last.tags = last.innermost;
        last.names = last.names.sliced(last.names.lastIndexOf(u'|', -2));
    }
    Element& around = open_.back();
    if (!last.tags.isEmpty()) {
        around.lastBlock = std::move(last);
        around.isEndAfterLastBlock = !holdsWhatFollows && element.isEndAfterLastBlock;
        around.isTextAfterLastBlock = !holdsWhatFollows && element.isTextAfterLastBlock;
        around.writtenAtLastBlock = written_;
        around.isBlockAfterLastBlock = !holdsWhatFollows && element.isBlockAfterLastBlock;
    } else if (!around.lastBlock.tags.isEmpty() && !around.isTextAfterLastBlock &&
               written_ == around.writtenAtLastBlock && (!element.isHidden || isKnownToQt(element.name, sink))) {
        // One that Qt does not know, in the head, begins the block after that block instead, as beside it.
        around.isEndAfterLastBlock = true;
    }
}

void HtmlReader::addSibling(const QString& markup) {
    // Among the elements before an element beside it, the earliest that comes again later gives way, or else the
    // earliest, so that the last stand as they came and each of the others where it came last.
    std::vector<Sibling>& siblings = open_.empty() ? siblings_ : open_.back().children;
    siblings.push_back({qHash(markup), markup});
    scope_.tags += markup;
    const auto length = [&] {
        qsizetype all = 0;
        for (const Sibling& sibling : siblings) all += sibling.markup.size();
        return all;
    };
    while (siblings.size() > kMostSiblings || (siblings.size() > 1 && length() > kLongestSiblings)) {
        std::size_t dropped = 0;
        for (std::size_t at = 0; at + 1 < siblings.size(); ++at) {
            if (std::find(siblings.begin() + at + 1, siblings.end(), siblings[at]) == siblings.end()) continue;
            dropped = at;
            break;
        }
        qsizetype from = open_.empty() ? 0 : open_.back().childrenAt;
        for (std::size_t at = 0; at < dropped; ++at) from += siblings[at].markup.size();
        const qsizetype length = siblings[dropped].markup.size();
        scope_.tags.remove(from, length);
        for (qsizetype& at : scope_.sheetsAt)
            if (at > from) at -= length;
        siblings.erase(siblings.begin() + dropped);
    }
    changeScope();
}

void HtmlReader::endLineBeforeEnd(const QString& name, Sink& sink) {
    // An end tag of no open element leaves the line end where it was, and so do the elements past the depth.
    if (!isLineEndHeld_ || unpushed_ > 0) return;
    const auto innermost = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (innermost == open_.rend()) return;
    if (dropsLastLineEnd(*innermost, sink)) {
        isLineEndHeld_ = false;
        return;
    }
    endLine(sink);
}

bool HtmlReader::dropsLastLineEnd(const Element& element, Sink& sink) const {
    if (!isOneOf(element.name, kBlocks) || element.isHidden) return false;
    Scope scope{scope_.tags.first(element.childrenAt), {}};
    for (const qsizetype at : scope_.sheetsAt)
        if (at < element.childrenAt) scope.sheetsAt.push_back(at);
    return isKeepingLines(sink.whiteSpace(scope));
}

void HtmlReader::endLine(Sink& sink) {
    if (!isLineEndHeld_) return;
    isLineEndHeld_ = false;
    writeLineEnd(whiteSpace(sink));
    flush(sink);
}

void HtmlReader::writeLineEnd(WhiteSpace mode) {
    // A line that ends is written, though it held nothing; where spaces are kept, Qt still keeps the first space
    // after it that a block which held nothing else would keep.
    const bool keepsSpace = keptSpaceAt_ == written_ && (mode == WhiteSpace::Kept || mode == WhiteSpace::KeptWrapping);
    isBlockWritten_ = true;
    ++written_;
    text_ += QChar::ParagraphSeparator;
    if (keepsSpace) keptSpaceAt_ = written_;
}

void HtmlReader::oweBreak() {
    if (isBreakOwed_) return;
    isBreakOwed_ = true;
    beforeBreak_ = {isAfterSpace_, isBlockEmpty_, isBlockWritten_};

    isAfterSpace_ = false;
    isBlockEmpty_ = true;
    isBlockWritten_ = false;
    isLineEndHeld_ = false;
}

void HtmlReader::joinToBlock() {
    if (!isBreakOwed_) return;
    isBreakOwed_ = false;
    // A text that Qt hides joins the block without writing in it.
    isKeptBlockJoined_ = keptSpaceAt_ == written_ && !isKeptBlockFollowed_ && !(node_.isText && isHidden());
    std::tie(isAfterSpace_, isBlockEmpty_, isBlockWritten_) = beforeBreak_;
}

void HtmlReader::chainTag(bool continues, Sink& sink) {
    if (!isChainOpen_) return;
    isChainOpen_ = false;
    const QString spaces = std::exchange(afterBreak_, {});
    // Spaces alone are an element's text, or a text of their own but for one space, which Qt reuses for what
    // follows: they show in the block before, and what follows them only where the chain goes on.
    const bool areShown = !spaces.isEmpty() && (!node_.isText || spaces.size() > 1);
    if (isBreakOwed_ && (!continues || areShown)) {
        const bool isAfterEmptyBlock = !std::get<2>(beforeBreak_);
        joinToBlock();
        for (const QChar each : spaces) shownCharacter(each, sink);
        // The text that they were ends at the tag, which keeps the line end it ended with: an end tag that drops
        // it took it first.
        endLine(sink);
        flush(sink);
        // As a text of their own after a block that held nothing, Qt begins a block at them, which what follows
        // joins: they stand as a text among the elements.
        if (areShown && node_.isText && isAfterEmptyBlock) {
            ++written_;
            addSibling(QString(kWritten));
        }
    }
    if (!continues) return;
    if (!isBreakOwed_) {
        oweBreak();
        isBreakAfterText_ = true;
    }
    isChainOpen_ = true;
}

void HtmlReader::beginTextBlock(Sink& sink) {
    tellBreak(sink);
    // A block that keeps spaces and held nothing keeps the first space after it only for the block that follows
    // it, not for one after what joined it.
    if (std::exchange(isKeptBlockJoined_, false)) keptSpaceAt_ = -1;
    // Its text, not a block that an element began, is what came last in each element open.
    for (Element& element : open_) element.lastBlock = {};
}

void HtmlReader::breakBlock(Sink& sink) {
    isBreakOwed_ = false;
    if (std::exchange(isKeptBlockJoined_, false)) keptSpaceAt_ = -1;
    isChainOpen_ = false;
    tellBreak(sink);
    isAfterSpace_ = false;
    isBlockEmpty_ = true;
    isBlockWritten_ = false;
    isLineEndHeld_ = false;
}

bool HtmlReader::isInFirstBlock() const {
    return written_ == 0 && !isFirstBlockLeft_;
}

void HtmlReader::tellBreak(Sink& sink) {
    ++told_;
    // A block that begins after Qt left a block that held nothing is a block of its own, though nothing was written.
    if (std::exchange(isEmptyBlockLeft_, false)) isFirstBlockLeft_ = true;
    // The page's last character is then the block's end, not a line break before it.
    lineBreakAt_ = -1;
    sink.blockBreak();
}

bool HtmlReader::isWrittenInBlock() const {
    return isBlockWritten_ || (isBreakOwed_ && isBreakAfterText_ && std::get<2>(beforeBreak_));
}

bool HtmlReader::isBlockEnded(const Element& element) const {
    // As Qt reads an element's end: a division that holds no element is no block's end, and a block that shows nothing
    // ends none that shows, but for a heading, or a division that holds an element, though not one that wrote
    // nothing, in the page's first block, nor one whose page wrote a line break last.
    if (element.name == u"div") return element.hasChildren && !isInFirstBlock() && written_ != lineBreakAt_;
    return isHeading(element.name) || (isOneOf(element.name, kBlocks) && !element.isHidden);
}

bool HtmlReader::isHidden() const {
    return hidden_ > 0 || (node_.isText && node_.isHidden);
}

bool HtmlReader::isAfterNonInline(std::size_t kept) const {
    // From the node before it, Qt walks up the elements that end, as far as one that is no inline element.
    const bool isOnTheWay = std::any_of(open_.begin() + qsizetype(kept), open_.end(),
                                        [](const Element& e) { return e.isHidden || isOneOf(e.name, kBlocks); });
    if (isReusable()) return node_.isAfterNonInline || isOnTheWay;
    if (node_.isText) return isHidden() || isOnTheWay;
    return isOnTheWay;
}

bool HtmlReader::isReusable() const {
    return node_.isText && (node_.characters == 0 || (node_.characters == 1 && node_.isAfterNonInline));
}

bool HtmlReader::isKnownToQt(const QString& name, Sink& sink) {
    // Qt knows the elements that it hides, which the question below cannot tell.
    if (isOneOf(name, kHidden)) return true;
    if (const auto known = knownToQt_.constFind(name); known != knownToQt_.cend()) return *known;
    if (knownToQt_.size() >= kEntitiesKept) knownToQt_.clear();
    // Qt shows the text of an element that it knows, where it reuses a hidden text for it.
    sink.cost(kQtReading);
    static QTextDocument* const qt = new QTextDocument;
    // The name quoted, as the page may have given it, so that all it holds is the name's, even what would end a tag.
    const QChar quote = name.contains(u'"') ? u'\'' : u'"';
    if (name.contains(quote)) return *knownToQt_.insert(name, false);
    qt->setHtml(QStringLiteral("<head><br></head><") + quote + name + quote + QStringLiteral(" >x"));
    // The element may show something of its own before the text, as a line break does.
    return *knownToQt_.insert(name, qt->toPlainText().endsWith(u'x'));
}

void HtmlReader::flush(Sink& sink) {
    if (text_.isEmpty()) return;
    if (std::exchange(isBreakOwed_, false)) beginTextBlock(sink);
    ++told_;
    isEmptyBlockLeft_ = false;
    sink.text(text_, scope_);
    text_.clear();
}

}  // namespace vantelo::ui

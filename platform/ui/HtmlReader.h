#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <tuple>
#include <vector>

namespace vantelo::ui {

// Reads a page of HTML as it comes, a piece at a time, and tells what it holds: its texts, each in the scope of the
// elements open around it, and where a block begins; a line break is a line separator in the text, a line of text
// whose spaces are kept ends in a paragraph separator, and a carriage return where the look breaks at one is one.
// Spaces are collapsed or kept as the scope's look says, and entities, tags and the places of elements are read as Qt
// reads them, where a browser would read them otherwise too. It keeps nothing of the page but a bounded tail, the open
// elements and the last of those beside each, so a piece costs its length whatever the page holds; a tag, a style sheet
// or a nesting past the bounds below is cut to them.
class HtmlReader {
public:
    static constexpr qsizetype kLongestTag = 1024;
    static constexpr qsizetype kLongestStyleSheet = 64 * 1024;
    static constexpr std::size_t kDeepest = 32;
    static constexpr std::size_t kMostStyleSheets = 16;
    // Of the elements before an element beside it, those that a scope holds, and their tags' length at most.
    static constexpr std::size_t kMostSiblings = 16;
    static constexpr qsizetype kLongestSiblings = 4 * 1024;
    // The longest that a scope's tags can be: each open element's start tag, with the elements before it beside it.
    static constexpr qsizetype kLongestScope = qsizetype(kDeepest + 1) * (kLongestSiblings + kLongestTag + 3);

    // What a text is inside: the start tags of the open elements, outermost first, each after the elements before it
    // beside it (their start and end tags, with a "." where they held anything and the start tag of the last block
    // in them that holds what came last, as many as kMostSiblings), a "."
    // before each block's that began after text of the block around it, and where among them each of the page's style
    // sheets so far came, as an offset into the tags. A sheet applies to the elements that open after it.
    struct Scope {
        QString tags;
        std::vector<qsizetype> sheetsAt;
        bool operator==(const Scope&) const = default;
    };

    // As the white-space property: normal, nowrap, pre, pre-wrap and pre-line.
    enum class WhiteSpace { Collapsed, Unbroken, Kept, KeptWrapping, LinesKept };

    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void text(const QString& text, const Scope& scope) = 0;
        virtual void blockBreak() = 0;
        // The block begun last holds nothing, and what joins it without a break keeps the look of the scope's block.
        virtual void blockLook(const Scope&) {}
        // Each style sheet of the page, in the order they come; the next scope tells where it came.
        virtual void styleSheet(const QString& css) = 0;
        // How the scope's look treats spaces and line ends; asked only where the text has some.
        virtual WhiteSpace whiteSpace(const Scope&) { return WhiteSpace::Collapsed; }
        // True when the sink would rather the reading stopped for now.
        virtual bool isSated() const { return false; }
        // What the reading cost besides the characters read, in characters' worth: Qt's reading of an entity or a
        // name that the reader has not met yet.
        virtual void cost(qsizetype /*work*/) {}
    };

    // Reads as much of the piece as the sink takes before it is sated, and tells how much that was.
    qsizetype read(QStringView piece, Sink& sink);
    // The rest of a text that the page left unfinished.
    void finish(Sink& sink);
    // Whether elements so far were nested deeper than kept, so that those past the depth look as the deepest kept.
    bool isPastDepth() const { return isPastDepth_; }

private:
    enum class State { Text, Entity, Tag, Comment, RawText };

    void character(QChar c, Sink& sink);
    void tagCharacter(QChar c);
    void tagEntityCharacter(QChar c, Sink& sink);
    void beginTagEntity();
    // The entity begun last in the tag is none: its ampersand is one as it stands.
    void keepAmpersandLiteral();
    // As much of the tag as read, in a form that reads as it did whatever follows it.
    QString markupAsRead(qsizetype length) const;
    void keepMarkup(QChar c);
    void keepStyleText(QStringView css);
    void entityCharacter(QChar c, Sink& sink);
    // The character after the entity, none at the page's end.
    void endEntity(bool isClosed, std::optional<QChar> next, Sink& sink);
    QString resolved(const QString& given, Sink& sink);
    void textCharacter(QChar c, Sink& sink);
    void placeCharacter(QChar c, Sink& sink);
    void shownCharacter(QChar c, Sink& sink);
    void space(QChar c, Sink& sink);
    // The space held for a text that Qt may reuse, and a line end after it.
    void placeHeld(Sink& sink);
    // The tag read so far; one that the page's end cuts has no end.
    void tag(Sink& sink, bool isCut);
    // The start tag read last, where a "/" in it closed its element, as one that leaves the element open.
    QString openedStartTag() const;
    void closeTag();
    // Whether the element is kept, within the depth.
    bool open(const QString& name, const QString& startTag, bool isHiddenHere, Sink& sink);
    void close(const QString& name, Sink& sink);
    void pop(Sink& sink);
    void addSibling(const QString& markup);
    void endLine(Sink& sink);
    void writeLineEnd(WhiteSpace mode);
    // At the end tag of the element of that name.
    void endLineBeforeEnd(const QString& name, Sink& sink);
    // After a block's end, where text begins one of its own.
    void beginTextBlock(Sink& sink);
    void breakBlock(Sink& sink);
    void tellBreak(Sink& sink);
    void oweBreak();
    void joinToBlock();
    // At each tag that makes an element or a text of its own, whether it goes on with the elements after a block's
    // end.
    void chainTag(bool continues, Sink& sink);
    void flush(Sink& sink);
    WhiteSpace whiteSpace(Sink& sink);
    bool isHidden() const;
    bool isReusable() const;
    // Whether the text that begins where the open elements past the first so many end comes after no inline node.
    bool isAfterNonInline(std::size_t kept) const;
    bool isKnownToQt(const QString& name, Sink& sink);
    void changeScope();

    struct Sibling {
        std::size_t hash;
        QString markup;
        bool operator==(const Sibling&) const = default;
    };
    // The start tags of the blocks that began one inside another, outermost first, and the innermost one's alone,
    // with their names each between bars.
    struct BlockChain {
        QString tags;
        QString innermost;
        QString names;
        // Whether the innermost ended in its start tag.
        bool isInnermostClosed = false;
    };
    struct Element {
        QString name;
        qsizetype tagsBefore;
        bool isHidden;
        qsizetype childrenAt = 0;
        bool isClosedInStartTag = false;
        // Whether text of the block around it came before it.
        bool isAfterText = false;
        // The start tag of the last block that an element began inside it, where that block holds what came last.
        BlockChain lastBlock;
        // Whether, after that block, a text of its own came, or an element ended before anything was written; how
        // many times the page had written when that block ended.
        bool isTextAfterLastBlock = false;
        bool isEndAfterLastBlock = false;
        qsizetype writtenAtLastBlock = 0;
        // Whether an element that began in it after that block began a block of its own.
        bool isBlockAfterLastBlock = false;
        // Whether an element, or a text of its own that Qt keeps, began inside it.
        bool hasChildren = false;
        qsizetype writtenBefore = 0;
        // How many times the sink was told anything when it began.
        qsizetype toldBefore = 0;
        std::vector<Sibling> children;
    };
    bool isBlockEnded(const Element& element) const;
    // Whether Qt still puts what comes in the block that the page began with.
    bool isInFirstBlock() const;
    // Whether the block holds anything: where the elements after a text that began it may yet begin another, it is
    // the one that they have not yet left.
    bool isWrittenInBlock() const;
    // Whether the element's end tag drops the line end that the text right before it ends with.
    bool dropsLastLineEnd(const Element& element, Sink& sink) const;
    // Its start tag, as a scope holds it, and what else tells Qt's reading of the tags how it ends.
    QString startOf(const Element& element) const;
    // What Qt puts the page's texts in: the element that began last or, after an element's end, a text of its own,
    // which holds a space at most, or more, and which Qt may hide. Qt reuses a text that holds a space at most for
    // the element that begins next, and where it hid it, hides the element too unless it knows it, and a text after
    // an element's end too.
    struct Node {
        bool isText = false;
        int characters = 0;
        bool isHidden = false;
        // Whether Qt reuses the text where it holds one space: where the node before it, or an element that ended
        // after that node, is no inline element.
        bool isAfterNonInline = false;
        // Whether a tag without a name began it; whether it ends in a line end, after one space alone.
        bool isAfterNameless = false;
        bool isLineEndLast = false;
        bool isSpaceThenLineEnd = false;
    };

    State state_ = State::Text;
    QString text_;
    QString markup_;
    bool isMarkupCut_ = false;
    QChar quote_;
    // Which part of the tag Qt reads at the character, and after a quoted word; whether the tag ends its element.
    enum class TagPart {
        BeforeName,
        EndName,
        EndWord,
        Name,
        AfterName,
        BeforeKey,
        Key,
        AfterKey,
        BeforeValue,
        Value,
        Rest
    };
    TagPart tagPart_ = TagPart::BeforeName;
    TagPart afterQuote_ = TagPart::Rest;
    bool isTagClosed_ = false;
    // Where in the tag the character read is, and the first "/" that closed the element; the start tag before it.
    qsizetype tagAt_ = 0;
    qsizetype closingSlashAt_ = -1;
    QString openedTag_;
    // An entity in a word of the tag, as far as it came, and where its ampersand is; the ampersands of the tag that
    // began no entity.
    std::optional<QString> tagEntity_;
    qsizetype tagEntityAt_ = -1;
    std::vector<qsizetype> literalAmpersands_;
    bool isAfterSlash_ = false;
    // The end tag that closes a raw text, how much of it has come, and a style sheet's text.
    QString rawEnd_;
    qsizetype rawMatched_ = 0;
    QString css_;
    qsizetype cssRead_ = 0;
    bool isInStyle_ = false;
    // Spaces in a row are one, and a block begins with none.
    bool isAfterSpace_ = false;
    bool isBlockEmpty_ = true;
    // Whether the block holds anything yet, a line break too.
    bool isBlockWritten_ = false;
    // How many times the page wrote anything so far, and how many when it last wrote a line break.
    qsizetype written_ = 0;
    qsizetype lineBreakAt_ = -1;
    // Where lines are kept: a line end is held until it is known not to be the last of its block, and one right
    // after a block's start tag is none.
    bool isLineEndHeld_ = false;
    bool isAfterBlockStart_ = false;
    bool isAfterDeclaration_ = false;
    std::optional<WhiteSpace> whiteSpace_;
    std::vector<Element> open_;
    // The elements before the next among those of the page's top, as in an element's children.
    std::vector<Sibling> siblings_;
    QString rawStartTag_;
    Scope scope_;
    // Elements deeper than the bound, which are not kept, and the open elements whose texts are not shown.
    qsizetype unpushed_ = 0;
    bool isPastDepth_ = false;
    int hidden_ = 0;
    Node node_;
    std::optional<QChar> heldSpace_;
    bool isLineEndAfterHeld_ = false;
    bool isRawTextEnding_ = false;
    // After a block's end, Qt begins a block at the first text of the elements that follow it, each right inside the
    // one before, the first in the place of the text after the end; where an element ends, or a text of its own
    // comes, before any such text, it joins what follows to the block. Whether the elements so far go on from a
    // block's end, whether a block is owed, what the spaces were before the break, and the spaces since.
    bool isChainOpen_ = false;
    // How many elements were open around the block that ended last, and have stayed open since.
    std::size_t breakDepth_ = 0;
    bool isBreakOwed_ = false;
    // Whether that block is owed after a text that began a block after the end, where the elements go on.
    bool isBreakAfterText_ = false;
    QString afterBreak_;
    std::tuple<bool, bool, bool> beforeBreak_;
    // Where the block that an element began last keeps spaces, how many times the page had written when it began.
    qsizetype keptSpaceAt_ = -1;
    // Whether the block that began last keeps spaces itself, and lines.
    bool isLastBlockKept_ = false;
    bool isLastBlockKeepingLines_ = false;
    // Whether what follows joined that block after its end, and whether a block of its own began after it first.
    bool isKeptBlockJoined_ = false;
    bool isKeptBlockFollowed_ = false;
    // How many times the sink was told anything; the last block that held nothing, with nothing told or written
    // since, whose look Qt keeps for what joins it where an element that it knows follows the block's end.
    qsizetype told_ = 0;
    std::optional<Scope> emptyBlock_;
    qsizetype emptyBlockTold_ = -1;
    qsizetype emptyBlockWritten_ = -1;
    // Whether Qt left that block for such an element, so that the next text begins a block of its own; whether a
    // block began after it did, so that the page is past its first block though it wrote nothing.
    bool isEmptyBlockLeft_ = false;
    bool isFirstBlockLeft_ = false;
    QHash<QString, bool> knownToQt_;
    QHash<QString, QString> entities_;
};

}  // namespace vantelo::ui

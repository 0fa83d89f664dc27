#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace vantelo::ui {

// Reads a page of HTML as it comes, a piece at a time, and tells what it holds: its texts, each in the scope of the
// elements open around it, and where a block begins; a line break is a line separator in the text, and a line of
// text whose spaces are kept ends in a paragraph separator. Spaces are collapsed or kept as the scope's look says,
// and entities are read as Qt reads them. It keeps nothing of the page but a bounded tail and the open elements, so a
// piece costs its length whatever the page holds; a tag, a style sheet or a nesting past the bounds below is cut to
// them.
class HtmlReader {
public:
    static constexpr qsizetype kLongestTag = 1024;
    static constexpr qsizetype kLongestStyleSheet = 64 * 1024;
    static constexpr std::size_t kDeepest = 32;
    static constexpr std::size_t kMostStyleSheets = 16;

    // What a text is inside: the start tags of the open elements, outermost first, and where among them each of the
    // page's style sheets so far came, as an offset into the tags. A sheet applies to the elements that open after it.
    struct Scope {
        QString tags;
        std::vector<qsizetype> sheetsAt;
        bool operator==(const Scope&) const = default;
    };

    enum class WhiteSpace { Collapsed, Unbroken, Kept, LinesKept };

    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void text(const QString& text, const Scope& scope) = 0;
        virtual void blockBreak() = 0;
        // Each style sheet of the page, in the order they come; the next scope tells where it came.
        virtual void styleSheet(const QString& css) = 0;
        // How the scope's look treats spaces and line ends; asked only where the text has some.
        virtual WhiteSpace whiteSpace(const Scope&) { return WhiteSpace::Collapsed; }
        // True when the sink would rather the reading stopped for now.
        virtual bool isSated() const { return false; }
    };

    // Reads as much of the piece as the sink takes before it is sated, and tells how much that was.
    qsizetype read(QStringView piece, Sink& sink);
    // The rest of a text that the page left unfinished.
    void finish(Sink& sink);

private:
    enum class State { Text, Entity, Tag, Comment, RawText };

    void character(QChar c, Sink& sink);
    void entityCharacter(QChar c, Sink& sink);
    void endEntity(bool isClosed, QChar next, Sink& sink);
    QString resolved(const QString& entity);
    void textCharacter(QChar c, Sink& sink);
    void space(QChar c, Sink& sink);
    void tag(Sink& sink);
    void open(const QString& name, const QString& startTag, Sink& sink);
    void close(const QString& name, Sink& sink);
    void pop();
    void endLine(Sink& sink);
    void breakBlock(Sink& sink);
    void flush(Sink& sink);
    WhiteSpace whiteSpace(Sink& sink);
    void changeScope();

    struct Element {
        QString name;
        qsizetype tagsBefore;
    };

    State state_ = State::Text;
    QString text_;
    QString markup_;
    bool isMarkupCut_ = false;
    QChar quote_;
    // The end tag that closes a raw text, how much of it has come, and a style sheet's text.
    QString rawEnd_;
    qsizetype rawMatched_ = 0;
    QString css_;
    qsizetype cssRead_ = 0;
    bool isInStyle_ = false;
    // Spaces in a row are one, and a block begins with none.
    bool isAfterSpace_ = false;
    bool isBlockEmpty_ = true;
    // Where lines are kept: a line end is held until it is known not to be the last of its block, and one right
    // after a block's start tag is none.
    bool isLineEndHeld_ = false;
    bool isAfterBlockStart_ = false;
    bool isAfterDeclaration_ = false;
    std::optional<WhiteSpace> whiteSpace_;
    std::vector<Element> open_;
    Scope scope_;
    // Elements deeper than the bound, which are not kept, and the open elements whose texts are not shown.
    qsizetype unpushed_ = 0;
    int hidden_ = 0;
    QHash<QString, QString> entities_;
};

}  // namespace vantelo::ui

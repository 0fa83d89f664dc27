#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace vantelo::ui {

// Reads a page of HTML as it comes, a piece at a time, and tells what it holds: its texts, each with the start tags
// of the elements open around it, and where a block begins; a line break is a line separator in the text. Spaces are
// collapsed and entities read as a browser would. It keeps nothing of the page but a bounded tail and the open
// elements, so a piece costs its length whatever the page holds; a tag, a style sheet or a nesting past the bounds
// below is cut to them.
class HtmlReader {
public:
    static constexpr qsizetype kLongestTag = 1024;
    static constexpr qsizetype kLongestStyleSheet = 64 * 1024;
    static constexpr std::size_t kDeepest = 32;

    class Sink {
    public:
        virtual ~Sink() = default;
        // The start tags of the open elements, outermost first, name the text's look.
        virtual void text(const QString& text, const QString& openTags) = 0;
        virtual void blockBreak() = 0;
        virtual void styleSheet(const QString& css) = 0;
    };

    void read(QStringView piece, Sink& sink);
    // The rest of a text that the page left unfinished.
    void finish(Sink& sink);

private:
    enum class State { Text, Entity, Tag, Comment, RawText };

    void character(QChar c, Sink& sink);
    void textCharacter(QChar c, Sink& sink);
    void tag(Sink& sink);
    void open(const QString& name, const QString& startTag, Sink& sink);
    void close(const QString& name, Sink& sink);
    void pop();
    void breakBlock(Sink& sink);
    void flush(Sink& sink);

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
    bool isInStyle_ = false;
    // Spaces in a row are one, and a block begins with none.
    bool isAfterSpace_ = false;
    bool isBlockEmpty_ = true;
    std::vector<Element> open_;
    QString openTags_;
    // Elements deeper than the bound, which are not kept.
    qsizetype unpushed_ = 0;
};

}  // namespace vantelo::ui

#pragma once

#include <QHash>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "platform/core/Owner.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/StyleRules.h"

namespace vantelo::ui {

// A page of HTML from outside, which follows no link and loads nothing that the page names. As a phone's web view,
// it reads and lays the page out a part at a time over turns of the main loop, so the window keeps answering at any
// length of page; its texts, headings and paragraphs look as the page's style sheet says, and a word longer than a
// line breaks where the line is full.
class WebView : public QTextEdit, private HtmlReader::Sink, private Owner {
public:
    WebView();

    void loadHtml(QByteArray html);
    bool isLoading() const { return isLoading_; }

    // Set in the format of each block that goes on with the paragraph before it, which was laid out in parts.
    static constexpr int kGoesOnProperty = QTextFormat::UserProperty + 1;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Look {
        QTextBlockFormat block;
        QTextCharFormat character;
        HtmlReader::WhiteSpace whiteSpace;
    };

    // Not null, or the document would look for the file itself.
    QVariant loadResource(int, const QUrl&) override { return QByteArray(" "); }

    void start();
    void schedule();
    void readSome();
    // Takes the scope's look, as far as the page may change looks, and counts the work.
    void takeScope(const HtmlReader::Scope& scope);
    void text(const QString& given, const HtmlReader::Scope& scope) override;
    void blockBreak() override { isBreakPending_ = true; }
    void blockLook(const HtmlReader::Scope& scope) override;
    void styleSheet(const QString& css) override;
    HtmlReader::WhiteSpace whiteSpace(const HtmlReader::Scope& scope) override { return lookOf(scope).whiteSpace; }
    bool isSated() const override { return work_ >= kWorkPerTurn; }
    void cost(qsizetype work) override { work_ += work; }
    const Look& lookOf(const HtmlReader::Scope& scope);
    // Counts each line or paragraph separator of the text as a break, and makes a space of those past the most.
    void countSeparators(QString& text);
    void splitAtLastLine();

    // The work of one turn, in characters read or laid out, or their worth: a few milliseconds.
    static constexpr qsizetype kWorkPerTurn = 48 * 1024;

    QByteArray html_;
    qsizetype read_ = 0;
    // What was read of the page and not yet taken by the reader.
    QString decoded_;
    qsizetype taken_ = 0;
    QStringDecoder decoder_;
    HtmlReader reader_;
    QTextCursor end_;
    bool isLoading_ = false;
    bool isScheduled_ = false;
    bool isBreakPending_ = false;
    bool isLineKept_ = false;
    // Whether the block holds nothing and keeps its look for what joins it; a break then begins another, as in Qt.
    bool isBlockLooked_ = false;
    int width_ = -1;
    qsizetype work_ = 0;
    // Qt's own reading of a few start tags at a time, with the style sheets among them, tells how the texts inside
    // them look.
    QTextDocument* sample_ = nullptr;
    std::vector<StyleRules> sheets_;
    QHash<QString, Look> looks_;
    HtmlReader::Scope lastScope_;
    int lookChanges_ = 0;
    int breaks_ = 0;
    int marksInARow_ = 0;
};

}  // namespace vantelo::ui

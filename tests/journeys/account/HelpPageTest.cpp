#include <QScrollBar>
#include <QTextDocument>

#include "app/account/HelpDetailViewController.h"
#include "platform/ui/WebView.h"
#include "sandbox/server/HelpPage.h"
#include "tests/journeys/account/AccountJourney.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

namespace vantelo {
namespace {

using namespace sandbox;

// Far longer than any step of the product's own takes, far shorter than laying out a page of a reply's length.
constexpr auto kLongestStill = 100ms;
constexpr qsizetype kLargestReply = 8 << 20;
// A busy machine now and then stills one opening for a moment, where a cost that grows with the page stills each.
constexpr int kTimes = 3;

// Help pages as a hostile server may send them: a paragraph of one word that never breaks, or of a sentence that
// wraps to thousands of lines, from a hundred kilobytes to nearly as long as a reply may be; and pages that change
// their look at every character, begin a paragraph or a line before each, or heap marks on every letter.
struct Page {
    const char* name;
    QString piece;
    qsizetype bytes;
    // What the piece shows, when it holds tags.
    QString shown = piece;
};

struct LongHelpPage : AccountJourney {
    static inline const Page kPages[] = {
        {"Word100K", "x", 100 << 10},
        {"Word400K", "x", 400 << 10},
        {"Word7M", "x", 7 << 20},
        {"Sentence100K", "用户名或密码错误。", 100 << 10},
        {"Sentence400K", "用户名或密码错误。", 400 << 10},
        {"Sentence7M", "用户名或密码错误。", 7 << 20},
        {"Tags7M", "<b>用</b>x", 7 << 20, "用x"},
        {"Paragraphs7M", "<p>x", 7 << 20, "x"},
        // Letters under more combining marks than any font stacks show the first thirty of each run.
        {"Marks7M", "x" + QString(40, QChar(0x0301)), 7 << 20, "x" + QString(30, QChar(0x0301))},
        // Line separators written as characters break as tags do, and cost as much.
        {"Separators7M", "青禾\u2028", 7 << 20, "青禾"},
    };

    static qsizetype repeats(const Page& page) { return page.bytes / page.piece.toUtf8().size(); }

    void SetUp() override {
        useRealClockAndHttp();
        openAccount().tap("其他").waitFor("帮助");
    }

    // Opens each page and scrolls to its end, with what the test measures around it, and goes back. The judge tells
    // whether the measure holds, and is told whether it is the page's last opening; until then a page whose measure
    // does not hold is opened again, so many times in all.
    template <class Measure, class Judge>
    void openEach(const Judge& judge, int times = 1) {
        for (const Page& page : kPages) {
            SCOPED_TRACE(page.name);
            for (int time = 1;; ++time) {
                server.answerNextWithBody(kHelpPath,
                                          "<html><body><h3>帮助</h3><p>" + page.piece.toUtf8().repeated(repeats(page)));
                const Measure measure;
                phone.tap("帮助").waitForScreen<HelpDetailViewController>();
                auto& view = phone.widget<ui::WebView>();
                phone.waitUntil([&] { return !view.document()->isEmpty() && !view.isLoading(); }, "the page", 3min);
                view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
                phone.wait(50ms);
                const bool holds = judge(page, measure, view, time == times);
                if (holds || time == times) phone.screenshot(page.name);
                phone.back().waitFor("帮助");
                if (holds || time == times) break;
            }
        }
    }
};

TEST_F(LongHelpPage, KeepsTheWindowAnsweringAndBreaksTheWordWhereTheLineIsFull) {
    openEach<LoopPace>(
        [this](const Page& page, const LoopPace& pace, const ui::WebView& view, bool isLast) {
            const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
            RecordProperty(std::string("longestStillMs") + page.name, std::to_string(still.count()));
            const bool isAnswering = kIsSanitized || still < kLongestStill;
            EXPECT_TRUE(isAnswering || !isLast) << still.count() << " ms, the last of " << kTimes << " openings";
            EXPECT_LE(view.document()->idealWidth(), view.viewport()->width());
            // However the paragraphs fell into blocks and lines.
            const QString shown = view.toPlainText().remove('\n').remove(' ');
            EXPECT_TRUE(shown == "帮助" + page.shown.repeated(repeats(page))) << shown.size() << " characters";
            return isAnswering;
        },
        kTimes);
}

TEST_F(LongHelpPage, CostsAFewRepliesOfMemory) {
    // The server's copy and the phone's count too, as the page comes over a socket.
    constexpr std::size_t kMostGrowth = 4 * kLargestReply;
    openEach<PeakMemory>([this](const Page& page, const PeakMemory& peak, const ui::WebView&, bool) {
        RecordProperty(std::string("peakGrowth") + page.name, std::to_string(peak.growth()));
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() <= kMostGrowth) << peak.growth();
        return true;
    });
}

}  // namespace
}  // namespace vantelo

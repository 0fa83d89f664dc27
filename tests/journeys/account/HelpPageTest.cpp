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

// Help pages as a hostile server may send them: a paragraph of one word that never breaks, or of a sentence that
// wraps to thousands of lines, from a hundred kilobytes to nearly as long as a reply may be.
struct LongHelpPage : AccountJourney {
    struct Page {
        const char* name;
        QString piece;
        qsizetype bytes;
    };
    static inline const Page kPages[] = {
        {"Word100K", "x", 100 << 10},
        {"Word400K", "x", 400 << 10},
        {"Word7M", "x", 7 << 20},
        {"Sentence100K", "用户名或密码错误。", 100 << 10},
        {"Sentence400K", "用户名或密码错误。", 400 << 10},
        {"Sentence7M", "用户名或密码错误。", 7 << 20},
    };

    static QString textOf(const Page& page) { return page.piece.repeated(page.bytes / page.piece.toUtf8().size()); }

    void SetUp() override {
        useRealClockAndHttp();
        openAccount().tap("其他").waitFor("帮助");
    }

    // Opens the page and scrolls to its end, with what the test measures around it, and goes back.
    template <class Measure>
    void openEach(const std::function<void(const Page&, const Measure&, const ui::WebView&)>& judge) {
        for (const Page& page : kPages) {
            SCOPED_TRACE(page.name);
            server.answerNextWithBody(kHelpPath, "<html><body><h3>帮助</h3><p>" + textOf(page).toUtf8() + "</p>");
            const Measure measure;
            phone.tap("帮助").waitForScreen<HelpDetailViewController>();
            auto& view = phone.widget<ui::WebView>();
            phone.waitUntil([&] { return !view.document()->isEmpty() && !view.isLoading(); }, "the whole page", 3min);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            phone.wait(50ms);
            judge(page, measure, view);
            phone.screenshot(page.name).back().waitFor("帮助");
        }
    }
};

TEST_F(LongHelpPage, KeepsTheWindowAnsweringAndBreaksTheWordWhereTheLineIsFull) {
    openEach<LoopPace>([this](const Page& page, const LoopPace& pace, const ui::WebView& view) {
        const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
        RecordProperty(std::string("longestStillMs") + page.name, std::to_string(still.count()));
        EXPECT_TRUE(kIsSanitized || still < kLongestStill) << still.count() << " ms";
        EXPECT_LE(view.document()->idealWidth(), view.viewport()->width());
        const QString shown = view.toPlainText().remove('\n');
        EXPECT_TRUE(shown == "帮助" + textOf(page)) << shown.size() << " characters: " << shown.first(40).toStdString();
    });
}

TEST_F(LongHelpPage, CostsAFewRepliesOfMemory) {
    constexpr std::size_t kMostGrowth = 4 * kLargestReply;
    openEach<PeakMemory>([this](const Page& page, const PeakMemory& peak, const ui::WebView&) {
        RecordProperty(std::string("peakGrowth") + page.name, std::to_string(peak.growth()));
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() <= kMostGrowth) << peak.growth();
    });
}

}  // namespace
}  // namespace vantelo

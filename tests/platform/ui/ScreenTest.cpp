/*
 * Drives screens, alerts, text fields and tables with simulated taps, keys, pastes and drags, then
 * checks what is drawn and what the callbacks report. The tests on the shared fixture put their
 * widgets into a page, open it through the phone, act on it, and compare a trace of strings, a
 * counter or the pixels on the window. Opening a page writes to that same trace, so the table
 * tests that compare the whole of it clear it once the page is up. Labels, the row of pieces and
 * the password field are measured directly, without a phone.
 */
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QStyle>
#include <random>

#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"
#include "tests/support/Phone.h"

namespace vantelo::ui {
namespace {

// A screen that writes its name and each step of its life into a trace that it shares with the
// test. It holds the trace by reference, so the list must outlive the page.
struct Page : Screen {
    Page(const QString& name, QStringList& trace, QWidget* content = new QWidget) : name(name), trace(trace) {
        setContent(content);
    }

    void viewDidLoad() override {
        addleftAndTitle(name);
        trace << name + " loads";
        // Runs after the "loads" entry and before the page has appeared, so a test can act from
        // inside the loading itself. It may be left unset.
        if (onLoad) onLoad();
    }
    void viewWillAppear() override { trace << name + " appears"; }
    void viewWillDisappear() override { trace << name + " disappears"; }

    QString name;
    QStringList& trace;
    Work onLoad;
};

// The members are destroyed in reverse order: the phone goes first, then the window it was given,
// and last the trace, to which pages may still refer. Keep the trace declared first.
struct Screens : testing::Test {
    // Opens a page and returns the one the phone then has on top. A page that needs its onLoad set
    // must be opened by hand instead, since loading has already happened when this returns.
    Page& show(const QString& name, QWidget* content = new QWidget) {
        return *phone.open(std::make_unique<Page>(name, trace, content)).screen<Page>();
    }

    QStringList trace;
    Window window;
    Phone phone{window};
};

TEST_F(Screens, TheOldOneDisappearsBeforeTheNewOneAppears) {
    show("A");
    show("B");
    phone.back();
    // The exact list also shows that A is not loaded a second time when B uncovers it.
    EXPECT_EQ(trace.join(", "), "A loads, A appears, A disappears, B loads, B appears, B disappears, A appears");
}

TEST_F(Screens, OneMayLeaveWhileItLoads) {
    Page& root = show("A");
    auto leaving = std::make_unique<Page>("B", trace);
    // The raw pointer is taken before the page is moved into the phone, which leaves the local
    // pointer empty.
    leaving->onLoad = [screen = leaving.get()] { screen->popToRoot(); };
    phone.open(std::move(leaving));
    EXPECT_EQ(phone.screen(), &root);
    EXPECT_FALSE(trace.contains("B appears"));
    phone.waitUntilIdle();
}

TEST_F(Screens, LeavingEndsAScreensWorkAndItsProgressView) {
    show("A");
    Page& leaving = show("B");
    // The handle is kept to the end of the test, so letting go of it cannot be what makes the view
    // vanish.
    const auto progress = leaving.showProgress("正在载入");
    leaving.after(1s, [this] { trace << "late work"; });
    leaving.pop();
    // The page has already been popped, so this push must come to nothing: with C opened, the last
    // entry would no longer be "A appears".
    leaving.push(std::make_unique<Page>("C", trace));
    // Longer than the one second after which the late work would have run.
    phone.wait(2s);
    EXPECT_FALSE(phone.sees("正在载入"));
    EXPECT_EQ(trace.last(), "A appears");
}

TEST_F(Screens, WhatIsCoveredTakesNoClickTabOrEnter) {
    int payments = 0;
    Button* pay = button("支付", [&] { ++payments; });
    auto* field = new TextField("金额");
    // Return in the field runs the same action as a tap on the button, so both ways count in
    // payments.
    field->onReturn = pay->onTap;
    Page& screen = show("A", page({field, pay}));
    // Tries Return where the focus stands, then a tap, then four rounds that move the focus on
    // with Tab and press Return and Space there, so a button reached by the keyboard alone is
    // noticed too.
    const auto tryEverything = [&] {
        phone.press(Qt::Key_Return).tap(*pay);
        for (int turn = 0; turn < 4; ++turn) phone.press(Qt::Key_Tab).press(Qt::Key_Return).press(Qt::Key_Space);
    };

    phone.type("金额", "1");
    const auto progress = screen.showProgress();
    tryEverything();
    EXPECT_EQ(payments, 0);

    // An alert lies above the progress view, which still covers the screen after the alert has gone.
    Alert::show({"提示", "<b>plain</b>"});
    // The message is looked for with its tags, so it must be shown as plain text and not as
    // markup.
    phone.waitFor("<b>plain</b>").tap("确定");
    tryEverything();
    EXPECT_EQ(payments, 0);

    progress->hide();
    tryEverything();
    // More than one payment shows that several of the ways work again, so the zeros above came
    // from the cover and not from keys or taps that never arrive.
    EXPECT_GT(payments, 1);
}

TEST_F(Screens, ProgressViewDimsAllThatItCoversTheBackArrowToo) {
    show("A");
    show("B", page({button("支付", [] {})}));
    // The uncovered window, taken first as the measure for both covers below.
    const QImage open = window.grab().toImage();
    // The back arrow, the title and the button.
    const QPoint places[] = {{24, 26}, {window.width() / 2, 26}, {window.width() / 2, 90}};
    const auto expectDimmed = [&](const char* what) {
        const QImage covered = window.grab().toImage();
        for (const QPoint place : places)
            EXPECT_LT(qGray(covered.pixel(place)), qGray(open.pixel(place)))
                << what << " " << place.x() << "," << place.y();
    };

    auto progress = phone.screen()->showProgress();
    phone.wait(100ms);
    expectDimmed("progress");
    // The progress view is let go first, so that the flash alone has to account for the dimming
    // measured next.
    progress.reset();
    ProgressView::flash("已保存", 1s);
    expectDimmed("flash");
}

TEST(LineOfPieces, StandsOnOneBaseline) {
    const std::vector<Label*> pieces{label("支付金额 ", 17), label("￥", 17, kGreen), label("16.05", 30, kGreen)};
    Box* line = baselineRow(pieces);
    line->setFixedWidth(375);
    line->show();
    // The baseline of a label whose text stands at the bottom of its contents, in the row's
    // coordinates. With y 10, height 40, bottom margin 4 and descent 8 it is 10 + 40 - 4 - 8 = 38.
    const auto baseline = [](const Label* piece) {
        return piece->y() + piece->height() - piece->contentsMargins().bottom() - piece->fontMetrics().descent();
    };
    for (const Label* piece : pieces)
        EXPECT_EQ(baseline(piece), baseline(pieces.back())) << piece->text().toStdString();
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR(pieces.front()->x(), line->width() - pieces.back()->x() - pieces.back()->width(), 1);
    delete line;
}

TEST(Labels, LayOutAtMostAWindowOfText) {
    const QString most = QString("商").repeated(Label::kLongestShown);
    // The last character takes two UTF-16 units, so the text is one unit too long and the limit
    // falls between its halves. With a limit of 10 it would be 9 + 2 = 11 units: the character is
    // dropped whole, and 9 characters and the ellipsis remain.
    const QString beyondThePlane = QString("商").repeated(Label::kLongestShown - 1) + QString::fromUcs4(U"𠀋");
    // What is set, and what is laid out.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"用户名或密码错误", "用户名或密码错误"},
        {most, most},
        {most + "x", most + "…"},
        {beyondThePlane, most.chopped(1) + "…"},
        {QString(7 << 20, 'x'), QString(Label::kLongestShown, 'x') + "…"},
    };
    // A text of exactly the limit stays as it is, and one unit more brings the ellipsis, which is
    // added on top of the limit. The constructor and setText must shorten alike.
    for (const auto& [text, shown] : cases) {
        Label line(text, kBody, kInk);
        EXPECT_EQ(line.text(), shown) << text.size();
        line.setText(text);
        EXPECT_EQ(line.text(), shown) << text.size();
    }
}

TEST(PasswordField, DotsAreSmallAndApart) {
    TextField field;
    field.secure();
    const QChar dot(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field));
    const QFontMetricsF metrics(field.font());
    // Both checks measure the ink and not the font's line: the dot must be lower than 0.7 of a
    // Chinese character, and must leave at least a fifth of its advance empty. With an advance of
    // 10 its ink has to be narrower than 8.
    EXPECT_LT(metrics.tightBoundingRect(dot).height(), metrics.tightBoundingRect("密").height() * 0.7);
    EXPECT_LT(metrics.tightBoundingRect(dot).width(), metrics.horizontalAdvance(dot) * 0.8);
}

TEST_F(Screens, AlertsAndSheetsReportTheirButton) {
    Page& screen = show("A");
    auto* code = new TextField("推荐码");
    // The callback gets the button's place in the list, so "确定" is 1, and reads the field while it
    // runs: the field must still be alive then.
    Alert::show({"提示", "", {"取消", "确定"}, code}, screen,
                [&](int index) { trace << QString::number(index) + code->text().value_or("none"); });
    phone.type("推荐码", "abc").tap("确定");
    EXPECT_EQ(trace.last(), "1abc");

    const auto offer = [&] {
        Alert::showActionSheet("", {"微信", "支付宝"}, screen, [&](int index) { trace << QString::number(index); });
    };
    offer();
    phone.tap("取消");
    // Cancel is not among the choices given and calls nothing, so the last entry is still the
    // alert's.
    EXPECT_EQ(trace.last(), "1abc");
    offer();
    phone.tap("支付宝");
    EXPECT_EQ(trace.last(), "1");
}

TEST_F(Screens, DigitsOnlyFieldTakesTheDigitsOfANumberPastedInGroups) {
    TextField* field = (new TextField("卡号"))->digitsOnly()->limitedTo(16);
    TextField* name = new TextField("姓名");
    show("A", page({field, name}));
    // Spaces and hyphens are dropped where they stand between digits. A paste that begins or ends
    // with one, holds any other character, or has more than 16 digits is refused whole and not
    // trimmed: the last has 17.
    const std::pair<const char*, const char*> pastes[] = {
        {"6222 0212 3456 7890", "6222021234567890"},
        {"6222-0212-3456", "622202123456"},
        {"010 - 8888\u00A08888\u3000", ""},
        {"010 - 8888\u00A08888\u30001", "010888888881"},
        {"-5", ""},
        {"5-", ""},
        {" 62", ""},
        {"62 2a", ""},
        {"62_22", ""},
        {"6222 0212 3456 7890 1", ""},
    };
    for (const auto& [pasted, held] : pastes) {
        // Emptied before each paste, so a refused one leaves "" and not the number before it.
        field->setText("");
        phone.paste("卡号", QString::fromUtf8(pasted));
        EXPECT_EQ(field->text(), held) << pasted;
    }
    field->setText("12");
    phone.tap("卡号");
    // Set after the tap, which may itself move the cursor. The commit "3 4" then lands between 1
    // and 2 and gives "1342"; the 5 typed next goes in at place 3.
    field->setCursorPosition(1);
    QInputMethodEvent pasted;
    pasted.setCommitString("3 4");
    QCoreApplication::sendEvent(field, &pasted);
    EXPECT_EQ(field->text(), "1342");
    phone.press(Qt::Key_5);
    EXPECT_EQ(field->text(), "13452") << "the cursor stands after the digits pasted";
    EXPECT_EQ((phone.type("卡号", "1 2"), field->text()), "12") << "a space typed alone is refused";
    EXPECT_EQ((phone.paste("姓名", "6222 0212"), name->text()), "6222 0212");
}

TEST_F(Screens, FieldRefusesAWholeEditButNeverADeletion) {
    TextField* field = (new TextField("卡号"))->digitsOnly()->limitedTo(4);
    show("A", page({field}));
    // Typed keys are judged one by one, so only the "a" is lost. The paste would make five digits
    // where four are allowed, and none of it is taken.
    EXPECT_EQ((phone.type("卡号", "1a1").paste("卡号", "345"), field->text()), "11");
    // Text set by the program is not held to the limit. Deleting from it must work even though the
    // six digits left are still too many.
    field->setText("1234567");
    EXPECT_EQ((phone.press(Qt::Key_Backspace), field->text()), "123456");

    field->setText("11");
    field->shouldChange = [&](const Edit& edit) {
        // The list is never empty after the append, so this notes the edit and always allows it.
        return !(trace << QString::number(edit.position) + ':' + edit.replacement).isEmpty();
    };
    // From the end of "11", Left puts the cursor at 1, so the new digit is inserted there.
    // Backspace then removes that digit, which is reported as an empty replacement at 1.
    phone.press(Qt::Key_Left).press(Qt::Key_1).press(Qt::Key_Backspace);
    EXPECT_EQ(trace.last(2), QStringList({"1:1", "1:"}));
}

TEST_F(Screens, TableSelectsDeletesRefreshesAndLoadsMore) {
    auto* table = new TableView;
    int cellsMade = 0;
    const auto noting = [this](const QString& what) {
        // The text is copied into the handler, which outlives the parameter it was given.
        return [=, this](IndexPath index) { trace << what + QString::number(index.row); };
    };
    table->rowCount = [](int) { return 10'000; };
    table->cell = [&](IndexPath index) { return ++cellsMade, label(QString("第%1行").arg(index.row)); };
    table->onSelect = noting("select ");
    table->onDelete = noting("delete ");
    table->onRefresh = [this] { trace << "refresh"; };
    table->onLoadMore = [this] { trace << "more"; };
    show("A", table);
    table->reloadData();
    trace.clear();
    // Drags down for a positive distance and up for a negative one, with a stop halfway.
    const auto pull = [&](int distance) {
        phone.drag(*table, {{100, 200}, {100, 200 + distance / 2}, {100, 200 + distance}});
    };

    phone.tap("第2行").swipeLeft("第3行").tap("删除");
    pull(100);
    // A second pull while the first refresh is still under way must not ask again: the trace holds
    // "refresh" once.
    pull(100);
    table->endLoading();
    // The offset is held to the end of the list, so any number that is too large shows the last
    // row.
    table->scrollTo(INT_MAX);
    phone.tap("第9999行");
    pull(-100);
    EXPECT_EQ(trace.join(", "), "select 2, delete 3, refresh, select 9999, more");
    EXPECT_LT(cellsMade, 40);
}

TEST_F(Screens, TableMeasuresRowsThatFitTheirCellsOnlyAsTheyComeIntoSight) {
    auto* table = new TableView;
    int cellsMade = 0;
    table->rowCount = [](int) { return 10'000; };
    table->rowHeight = [](IndexPath) { return TableView::kFitsCell; };
    table->cell = [&](IndexPath index) {
        ++cellsMade;
        return label(QString("第%1行").arg(index.row).repeated(index.row == 1 ? 40 : 1))->wrapped();
    };
    show("A", table);
    table->reloadData();
    const auto cellOf = [&](int row) {
        // The closing "行" keeps row 1 from matching row 10. A row with no visible label gives an
        // empty rectangle.
        const QString text = QString("第%1行").arg(row);
        for (QLabel* made : table->findChildren<QLabel*>())
            if (made->isVisible() && made->text().startsWith(text)) return made->geometry();
        return QRect();
    };
    EXPECT_GT(cellOf(1).height(), 2 * kRowHeight);
    // QRect's bottom is the last pixel inside it, so a neighbour starts one further: a row at 50
    // that is 100 high has its bottom at 149, and the next begins at 150.
    EXPECT_EQ(cellOf(2).top(), cellOf(1).bottom() + 1);
    table->scrollTo(INT_MAX);
    EXPECT_EQ(cellOf(9'999).bottom() + 1, table->height());
    // Two screens of short rows.
    EXPECT_LT(cellsMade, 100);
}

TEST_F(Screens, TableRemakesOnlyTheRowsAskedForThatAreInSight) {
    auto* table = new TableView;
    QList<int> made;
    int chosen = 1;
    table->rowCount = [](int) { return 10'000; };
    table->cell = [&](IndexPath index) {
        made.append(index.row);
        return label(QString("第%1行").arg(index.row) + (index.row == chosen ? "✓" : ""));
    };
    show("A", table);
    table->reloadData();
    made.clear();

    chosen = 3;
    // The mark is written when a cell is made, so both the row that loses it and the row that
    // gains it must be named. Row 9,000 is out of sight and must not be made.
    table->reloadRows({{0, 1}, {0, 3}, {0, 9'000}});
    EXPECT_EQ(made, QList({1, 3}));
    EXPECT_TRUE(phone.sees("第3行✓"));
    EXPECT_FALSE(phone.sees("第1行✓"));
}

TEST_F(Screens, TableRowIsGreyWhilePressedAndTakesTheTapOnReleaseOnIt) {
    // A cell that fills its own background, and one that leaves it to the list.
    const std::pair<const char*, std::function<QWidget*(const QString&)>> cells[] = {
        {"filled", [](const QString& text) { return row({label(text)})->filled(kWhite); }},
        {"bare", [](const QString& text) { return label(text); }},
    };
    for (const auto& [kind, makeCell] : cells) {
        SCOPED_TRACE(kind);
        auto* table = new TableView;
        table->rowCount = [](int) { return 100; };
        table->cell = [&](IndexPath index) { return makeCell(QString("第%1行").arg(index.row)); };
        table->onSelect = [this](IndexPath index) { trace << QString::number(index.row); };
        // A row may take the tap without lighting up.
        table->highlights = [](IndexPath index) { return index.row != 7; };
        show("A", table);
        table->reloadData();
        trace.clear();
        // Counts from the top of the list without the scroll offset, so it finds the right row
        // only while the table is at offset 0.
        const auto rowAt = [](int row, int y = kRowHeight / 2) { return QPoint(300, row * kRowHeight + y); };
        const auto colorOf = [&](int row) { return phone.colorAt(*table, rowAt(row)); };
        const QColor unpressed = colorOf(2);
        // If a resting row already had the pressed colour, the comparisons below would prove
        // nothing.
        ASSERT_NE(unpressed, kRowPressed);

        phone.touch(*table, rowAt(2)).screenshot(QString("pressed-") + kind);
        EXPECT_EQ(colorOf(2), kRowPressed);
        EXPECT_EQ(colorOf(3), unpressed);
        EXPECT_TRUE(trace.isEmpty());
        EXPECT_EQ((phone.lift(), colorOf(2)), unpressed);

        // A press that turns into a scroll, and one that slips onto the next row.
        phone.touch(*table, rowAt(4)).moveTo(rowAt(4) + QPoint(0, 10));
        EXPECT_EQ(colorOf(4), unpressed);
        phone.lift();
        // Undoes the scroll of the last press, on which rowAt depends.
        table->scrollTo(0);
        // From 2 pixels above the end of row 5 to 2 pixels into row 6: a move of 4, which leaves
        // the row without becoming a scroll.
        phone.touch(*table, rowAt(5, kRowHeight - 2)).moveTo(rowAt(6, 2));
        EXPECT_EQ(colorOf(5), unpressed);
        EXPECT_EQ(colorOf(6), unpressed);
        // Back on its row it is pressed again.
        EXPECT_EQ((phone.moveTo(rowAt(5, kRowHeight - 2)), colorOf(5)), kRowPressed);
        phone.moveTo(rowAt(6, 2)).lift();

        EXPECT_EQ((phone.touch(*table, rowAt(7)), colorOf(7)), unpressed);
        phone.lift();
        // Rows 4 and 5 are missing: the scroll and the release on another row select nothing.
        EXPECT_EQ(trace, QStringList({"2", "7"}));
    }
}

TEST_F(Screens, TableFollowsToItsEndAPressThatAReloadMeets) {
    auto* table = new TableView;
    table->rowCount = [](int) { return 100; };
    table->cell = [](IndexPath index) { return label(QString("第%1行").arg(index.row)); };
    table->onSelect = [this](IndexPath index) { trace << QString::number(index.row); };
    show("A", table);
    table->reloadData();
    trace.clear();
    phone.touch(*table, {300, 80});
    table->reloadData();
    phone.moveTo({300, 60}).moveTo({300, 40});
    // The finger went from 80 to 40 with the reload in between, and the list has followed the
    // whole way.
    EXPECT_EQ(table->offset(), 40);
    phone.lift();
    // At offset 40 a touch at 80 meets the content at 120, which is in row 2. The single entry
    // also shows that the earlier press selected nothing.
    EXPECT_EQ((phone.touch(*table, {300, 80}).lift(), trace), QStringList({"2"}));
}

TEST_F(Screens, TableRowOfAListThatTakesNoTapIsNeverPressed) {
    auto* table = new TableView;
    table->rowCount = [](int) { return 10; };
    table->cell = [](IndexPath index) { return row({label(QString("第%1行").arg(index.row))})->filled(kWhite); };
    show("A", table);
    table->reloadData();
    phone.touch(*table, {300, kRowHeight / 2});
    EXPECT_EQ(phone.colorAt(*table, {300, kRowHeight / 2}), kWhite);
    phone.lift();
}

// Whatever the data do between reloads, a tap selects what its row showed, and a press that a reload meets selects
// nothing, since its row may now show another.
TEST_F(Screens, TableTapsReadWhatTheirRowsShowAsTheDataChange) {
    auto* table = new TableView;
    TableData<std::vector<int>> values;
    table->rowCount = [&](int) { return static_cast<int>(values->size()); };
    table->cell = [&](IndexPath index) {
        // The table must not ask for a row that the data no longer have.
        EXPECT_LT(index.row, std::ssize(*values));
        return label(QString("值%1").arg((*values)[index.row]));
    };
    // A vector, since this Qt compares an empty list with another through a null pointer.
    std::vector<int> selected;
    table->onSelect = [&](IndexPath index) { selected.push_back((*values)[index.row]); };
    show("A", table);

    // A fixed seed repeats the same steps on each run, so a step number in a failure can be found
    // again.
    std::mt19937 chance(20'161'231);
    // From 0 to end - 1, and 0 where end is 0 or less.
    const auto below = [&](int end) { return std::uniform_int_distribution(0, std::max(0, end - 1))(chance); };
    int next = 0;
    const auto change = [&] {
        table->reloadData(values, [&](std::vector<int>& data) {
            switch (below(4)) {
                case 0:
                    // Adds 1 to 30 values at random places, the end included. The numbers are
                    // never used twice, so a value tells for certain which entry was selected.
                    for (int times = below(30); times >= 0; --times)
                        data.insert(data.begin() + below(std::ssize(data) + 1), next++);
                    break;
                case 1:
                    // Cuts the tail from a random place, which may leave the list empty.
                    if (!data.empty()) data.erase(data.begin() + below(std::ssize(data)), data.end());
                    break;
                case 2:
                    std::ranges::shuffle(data, chance);
                    break;
                default:
                    std::ranges::reverse(data);
            }
        });
    };
    // Reads the value from the label under the point, or nothing where no row is drawn there, as
    // below the end of a short list.
    const auto shownAt = [&](QPoint point) -> std::optional<int> {
        const auto* shown = qobject_cast<QLabel*>(table->childAt(point));
        return shown && shown->text().startsWith("值") ? std::optional(shown->text().mid(1).toInt()) : std::nullopt;
    };
    for (int step = 0; step < 300; ++step) {
        const QPoint point(100, below(table->height()));
        switch (below(4)) {
            case 0:
                change();
                break;
            case 1:
                table->scrollTo(below(table->maxOffset() + 1));
                break;
            case 2: {
                // Read before the touch, so the selection is compared with what was on the screen
                // when the finger came down.
                const std::optional<int> shown = shownAt(point);
                selected.clear();
                phone.touch(*table, point).lift();
                EXPECT_EQ(selected, shown ? std::vector({*shown}) : std::vector<int>()) << step;
                break;
            }
            default:
                selected.clear();
                phone.touch(*table, point);
                // The data change between press and release, and the release must not select
                // whatever has come to stand there.
                change();
                phone.lift();
                EXPECT_TRUE(selected.empty()) << step;
        }
    }
}

TEST_F(Screens, TableGrownAtItsEndAsksOnlyForTheNewRowsInSight) {
    auto* table = new TableView;
    TableData<int> rows;
    QList<int> asked, made;
    table->rowCount = [&](int) { return *rows; };
    table->rowHeight = [&](IndexPath index) { return asked.append(index.row), kRowHeight; };
    table->cell = [&](IndexPath index) { return made.append(index.row), label(QString("第%1行").arg(index.row)); };
    show("A", table);
    table->reloadData(rows, 3);
    asked.clear();
    made.clear();

    table->appendRows(rows, [](int& count) { count = 10'000; });
    // Each new row is asked for its height once, 10,000 - 3 = 9,997 times, and the three old ones
    // not again. Cells are made for far fewer, as the limit of 20 below shows.
    EXPECT_EQ(asked.size(), *rows - 3);
    EXPECT_TRUE(std::ranges::all_of(asked, [](int row) { return row >= 3; }));
    EXPECT_TRUE(std::ranges::all_of(made, [](int row) { return row >= 3; }) && made.size() < 20);
    table->scrollTo(INT_MAX);
    EXPECT_TRUE(phone.sees("第9999行"));
}

}  // namespace
}  // namespace vantelo::ui

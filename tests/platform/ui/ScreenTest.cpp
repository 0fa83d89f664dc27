#include <gmock/gmock.h>

#include <QStyle>

#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"
#include "tests/support/Phone.h"

namespace vantelo::ui {
namespace {

struct Page : Screen {
    Page(const QString& name, QStringList& trace, QWidget* content = new QWidget) : name(name), trace(trace) {
        setContent(content);
    }

    void viewDidLoad() override {
        addleftAndTitle(name);
        trace << name + " loads";
        if (onLoad) onLoad();
    }
    void viewWillAppear() override { trace << name + " appears"; }
    void viewWillDisappear() override { trace << name + " disappears"; }

    QString name;
    QStringList& trace;
    Work onLoad;
};

struct Screens : testing::Test {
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
    EXPECT_EQ(trace.join(", "), "A loads, A appears, A disappears, B loads, B appears, B disappears, A appears");
}

TEST_F(Screens, OneMayLeaveWhileItLoads) {
    Page& root = show("A");
    auto leaving = std::make_unique<Page>("B", trace);
    leaving->onLoad = [screen = leaving.get()] { screen->popToRoot(); };
    phone.open(std::move(leaving));
    EXPECT_EQ(phone.screen(), &root);
    EXPECT_FALSE(trace.contains("B appears"));
    phone.waitUntilIdle();
}

TEST_F(Screens, LeavingEndsAScreensWorkAndItsProgressView) {
    show("A");
    Page& leaving = show("B");
    const auto progress = leaving.showProgress("正在载入");
    leaving.after(1s, [this] { trace << "late work"; });
    leaving.pop();
    leaving.push(std::make_unique<Page>("C", trace));
    phone.wait(2s);
    EXPECT_FALSE(phone.sees("正在载入"));
    EXPECT_EQ(trace.last(), "A appears");
}

TEST_F(Screens, WhatIsCoveredTakesNoClickTabOrEnter) {
    int payments = 0;
    Button* pay = button("支付", [&] { ++payments; });
    auto* field = new TextField("金额");
    field->onReturn = pay->onTap;
    Page& screen = show("A", page({field, pay}));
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
    phone.waitFor("<b>plain</b>").tap("确定");
    tryEverything();
    EXPECT_EQ(payments, 0);

    progress->hide();
    tryEverything();
    EXPECT_GT(payments, 1);
}

TEST_F(Screens, ProgressViewDimsAllThatItCoversTheBackArrowToo) {
    show("A");
    show("B", page({button("支付", [] {})}));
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
    progress.reset();
    ProgressView::flash("已保存", 1s);
    expectDimmed("flash");
}

TEST(LineOfPieces, StandsOnOneBaseline) {
    const std::vector<Label*> pieces{label("支付金额 ", 17), label("￥", 17, kGreen), label("16.05", 30, kGreen)};
    Box* line = baselineRow(pieces);
    line->setFixedWidth(375);
    line->show();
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
    EXPECT_LT(metrics.tightBoundingRect(dot).height(), metrics.tightBoundingRect("密").height() * 0.7);
    EXPECT_LT(metrics.tightBoundingRect(dot).width(), metrics.horizontalAdvance(dot) * 0.8);
}

TEST_F(Screens, AlertsAndSheetsReportTheirButton) {
    Page& screen = show("A");
    auto* code = new TextField("推荐码");
    Alert::show({"提示", "", {"取消", "确定"}, code}, screen,
                [&](int index) { trace << QString::number(index) + code->text(); });
    phone.type("推荐码", "abc").tap("确定");
    EXPECT_EQ(trace.last(), "1abc");

    const auto offer = [&] {
        Alert::showActionSheet("", {"微信", "支付宝"}, screen, [&](int index) { trace << QString::number(index); });
    };
    offer();
    phone.tap("取消");
    EXPECT_EQ(trace.last(), "1abc");
    offer();
    phone.tap("支付宝");
    EXPECT_EQ(trace.last(), "1");
}

TEST_F(Screens, FieldRefusesAWholeEditButNeverADeletion) {
    TextField* field = (new TextField("卡号"))->digitsOnly()->limitedTo(4);
    show("A", page({field}));
    EXPECT_EQ((phone.type("卡号", "1a1").paste("卡号", "345"), field->text()), "11");
    field->setText("1234567");
    EXPECT_EQ((phone.press(Qt::Key_Backspace), field->text()), "123456");

    field->setText("11");
    field->shouldChange = [&](const Edit& edit) {
        return !(trace << QString::number(edit.position) + ':' + edit.replacement).isEmpty();
    };
    phone.press(Qt::Key_Left).press(Qt::Key_1).press(Qt::Key_Backspace);
    EXPECT_EQ(trace.last(2), QStringList({"1:1", "1:"}));
}

TEST_F(Screens, TableSelectsDeletesRefreshesAndLoadsMore) {
    auto* table = new TableView;
    int cellsMade = 0;
    const auto noting = [this](const QString& what) {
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
    const auto pull = [&](int distance) {
        phone.drag(*table, {{100, 200}, {100, 200 + distance / 2}, {100, 200 + distance}});
    };

    phone.tap("第2行").swipeLeft("第3行").tap("删除");
    pull(100);
    pull(100);
    table->endLoading();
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
        const QString text = QString("第%1行").arg(row);
        for (QLabel* made : table->findChildren<QLabel*>())
            if (made->isVisible() && made->text().startsWith(text)) return made->geometry();
        return QRect();
    };
    EXPECT_GT(cellOf(1).height(), 2 * kRowHeight);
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
    table->reloadRows({{0, 1}, {0, 3}, {0, 9'000}});
    EXPECT_EQ(made, QList({1, 3}));
    EXPECT_TRUE(phone.sees("第3行✓"));
    EXPECT_FALSE(phone.sees("第1行✓"));
}

TEST_F(Screens, TableGrownAtItsEndAsksOnlyForTheNewRowsInSight) {
    auto* table = new TableView;
    int rows = 3;
    QList<int> asked, made;
    table->rowCount = [&](int) { return rows; };
    table->rowHeight = [&](IndexPath index) { return asked.append(index.row), kRowHeight; };
    table->cell = [&](IndexPath index) { return made.append(index.row), label(QString("第%1行").arg(index.row)); };
    show("A", table);
    table->reloadData();
    asked.clear();
    made.clear();

    rows = 10'000;
    table->appendRows(rows - 3);
    EXPECT_EQ(asked.size(), rows - 3);
    EXPECT_TRUE(std::ranges::all_of(asked, [](int row) { return row >= 3; }));
    EXPECT_TRUE(std::ranges::all_of(made, [](int row) { return row >= 3; }) && made.size() < 20);
    table->scrollTo(INT_MAX);
    EXPECT_TRUE(phone.sees("第9999行"));
}

}  // namespace
}  // namespace vantelo::ui

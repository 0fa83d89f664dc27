#include <gmock/gmock.h>

#include "platform/ui/Kit.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/TableView.h"
#include "tests/support/DearTexts.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/Phone.h"

namespace vantelo::ui {
namespace {

// Every kind of widget of the kit that shows a caller's text, given the texts a hostile server may send: what each
// keeps and measures is a screenful at most, whatever the text's length, and a widget of one line is one line high
// whatever line breaks the text holds.
struct Host : Screen {
    explicit Host(std::function<void(Host&)> build) : build(std::move(build)) {}

    void viewDidLoad() override {
        addleftAndTitle("宿主");
        build(*this);
    }
    void content(QWidget* widget) { setContent(widget); }
    void bar(const NavigationItem& item) { setNavigationItem(item); }

    std::function<void(Host&)> build;
    std::shared_ptr<ProgressView> progress;
};

struct Kind {
    const char* name;
    std::function<void(Host&, const QString& text)> show;
};

const Kind kKinds[] = {
    {"Label", [](Host& host, const QString& text) { host.content(page({label(text)})); }},
    {"Caption",
     [](Host& host, const QString& text) {
         host.content(page({row({caption(text), stretch()})}));
     }},
    {"WrappedLabel", [](Host& host, const QString& text) { host.content(page({label(text)->wrapped()})); }},
    {"LabelSetAgain",
     [](Host& host, const QString& text) {
         Label* line = label("青禾便利店");
         line->setText(text);
         host.content(page({line}));
     }},
    {"Marquee",
     [](Host& host, const QString& text) {
         auto* marquee = new MarqueeLabel(text, kBody, kInk);
         marquee->setFixedWidth(200);
         host.content(page({marquee}));
     }},
    {"Button", [](Host& host, const QString& text) { host.content(page({button(text, [] {})})); }},
    {"OutlinedButton", [](Host& host, const QString& text) { host.content(page({outlinedButton(text, [] {})})); }},
    {"TextButton", [](Host& host, const QString& text) { host.content(page({textButton(text, [] {})})); }},
    {"ButtonRetitled",
     [](Host& host, const QString& text) {
         Button* retitled = button("获取验证码", [] {});
         retitled->setText(text);
         host.content(page({retitled}));
     }},
    {"Alert",
     [](Host&, const QString& text) {
         Alert::show({text, text, {text, text}});
     }},
    {"AlertWithField",
     [](Host&, const QString& text) {
         auto* field = new TextField(text);
         field->setText(text);
         Alert::show({"提示", text, {"确定"}, field});
     }},
    {"ActionSheet",
     [](Host& host, const QString& text) {
         Alert::showActionSheet(text, {text, text}, host, {});
     }},
    {"Progress", [](Host& host, const QString& text) { host.progress = host.showProgress(text); }},
    {"Flash", [](Host&, const QString& text) { ProgressView::flash(text, 1s); }},
    {"BarTitle",
     [](Host& host, const QString& text) {
         host.bar({text, {"返回", "back-icon"}, {text}});
     }},
    {"BarItems",
     [](Host& host, const QString& text) {
         host.bar({"标题", {text}, {text}});
     }},
    {"ValueRow", [](Host& host, const QString& text) { host.content(page({card({valueRow("商户名称", text)})})); }},
    {"ValueRowOfOneLine",
     [](Host& host, const QString& text) { host.content(page({card({valueRow("商户名称", label(text))})})); }},
    {"MenuRow",
     [](Host& host, const QString& text) {
         host.content(page({card({menuRow(
             "", "开户银行", [] {}, label(text, rowType(), kSecondary))})}));
     }},
    {"FormRowPlaceholder",
     [](Host& host, const QString& text) {
         auto* field = new TextField;
         field->setPlaceholderText(text);
         host.content(page({card({formRow("银行卡号", field)})}));
     }},
    {"FormRowText",
     [](Host& host, const QString& text) {
         auto* field = new TextField("请输入结算卡卡号");
         field->setText(text);
         host.content(page({card({formRow("银行卡号", field)})}));
     }},
    {"TableCells",
     [](Host& host, const QString& text) {
         auto* table = new TableView;
         table->rowCount = [](int) { return 1000; };
         table->cell = [text](IndexPath) { return listRow({grow(label(text)), caption(text)}); };
         host.content(table);
         table->reloadData();
     }},
    {"TableEmpty",
     [](Host& host, const QString& text) {
         auto* table = new TableView;
         table->rowCount = [](int) { return 0; };
         table->setEmptyText(text);
         host.content(table);
         table->reloadData();
     }},
    {"InLines",
     [](Host& host, const QString& text) {
         Label* lines = label()->wrapped();
         lines->setText(inLines(text, lines->font(), 200, 2));
         host.content(page({lines}));
     }},
    {"BaselineRow", [](Host& host, const QString& text) { host.content(page({baselineRow({label(text)})})); }},
};

constexpr qsizetype kTextBytes = 7 << 20;

QString repeatedTo(const QString& piece, qsizetype bytes) {
    return piece.repeated(bytes / piece.toUtf8().size());
}

const std::pair<const char*, QString> kTexts[] = {
    {"Word", repeatedTo("x", kTextBytes)},
    {"Sentence", repeatedTo("用户名或密码错误。 ", kTextBytes)},
    {"Lines", QString("青禾\n").repeated(60)},
    {"LineSeparators", QString("青禾\u2028").repeated(60)},
    {"EveryBreak", QString("青禾\r\n青禾\r青禾\v青禾\f青禾\u0085青禾\u2029").repeated(10)},
    {"CombiningMarks", repeatedTo("\u0301", kTextBytes)},
};

bool hasLineBreak(const QString& text) {
    return std::ranges::any_of(text, isLineBreak);
}

// How much of a text the widget keeps, and whether it is on one line as it should be.
void expectBounded(QWidget& widget, const std::string& where) {
    constexpr qsizetype kMost = kLongestShown + 1;
    const QFontMetrics type = widget.fontMetrics();
    if (auto* line = qobject_cast<QLabel*>(&widget)) {
        EXPECT_LE(line->text().size(), kMost) << where;
        if (line->wordWrap()) return;
        EXPECT_FALSE(hasLineBreak(line->text())) << where;
        // As high as the same label with one line of each script that the texts hold.
        QLabel oneLine("青禾便利店。用户名 x…");
        oneLine.setFont(line->font());
        oneLine.setContentsMargins(line->contentsMargins());
        oneLine.setMargin(line->margin());
        EXPECT_LE(line->sizeHint().height(), oneLine.sizeHint().height()) << where;
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        // A tappable row's content is what it shows; a button's title is its own.
        if (!dynamic_cast<Button*>(button)) return;
        EXPECT_LE(button->text().size(), kMost) << where;
        EXPECT_FALSE(hasLineBreak(button->text())) << where;
        EXPECT_LE(button->sizeHint().width(), type.maxWidth() * kMost + 2 * kGap) << where;
    } else if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
        EXPECT_LE(field->placeholderText().size(), kMost) << where;
        EXPECT_FALSE(hasLineBreak(field->placeholderText())) << where;
        EXPECT_LE(field->text().size(), TextField::kLongestKept) << where;
    }
}

// A mark is what Unicode's general category says, whatever its combining class: Thai and Devanagari vowel signs, a
// spacing sign, an enclosing circle and a variation selector are of class 0, and a mark may lie beyond the basic plane.
TEST(ShownForm, KeepsAtMostThirtyMarksInARowOfEveryKind) {
    for (const char32_t point : {0x0301, 0x0E34, 0x0941, 0x093E, 0x20DD, 0xFE0F, 0x1D167, 0xE0100}) {
        SCOPED_TRACE(QString::number(point, 16).toStdString());
        const QString mark = QString::fromUcs4(&point, 1);
        const QString marks = mark.repeated(30);
        for (const auto& [text, shown] : std::initializer_list<std::pair<QString, QString>>{
                 {"e" + marks, "e" + marks},
                 {"e" + marks + "\u0323\u0301", "e" + marks},
                 {"e" + marks + marks + "x" + marks + mark, "e" + marks + "x" + marks},
                 {marks + marks, marks},
                 // A joiner or a letter between two runs is no mark.
                 {"e" + marks + "\u200D" + marks + "ก" + marks, "e" + marks + "\u200D" + marks + "ก" + marks},
             }) {
            EXPECT_EQ(shownForm(text, Lines::Many), shown) << text.size();
            EXPECT_EQ(shownForm(shown, Lines::One), shown);
        }
    }
}

TEST(ShownForm, KeepsAtMostAWindowOfLines) {
    const auto lines = [](const QString& line, qsizetype count) { return line.repeated(count); };
    for (const auto& [text, shown] : std::initializer_list<std::pair<QString, QString>>{
             {lines("青\n", kMostLinesShown - 1) + "禾", lines("青\n", kMostLinesShown - 1) + "禾"},
             {lines("青\n", kMostLinesShown), lines("青\n", kMostLinesShown - 1) + "青…"},
             {lines("青\r\n", 300), lines("青\r\n", kMostLinesShown - 1) + "青…"},
             {lines("\u2028", 300), lines("\u2028", kMostLinesShown - 1) + "…"},
         }) {
        EXPECT_EQ(shownForm(text, Lines::Many), shown) << text.size();
        EXPECT_EQ(shownForm(shown, Lines::Many), shown);
    }
}

TEST(EveryWidget, KeepsAndMeasuresAScreenfulOfAnyTextAndAOneLineWidgetStaysOneLineHigh) {
    // What the first screen of a process costs, such as loading the fonts, is not a text's.
    {
        Window window;
        Phone(window).open(std::make_unique<Host>([](Host& host) {
            host.content(page({label("青禾"), button("确定", {})}));
        }));
        window.grab();
    }
    for (const Kind& kind : kKinds) {
        for (const auto& [textName, text] : kTexts) {
            const std::string where = std::string(kind.name) + " " + textName;
            SCOPED_TRACE(where);
            Window window;
            Phone phone(window);
            const PeakMemory memory;
            const LoopPace pace;
            phone.open(std::make_unique<Host>([&](Host& host) { kind.show(host, text); }));
            phone.wait(50ms);
            window.grab();
            const auto still = pace.longestStill();
            const std::size_t held = memory.growth();
            if (!kIsSanitized) {
                EXPECT_LT(still, 100ms);
            }
            if (!kKeepsFreedMemory) {
                EXPECT_LT(held, std::size_t{4} << 20);
            }

            for (QWidget* widget : window.findChildren<QWidget*>())
                if (widget->isVisible()) expectBounded(*widget, where);
            // The bar, which stands on every screen, keeps its one line too.
            EXPECT_EQ(window.navigation().shown()->mapTo(&window, QPoint()).y(), kBarHeight);
            if (std::string_view(textName) == "Lines") phone.screenshot(kind.name);
        }
    }
}

// A label wrapped in a bound of lines keeps to it at every width that a layout gives it, so that a row of a form stays
// a row whatever a server names; a text that fits is shown whole.
TEST(EveryWidget, AWrappedLabelKeepsToItsLinesAtEveryWidth) {
    Window window;
    Phone phone(window);
    Label* bounded = nullptr;
    phone.open(std::make_unique<Host>([&](Host& host) {
        bounded = label({}, kBody)->wrapped(2);
        host.content(page({card({formRow("开户银行", bounded)})}));
    }));
    // Two lines of each script that the texts hold, and a pixel of rounding.
    const int twoLines =
        bounded->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, "青禾 x́…\n青禾 x́…").height() + 1;
    for (const auto& [textName, text] : kTexts) {
        SCOPED_TRACE(textName);
        bounded->setText(text);
        phone.wait(10ms);
        EXPECT_LE(bounded->height(), twoLines);
        for (const int width : {60, 140, 260}) {
            EXPECT_LE(bounded->heightForWidth(width), twoLines) << width;
            bounded->resize(width, bounded->heightForWidth(width));
            EXPECT_LE(bounded->fontMetrics()
                          .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, bounded->text())
                          .height(),
                      twoLines)
                << width;
            EXPECT_TRUE(bounded->text().endsWith(u'…')) << width;
        }
    }
    bounded->setText("中国民生银行重庆江北支行");
    phone.wait(10ms);
    EXPECT_EQ(bounded->text(), "中国民生银行重庆江北支行");
}

// A title that reaches the button past its own setText, as through QAbstractButton, is still measured and drawn as its
// shown form.
TEST(EveryWidget, ButtonMeasuresItsShownTitleHoweverItWasSet) {
    Button ordinary("x", {});
    ordinary.setText(QString(kLongestShown, 'x') + u'…');
    Button titled("x", {});
    static_cast<QAbstractButton&>(titled).setText(QString(7 << 20, 'x'));
    const auto start = ThreadClock::now();
    EXPECT_EQ(titled.sizeHint(), ordinary.sizeHint());
    titled.resize(300, 48);
    titled.grab();
    if (!kIsSanitized) {
        EXPECT_LT(ThreadClock::now() - start, 100ms);
    }
}

// A field sends only what it was given or typed: it holds a text whole or, past what it holds, not at all, and then
// says so where its placeholder stands.
TEST(Field, HoldsATextWholeOrNotAtAllAndSaysSo) {
    Window window;
    Phone phone(window);
    auto* field = new TextField("请输入结算卡卡号");
    phone.open(std::make_unique<Host>([&](Host& host) { host.content(page({card({formRow("银行卡号", field)})})); }));
    const QColor placeholder = field->palette().color(QPalette::PlaceholderText);

    const QString most(TextField::kLongestKept, '6');
    field->setText(most);
    EXPECT_EQ(field->text(), most);
    EXPECT_FALSE(field->isRefused());

    for (const qsizetype length : {qsizetype{TextField::kLongestKept} + 1, qsizetype{7} << 20}) {
        const auto start = ThreadClock::now();
        field->setText(QString(length, '6'));
        window.grab();
        if (!kIsSanitized) {
            EXPECT_LT(ThreadClock::now() - start, 100ms) << length;
        }
        EXPECT_EQ(field->text(), std::nullopt) << length;
        EXPECT_TRUE(field->isEmpty()) << length;
        EXPECT_EQ(field->refusal(), "银行卡号内容过长，未能填入，请重新输入");
        EXPECT_TRUE(field->isRefused()) << length;
        EXPECT_EQ(field->placeholderText(), TextField::kRefusal) << length;
        EXPECT_EQ(field->palette().color(QPalette::PlaceholderText), kRed) << length;
    }
    phone.screenshot("Refused");

    // What is typed then is what it holds, and the placeholder is its own again.
    phone.type("银行卡号", "62");
    EXPECT_EQ(field->text(), "62");
    EXPECT_FALSE(field->isRefused());
    EXPECT_EQ(field->placeholderText(), "请输入结算卡卡号");
    EXPECT_EQ(field->palette().color(QPalette::PlaceholderText), placeholder);

    // A paste that would carry it past what it holds is refused whole, at any length, in a moment.
    field->setText(most.chopped(2));
    for (const qsizetype length : {qsizetype{3}, qsizetype{7} << 20}) {
        const auto start = ThreadClock::now();
        phone.paste("银行卡号", QString(length, '1'));
        if (!kIsSanitized) {
            EXPECT_LT(ThreadClock::now() - start, 100ms) << length;
        }
        EXPECT_EQ(field->text(), most.chopped(2)) << length;
    }
    phone.paste("银行卡号", "11");
    EXPECT_EQ(field->text(), most.chopped(2) + "11");
}

// Texts that cost the most to lay out for their length, each as long as the field holds: it lays out what it takes in
// a fraction of a key's time, and the same text with a piece more is refused as an over-long one is.
TEST(Field, LaysOutWhatItTakesOfAnyScriptInAFractionOfAKeysTime) {
    Window window;
    Phone phone(window);
    auto* field = new TextField("请输入结算卡卡号");
    phone.open(std::make_unique<Host>([&](Host& host) { host.content(page({card({formRow("银行卡号", field)})})); }));
    window.grab();
    for (const auto& [name, piece] : dearTexts::kPieces) {
        SCOPED_TRACE(name);
        const QString text = dearTexts::longestTaken(piece);
        // Hundreds of characters of any text, and all of the digits.
        EXPECT_GE(text.size(), name == std::string_view("Digits") ? TextField::kLongestKept - 1 : 800);
        field->setText(text + piece);
        EXPECT_TRUE(field->isRefused());
        for (int walk = 1; walk <= kStillWalks; ++walk) {
            field->setText({});
            const LoopPace pace;
            field->setText(text);
            phone.tap(*field).press(Qt::Key_End).press(Qt::Key_Left).press(Qt::Key_Backspace);
            window.grab();
            if (keptTheWindowAnswering(pace.longestStill(), walk)) break;
        }
        ASSERT_TRUE(field->text());
        const qsizetype kept = field->text()->size();
        EXPECT_LT(kept, text.size());
        // An edit that would carry it past what it lays out in time is refused whole.
        phone.paste("银行卡号", piece + piece);
        EXPECT_EQ(field->text()->size(), kept);
    }
}

// Marks beyond the thirtieth in a row, which every widget leaves out of what it shows, a field refuses: it cannot leave
// them out of what it sends. Each costs as much to lay out as a page of letters.
TEST(Field, RefusesMoreThanThirtyMarksInARowWhetherGivenTypedOrBroughtTogether) {
    Window window;
    Phone phone(window);
    auto* field = new TextField("姓名");
    phone.open(std::make_unique<Host>([&](Host& host) { host.content(page({card({formRow("姓名", field)})})); }));
    const QString marks(30, QChar(0x0301));
    field->setText("e" + marks + "\u0301");
    EXPECT_TRUE(field->isRefused());
    field->setText("e" + marks);
    EXPECT_EQ(field->text(), "e" + marks);
    phone.paste("姓名", "\u0323");
    EXPECT_EQ(field->text(), "e" + marks);
    // Taking away the letter between two runs would make one of sixty.
    field->setText("e" + marks + "x" + marks);
    phone.tap(*field).press(Qt::Key_Home).press(Qt::Key_Right);
    for (int mark = 0; mark < 30; ++mark) phone.press(Qt::Key_Right);
    phone.press(Qt::Key_Delete);
    EXPECT_EQ(field->text(), "e" + marks + "x" + marks);
    // Marks of every class: Thai vowel signs and variation selectors stack as accents do.
    for (const QChar mark : {QChar(0x0E34), QChar(0xFE0F)}) {
        field->setText("ก" + QString(31, mark));
        EXPECT_TRUE(field->isRefused());
        field->setText("ก" + QString(30, mark));
        EXPECT_FALSE(field->isRefused());
    }
    // A name with its accents is kept as it came.
    field->setText("Zoë Nguyễn ภาษา 😀");
    EXPECT_EQ(field->text(), "Zoë Nguyễn ภาษา 😀");
}

}  // namespace
}  // namespace vantelo::ui

#include <cxxabi.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <set>

#include "app/account/AccountInfoVC.h"
#include "app/account/ApplyCreditCardViewController.h"
#include "app/account/BindBankCardViewController.h"
#include "app/account/ChangeBankCardViewController.h"
#include "app/account/ModifyBankViewController.h"
#include "app/account/ModifyCardInfoViewController.h"
#include "app/account/SettlementPeriodViewController.h"
#include "app/account/WithdrawalViewController.h"
#include "app/binding/BCardLinkFailViewController.h"
#include "app/binding/BindLanyaViewController.h"
#include "app/binding/BindPosViewController.h"
#include "app/binding/BindZEZovViewController.h"
#include "app/binding/MultiDevicesSelectVC.h"
#include "app/login/LoginViewController.h"
#include "app/login/ProtocalViewController.h"
#include "app/payment/BCardConsumePasswordViewController.h"
#include "app/payment/BCardEnterViewController.h"
#include "app/payment/BCardPasswordViewController.h"
#include "app/payment/BalanceViewController.h"
#include "app/payment/MPPayConfirmViewController.h"
#include "app/payment/TevoFailViewController.h"
#include "app/payment/WriteCardInfomationVC.h"
#include "app/quickpay/InvitationCodeViewController.h"
#include "app/quickpay/MobPhoneRechargeViewController.h"
#include "app/quickpay/TestVC.h"
#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "app/quickpay/UnCardConfirmViewController.h"
#include "app/quickpay/WeixinPayResultVC.h"
#include "app/records/PayDetailVC.h"
#include "app/records/TevoStatusViewController.h"
#include "app/shell/Notices.h"
#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/QuickPayState.h"
#include "sandbox/server/WalletCustomer.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

// A walk's screen by its size.
void PrintTo(QSize screen, std::ostream* out) {
    *out << screen.width() << "x" << screen.height();
}

namespace vantelo::sandbox {

// A case's parameter by its name.
void PrintTo(const FloodKind& kind, std::ostream* out) {
    *out << kind.name;
}

}  // namespace vantelo::sandbox

namespace vantelo {
namespace {

using namespace sandbox;

// A step takes a few replies. The server holds each that it builds once, until the phone has it; the phone holds a
// reply and its parse while it reads one, and each record that it keeps twice, as the reply's parse and as texts,
// which take twice the bytes of a reply's Latin letters: a step of one reply grows by five to six replies at most, and
// one that keeps two records, as the login or a saved card's does, by seven. Far less than what a list or page that is
// laid out whole costs. The long-texts walk bounds one reply's cost tightly.
constexpr std::size_t kMostGrowth = 8 * (8 << 20);

// How deep the walk goes from the home screen, and how many controls of a screen it tries.
constexpr int kDeepest = 9;
constexpr int kMostTapsOnAScreen = 14;
// Long enough for any reply of the server's over the loopback, short of a reader's time-outs.
constexpr Duration kPatience = 8s;
// Longer than any panel of the screens takes to slide in or out.
constexpr Duration kLongestSlide = 1s;
// Long enough for the phone to hear that a reader has gone or come.
constexpr Duration kRestart = 1s;

// What ends the walk's session, loses the demo data or calls out of the phone.
const QStringList kNotTapped = {"返回", "退出", "删除", "解绑", "解除", "注销", "拨打", "客服电话"};

// A server that sends the most: each text one piece, as often as a reply holds, or each list 10,000 rows.
using Kind = FloodKind;

// Or each text a bank's name once, with a control that turns what follows it right to left: what the program says
// around it must read as it would without it.
const Kind kControls = {"Controls", "招商银行\u202E"};
std::vector<Kind> kinds() {
    std::vector<Kind> all(std::begin(kFloodKinds), std::end(kFloodKinds));
    all.push_back(kControls);
    return all;
}

// The texts on show as their widgets hold them, the isolates of the program's sentences too.
QStringList heldTexts() {
    QStringList texts;
    for (const QWidget* widget : ui::Window::current().findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        if (const auto* line = qobject_cast<const QLabel*>(widget)) texts.append(line->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts.append(button->text());
    }
    return texts;
}

// Whether the outside text stands in the text where it can move what follows it: outside every isolate of the
// program's, with more of the text after it than spaces and controls.
bool movesWhatFollows(const QString& text, const QString& outside) {
    for (qsizetype at = text.indexOf(outside); at >= 0; at = text.indexOf(outside, at + 1)) {
        int isolates = 0;
        for (const QChar character : QStringView(text).first(at))
            isolates += character == QChar(0x2068) ? 1 : character == QChar(0x2069) && isolates > 0 ? -1 : 0;
        const QStringView rest = QStringView(text).sliced(at + outside.size());
        if (isolates == 0 && std::ranges::any_of(rest, [](QChar character) {
                return !character.isSpace() && character.category() != QChar::Other_Format;
            }))
            return true;
    }
    return false;
}

// The screens that show nothing of what a server sends: what they show is the phone's, the reader's or the
// merchant's own.
const std::map<QString, const char*> kShowNoServerData = {
    {"LoginViewController", "the login form; a refusal's message is the shared alert's, which the walk meets"},
    {"ProtocalViewController", "the agreement, a text of the application's own"},
    {"AboutViewController", "the application's own name and version"},
    {"ModifyPwdViewController", "a form; its outcome is the shared alert's"},
    {"CameraViewController", "the camera's picture"},
    {"ApplyCreditCardViewController", "the application's own page"},
    {"TestVC", "the developer's sandbox of devices"},
    {"KeyBardViewController", "a keypad"},
    {"BindLanyaViewController", "the Bluetooth readers found near the phone"},
    {"BindZEZovViewController", "the audio reader's own steps"},
    {"LanyaViewController", "the connection to a reader"},
    {"MultiDevicesSelectVC", "the readers found near the phone"},
    {"BCardLinkViewController", "the connection to a reader"},
    {"BCardLinkFailViewController", "the phone's own failure to reach a reader"},
    {"BCardSignViewController", "the signature pad and the amount typed"},
    {"InvitationCodeViewController", "a form"},
    {"MobPhoneRechargeViewController", "a form; the function is not offered"},
    {"MPPayConfirmViewController", "the number and the amount typed on the recharge's form"},
    {"MapViewController", "a map at the bill's place, which the phone draws"},
    {"ModifyBankViewController", "a title and no content"},
    {"SettlementPeriodViewController", "a title and no content"},
    {"WithdrawalViewController", "when withdrawn money arrives, which the phone tells without asking"},
    {"BindPosViewController", "the families of readers"},
    {"BCardPasswordViewController", "the PIN pad for a card being verified"},
};

// Screens that show a server's data and that the walk does not reach, and why.
const std::map<QString, const char*> kNotReached = {
    {"BalanceViewController", "no screen of the application opens it"},
};

// The smallest screen shows these in place of the others, which every other size shows.
const std::map<QString, QString> kOnTheSmallestScreenInPlaceOf = {
    {"BindViewController", "BindBankCardViewController"},
};
bool isForAnotherSize(const QString& screen) {
    const bool isSmallest = ui::isScreen(ui::kScreen320x480);
    return std::ranges::any_of(kOnTheSmallestScreenInPlaceOf,
                               [&](const auto& pair) { return screen == (isSmallest ? pair.second : pair.first); });
}

QString classOf(const QObject& object) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, nullptr), std::free);
    return QString(name.get()).section("::", -1);
}

// Every class of the application's headers that descends from ui::Screen, less the bases that are never shown
// alone.
std::set<QString> screenClassesOfTheApplication() {
    static const QRegularExpression declaration(R"(class (\w+)(?: final)? : public (?:virtual )?([\w:]+))");
    std::map<QString, QString> bases;
    for (QDirIterator file(VANTELO_APP_SOURCES, {"*.h"}, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        QFile header(file.next());
        if (!header.open(QIODevice::ReadOnly)) continue;
        for (auto match = declaration.globalMatch(QString::fromUtf8(header.readAll())); match.hasNext();) {
            const auto found = match.next();
            bases[found.captured(1)] = found.captured(2).section("::", -1);
        }
    }
    std::set<QString> screens;
    for (const auto& [name, base] : bases)
        for (QString at = base; !at.isEmpty(); at = bases.contains(at) ? bases[at] : QString())
            if (at == u"Screen") screens.insert(name);
    for (const char* base : {"ViewController", "BaseViewController", "BindReaderViewController", "PickerViewController",
                             "VerifiedFormViewController"})
        screens.erase(base);
    return screens;
}

// The phone's requests that are still to be answered, so that a step ends when its answers have come.
class CountedHttp : public Http {
public:
    explicit CountedHttp(Http& http) : http_(http) {}

    void send(const HttpRequest& request, Completion completion) override {
        // What a sentence isolates to show it goes back as it came.
        const QByteArray sent = QByteArray::fromPercentEncoding(request.form.value_or(QByteArray()));
        const QString sentText = QString::fromUtf8(sent) + QUrl::fromPercentEncoding(request.url.toEncoded());
        EXPECT_FALSE(sentText.contains(QChar(0x2068)) || sent.contains("\\u2068"))
            << request.url.toString().toStdString();
        ++*pending_;
        http_.send(request, [pending = pending_, completion](const std::optional<HttpResponse>& response) {
            completion(response);
            --*pending;
        });
    }
    bool isQuiet() const { return *pending_ == 0; }

private:
    Http& http_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

// Every screen that is shown, by class; and, once what was waiting when it showed is done, a look at it if asked.
class ShownScreens : public QObject {
public:
    std::set<QString> classes;
    std::function<void(const QString& screen)> lookAtShown;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !dynamic_cast<ui::Screen*>(object)) return false;
        classes.insert(classOf(*object));
        if (lookAtShown)
            QMetaObject::invokeMethod(
                this,
                [this, screen = QPointer(static_cast<QWidget*>(object))] {
                    if (screen && screen->isVisible()) lookAtShown(classOf(*screen));
                },
                Qt::QueuedConnection);
        return false;
    }
};

// The window's stillness is measured over a socket, so that the server's work has turns of its own; the memory with
// the replies handed over directly, as the server then keeps no copy of its own while it sends. The frames walk
// floods nothing: it finds the fields, labels and buttons that stand outside what holds them.
enum class Measure { Stillness, Memory, Frames };
void PrintTo(Measure measure, std::ostream* out) {
    *out << (measure == Measure::Memory ? "Memory" : measure == Measure::Frames ? "Frames" : "Stillness");
}

QString sizeName(QSize screen) {
    return QString("%1x%2").arg(screen.width()).arg(screen.height());
}

// The flood, the measure, and the screen that the walk is made on, if not the usual one.
using Walk = std::tuple<Kind, Measure, QSize>;

// The memory's walk is made on the smallest screen, which lays out a few screens of its own, and the stillness's on
// the usual one; the frames walk on each. The size is set before the application makes its window.
struct OnTheWalksScreen {
    OnTheWalksScreen() {
        const QSize screen = std::get<QSize>(testing::WithParamInterface<Walk>::GetParam());
        if (screen.isEmpty()) return;
        Configuration::set("screen/width", QString::number(screen.width()));
        Configuration::set("screen/height", QString::number(screen.height()));
    }
};

const QList<QSize> kScreens = {ui::kScreen320x480, ui::kScreen320x568, ui::kScreen375x667, ui::kScreen414x736};

class ServerFlood : public OnTheWalksScreen, public Journey, public testing::WithParamInterface<Walk> {
protected:
    const Kind& kind() const { return std::get<Kind>(GetParam()); }
    bool isOfStillness() const { return std::get<Measure>(GetParam()) == Measure::Stillness; }
    bool isOfFrames() const { return std::get<Measure>(GetParam()) == Measure::Frames; }

    // The walk of every screen and flow, from the login.
    void walkEverything();

    void SetUp() override {
        if (isOfStillness()) useRealClockAndHttp();
        http_.emplace(*devices().http);
        devices().http = &*http_;
        qApp->installEventFilter(&shown_);
        if (isOfFrames()) shown_.lookAtShown = [this](const QString& screen) { findOutOfFrame(screen); };
        for (const Charge::Type type : {Charge::Type::Card, Charge::Type::WeChat, Charge::Type::Quick})
            server.ledger().book({.type = type,
                                  .amountFen = 8'00,
                                  .username = logins::kLibrary,
                                  .customerNo = server.account(logins::kLibrary)->merchants[0].customerNo,
                                  .merchantName = "青禾便利店",
                                  .pan = cards::debitChip.pan.c_str(),
                                  .bankCode = "CCB",
                                  .time = Clock::now()});
        reader.setPresent(true);
        world.reader(serials::kZezov)->setPresent(true);
        // Two cards saved for quick payments, of which the first has passed the real-name check.
        for (const Card* card : {&cards::creditChip, &cards::creditStripe})
            server.state<QuickPayState>().cards.push_back({.id = QString::number(card == &cards::creditChip ? 1 : 2),
                                                           .username = logins::kLibrary,
                                                           .card = card,
                                                           .name = cardholder::kName,
                                                           .tel = cardholder::kMobile});
        server.state<CertifiedCards>().certify(logins::kLibrary, cards::creditChip);
        server.account(logins::kZezov)->appAuditStatus = "WAIT_AUDIT";
        if (!isOfFrames()) server.flood = kind().flood();
        if (kind().name == kControls.name) server.flood->repeats = 1;
    }
    void TearDown() override {
        qApp->removeEventFilter(&shown_);
        server.flood.reset();
    }

    static QList<ui::WebView*> pagesOnShow() { return ui::Window::current().findChildren<ui::WebView*>(); }
    static QList<ui::Alert*> alertsOnShow() {
        QList<ui::Alert*> shown;
        for (QWidget* widget : ui::Window::current().findChildren<QWidget*>())
            if (auto* alert = dynamic_cast<ui::Alert*>(widget); alert && alert->isVisible()) shown.append(alert);
        return shown;
    }
    // Until every answer has come and been laid out, and nothing but an alert covers the screen; false if that
    // never comes.
    bool settle() {
        const auto isSettled = [this] {
            return http_->isQuiet() && phone.screen() && (phone.screen()->isEnabled() || !alertsOnShow().isEmpty()) &&
                   std::ranges::none_of(pagesOnShow(), &ui::WebView::isLoading);
        };
        try {
            phone.waitUntil(isSettled, "the answers", kPatience);
        } catch (const Phone::Stuck&) {
            return false;
        }
        return true;
    }

    // One tap and what follows, measured: the first walk against the wider bound, and a walk too still for the
    // narrow one walked again, so many times in all, after `reset` has brought the phone back to where the step
    // began.
    void step(const QString& name, const std::function<void()>& tap, const std::function<void()>& reset) {
        SCOPED_TRACE(name.toStdString());
        const QString startsAt = shownClass();
        for (int walk = 1;; ++walk) {
            if (walk > 1) {
                reset();
                EXPECT_EQ(shownClass(), startsAt) << "where the step is walked again";
            }
            std::optional<PeakMemory> peak;
            std::optional<LoopPace> pace;
            if (isOfStillness())
                pace.emplace();
            else if (!isOfFrames())
                peak.emplace();
            tap();
            settle();
            // Read before the texts are checked, as the check's own copies of a page are the test's, not the phone's.
            const std::size_t growth = peak ? peak->growth() : 0;
            const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace ? pace->longestStill()
                                                                                          : ThreadClock::duration{});
            // A page is laid out a part at a time, as long as it is.
            QStringList pages;
            for (const ui::WebView* page : pagesOnShow()) pages.append(page->toPlainText());
            for (const QString& text : phone.texts())
                EXPECT_TRUE(pages.contains(text) || text.size() <= ui::Label::kLongestShown + 1) << text.size();
            for (const QString& text : heldTexts())
                EXPECT_FALSE(movesWhatFollows(text, kControls.piece)) << text.toStdString();
            if (isOfFrames()) {
                // What slides in or out is judged where it comes to rest.
                phone.wait(kLongestSlide);
                return findOutOfFrame();
            }
            if (peak) {
                figures_[name] = std::max<qint64>(figures_[name], growth);
                EXPECT_TRUE(kKeepsFreedMemory || growth <= kMostGrowth) << growth;
                return;
            }
            figures_[name] = std::max<qint64>(figures_[name], still.count());
            const bool isAnswering = keptTheWindowAnswering(still, walk);
            if ((isAnswering && walk >= leastWalks_) || walk == kStillWalks) return;
        }
    }
    QString shownClass() const { return phone.screen() ? classOf(*phone.screen()) : QString(); }

    // Back to the login screen, where a login step begins.
    void backToLogin() {
        for (ui::Alert* alert : alertsOnShow()) alert->dismiss();
        if (phone.screen()) phone.screen()->popToRoot();
        settle();
        phone.waitForScreen<LoginViewController>();
    }

    static QString nameOf(QWidget& control) {
        if (!control.accessibleName().isEmpty()) return control.accessibleName();
        if (auto* button = qobject_cast<QAbstractButton*>(&control); button && !button->text().isEmpty())
            return button->text();
        if (auto* field = qobject_cast<QLineEdit*>(&control); field && !field->placeholderText().isEmpty())
            return field->placeholderText();
        QStringList texts;
        for (const QLabel* label : control.findChildren<QLabel*>()) texts.append(label->text().left(12));
        return texts.join(' ');
    }
    // From the top; not what the list draws over them.
    static std::vector<QWidget*> cellsOnShow(const ui::TableView& list) {
        std::vector<QWidget*> cells;
        for (QWidget* cell : list.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (cell->isVisible() && cell->height() > 0 && !cell->testAttribute(Qt::WA_TransparentForMouseEvents))
                cells.push_back(cell);
        std::ranges::sort(cells, {}, &QWidget::y);
        return cells;
    }
    // What can be tapped on top: an alert's answers, else the screen's controls and bar, and the first row of each
    // list.
    std::vector<QWidget*> controls() const {
        std::vector<QWidget*> found;
        const QList<ui::Alert*> alerts = alertsOnShow();
        QWidget& top = alerts.isEmpty() ? static_cast<QWidget&>(ui::Window::current()) : *alerts.last();
        for (QWidget* widget : top.findChildren<QWidget*>()) {
            if (!widget->isVisible() || !widget->isEnabled()) continue;
            if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QAbstractButton*>(widget->parentWidget()))
                found.push_back(widget);
            // A list's first two cells: a section's header and its first row, or two rows.
            if (auto* list = dynamic_cast<ui::TableView*>(widget)) {
                const std::vector<QWidget*> cells = cellsOnShow(*list);
                found.insert(found.end(), cells.begin(), cells.begin() + std::min<std::size_t>(2, cells.size()));
            }
        }
        return found;
    }

    // Back to the screen, nothing covering it.
    bool returnTo(const QPointer<ui::Screen>& screen) {
        for (ui::Alert* alert : alertsOnShow()) alert->dismiss();
        if (!screen) return false;
        screen->popAbove();
        settle();
        for (ui::Alert* alert : alertsOnShow()) alert->dismiss();
        return screen && phone.screen() == screen;
    }

    // Tries each control of the screen on show, and walks each screen that one opens and that no walk has yet.
    // `reopen` opens the screen again the way that led to it, for a step that closed it and is walked again.
    void walkFrom(int depth, const QString& way, const Work& reopen = {}) {
        QPointer<ui::Screen> here = phone.screen();
        if (!here || depth > kDeepest || !walked_.insert(classOf(*here)).second) return;
        const QString screen = classOf(*here);
        const auto backHere = [&] {
            if (returnTo(here) || !reopen) return;
            reopen();
            if (phone.screen() && classOf(*phone.screen()) == screen) here = phone.screen();
        };
        if (isOfFrames()) {
            findOutOfFrame();
            phone.screenshot(sizeName(ui::screenSize()));
        }
        // Their controls lead to readers and their time-outs, not to a server's data.
        if (kShowNoServerData.contains(classOf(*here))) return;
        // The two measures walk at two sizes, whose pictures are kept apart.
        if (!isOfFrames())
            phone.screenshot(QString(kind().name) + (ui::isScreen(ui::kScreen320x480) ? "-320x480" : ""));
        const int count = std::min<int>(kMostTapsOnAScreen, controls().size());
        for (int index = 0; index < count; ++index) {
            if (!returnTo(here)) return;
            const std::vector<QWidget*> now = controls();
            if (index >= int(now.size())) return;
            QPointer<QWidget> control = now[index];
            const QString name = nameOf(*control);
            if (std::ranges::any_of(kNotTapped,
                                    [&](const QString& word) { return QString(name).remove(u' ').contains(word); }))
                continue;
            const QString at = way + " > " + name.left(24);
            const auto tap = [&] {
                if (control) phone.tap(*control);
            };
            const auto reset = [&] {
                backHere();
                const std::vector<QWidget*> again = controls();
                control = index < int(again.size()) ? again[index] : nullptr;
            };
            step(at, tap, reset);
            const auto walkAgain = [&] {
                reset();
                tap();
                settle();
            };
            walkSheet(depth, at, here, walkAgain);
            if (phone.screen() != here) walkFrom(depth + 1, at, walkAgain);
        }
    }
    // An action sheet's choices, each as a step of its own, which begins with the sheet that `reopen` opens again.
    void walkSheet(int depth, const QString& way, const QPointer<ui::Screen>& here,
                   const std::function<void()>& reopen) {
        const QList<ui::Alert*> alerts = alertsOnShow();
        if (alerts.isEmpty()) return;
        QStringList choices;
        for (QAbstractButton* button : alerts.last()->findChildren<QAbstractButton*>())
            if (!QStringList{"取消", "确定", "关闭"}.contains(button->text())) choices.append(button->text());
        for (const QString& choice : choices) {
            if (alertsOnShow().isEmpty()) return;
            const auto tap = [&] { phone.tap(choice); };
            step(way + " > " + choice.left(24), tap, reopen);
            if (phone.screen() != here)
                walkFrom(depth + 1, way + " > " + choice.left(24), [&] {
                    reopen();
                    tap();
                    settle();
                });
            if (!returnTo(here)) return;
        }
    }

    // The flows that taps alone never complete, each a few steps; each goes on from where it ends. The flood keeps
    // the values of the keys given for the flow's own steps: what the phone reads as a limit or a state before the
    // screens past it, whose texts the walk from there floods.
    struct Stage {
        QString name;
        std::function<void()> act;
        // Another's part, such as a customer's paying, done before the phone's is measured, of which it is no part.
        std::function<void()> before = [] {};
    };
    void walkAlong(const QString& name, const QStringList& kept, const std::vector<Stage>& stages) {
        const QPointer<ui::Screen> home = phone.screen();
        returnTo(home);
        const auto keep = [this](const QStringList& keys) {
            if (server.flood) server.flood->kept = keys;
        };
        keep(kept);
        // The amount screens take their limits from the figures that the home screen holds, which it asks for again
        // whenever it shows.
        if (!kept.isEmpty() && phone.screen<mainViewController>()) {
            NotificationCenter::post(notices::kQueryBasicInfo);
            settle();
        }
        // From the home screen through the stages before this one, with no reader left waiting: a payment left half
        // made leaves its reader waiting for a card, which would time out in the middle of the next.
        const auto walkTo = [&](std::size_t end) {
            returnTo(home);
            restartWaitingReaders();
            for (std::size_t earlier = 0; earlier < end; ++earlier) {
                stages[earlier].before();
                stages[earlier].act();
            }
        };
        try {
            for (std::size_t at = 0; at < stages.size(); ++at) {
                const auto walkAgainTo = [&] {
                    walkTo(at);
                    stages[at].before();
                };
                stages[at].before();
                step(stages.size() == 1 ? name : name + " > " + stages[at].name, stages[at].act, walkAgainTo);
            }
            keep({});
            walkFrom(1, name, [&] { walkTo(stages.size()); });
        } catch (const Phone::Stuck& stuck) {
            ADD_FAILURE() << name.toStdString() << ": " << stuck.what();
        }
        keep({});
        returnTo(home);
    }
    void walkAlong(const QString& name, const QStringList& kept, const std::function<void()>& walk) {
        walkAlong(name, kept, {{name, walk}});
    }

    // Each reader that the walk pays with and that waits for a card or a PIN, switched off and on again, or pulled out
    // and plugged in, once the phone has heard that it was gone.
    void restartWaitingReaders() {
        for (CardReader* used : {&reader, world.reader(serials::kZezov)}) {
            if (!used->isWaitingForCard() && !used->isWaitingForPin()) continue;
            used->setPresent(false);
            phone.wait(kRestart);
            used->setPresent(true);
            phone.wait(kRestart);
        }
        settle();
    }

    // From the home screen to that of another login.
    void switchTo(const QString& username) {
        phone.tap("账户").waitForScreen<AccountInfoVC>();
        phone.tap("退出登录").tap("确定").waitForScreen<LoginViewController>();
        step(
            "login " + username, [&] { logIn(username); }, [this] { backToLogin(); });
        settle();
    }

    // A card payment in its steps: the amount to the reader, the card and its PIN to the signature, and the signature
    // to the outcome.
    std::vector<Stage> cardPayment(bool isDeclined = false) {
        return {
            {"the reader", [this] { cashier.enterAmount("20").reachReader(); }},
            {"the card", [this] { cashier.present(cards::debitChip).enterPin(cards::debitChip.pin); }},
            {"the signature",
             [this, isDeclined] {
                 cashier.sign();
                 // A refusal laid over the server's answer, whose message the flood grows as every other text.
                 if (isDeclined) server.overlayNext("DoTrans.action", refusal("余额不足"), refusal("余额不足"));
                 phone.tap("提交");
                 // The card's library speaks to its own server, which the walk's count of requests does not see.
                 if (isDeclined)
                     phone.waitForScreen<TevoFailViewController>();
                 else
                     phone.waitForScreen<PayDetailVC>();
             }},
        };
    }

    // The widget that the control stands outside, itself or as a part of what holds it, up to the window: none where
    // it lies within a list or a scrolling page, whose contents move under what shows them.
    static const QWidget* outsideOf(const QWidget& control) {
        QRect place = control.geometry();
        for (const QWidget* frame = control.parentWidget(); frame; frame = frame->parentWidget()) {
            const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(frame->parentWidget());
            if (dynamic_cast<const ui::TableView*>(frame) || (scrolling && scrolling->viewport() == frame))
                return nullptr;
            if (!frame->rect().contains(place)) return frame;
            place.translate(frame->pos());
        }
        return nullptr;
    }

    // Each field, label and button on show that stands outside what holds it, by the screen under it, with where it
    // stands.
    void findOutOfFrame() { findOutOfFrame(shownClass()); }
    void findOutOfFrame(const QString& screen) {
        framed_.insert(screen);
        for (QWidget* widget : ui::Window::current().findChildren<QWidget*>()) {
            const bool isControl = qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
                                   qobject_cast<const QAbstractButton*>(widget);
            if (!isControl || !widget->isVisible()) continue;
            const QWidget* frame = outsideOf(*widget);
            if (!frame) continue;
            const QRect place(widget->mapTo(frame, QPoint()), widget->size());
            const QString where = QString("%1 %2,%3 %4x%5 in %6 %7x%8")
                                      .arg(classOf(*widget))
                                      .arg(place.x())
                                      .arg(place.y())
                                      .arg(place.width())
                                      .arg(place.height())
                                      .arg(classOf(*frame))
                                      .arg(frame->width())
                                      .arg(frame->height());
            outOfFrame_[screen + " " + nameOf(*widget).left(24)] = where;
        }
    }

    CardReader& reader = *world.reader(serials::kLibrary);
    Cashier cashier{phone, reader};
    std::map<QString, QString> outOfFrame_;
    std::set<QString> framed_;
    std::optional<CountedHttp> http_;
    ShownScreens shown_;
    std::set<QString> walked_;
    std::map<QString, qint64> figures_;
    // Each step is walked at least so many times, so that each reset is tried.
    int leastWalks_ = 1;
};

// A saved card's number as its row shows it: its first four digits, nine stars and its last four.
QString shownNumberOf(const Card& card) {
    const QString pan = QString::fromStdString(card.pan);
    return pan.left(4) + QString(9, u'*') + pan.right(4);
}

// The day's limit and one payment's, which the amount screens check an amount against before anything is asked of a
// reader or a wallet. A text in their place is no limit at all, which the phone refuses every amount over.
const QStringList kLimits = {"balance", "maxAmount", "systemLimit"};

TEST_P(ServerFlood, EveryScreenBoundsWhatItShows) {
    walkEverything();
}

void ServerFlood::walkEverything() {
    step(
        "login", [&] { logIn(); }, [this] { backToLogin(); });
    walkFrom(0, "home");

    // A text of the server's in place of the day's limit refuses every amount, as it should.
    if (!kind().piece.isEmpty())
        walkAlong("a flooded limit", {}, [&] {
            phone.tap("扫码支付").tap("微信支付").wait(1s).keys("16.05").tap("确定");
            phone.waitFor("交易金额大于今日消费额度，无法交易,请重新输入交易金额!");
        });
    walkAlong("pay by chip", kLimits, cardPayment());
    walkAlong("decline", kLimits, cardPayment(true));
    walkAlong("inquiry", {}, [&] {
        phone.tap("余额查询");
        cashier.reachReader().present(cards::debitStripe).enterPin(cards::debitStripe.pin, "查询结果");
    });
    walkAlong("certification by card", {}, [&] {
        phone.tap("实名认证").tap("添加银行卡").tap("刷卡认证");
        cashier.reachReader().present(cards::debitStripe).enterPin(cards::debitStripe.pin, "请填写银行卡信息");
    });
    walkAlong("quick pay", kLimits, [&] { phone.tap("快捷支付").wait(1s).keys("1").tap("确定"); });
    // The saved card's number and the bank that its type names are given back to the server, which checks them.
    const QStringList savedCard = kLimits + QStringList{"pan", "bankName"};
    const Stage toTheCards = {"the cards", [&] { phone.tap("快捷支付").wait(1s).keys("1").tap("确定"); }};
    walkAlong("a saved card", savedCard, {toTheCards, {"the card", [&] {
                                                           phone.tap(shownNumberOf(cards::creditChip));
                                                           phone.waitForScreen<UnCardConfirmViewController>();
                                                       }}});
    walkAlong("a saved card not yet certified", savedCard,
              {toTheCards, {"the card", [&] {
                                phone.tap(shownNumberOf(cards::creditStripe));
                                phone.waitForScreen<WriteCardInfomationVC>();
                            }}});
    // The order's address, which its code holds: no code holds a flooded one, and the order fails, as it should.
    const QStringList walletOrder = kLimits + QStringList{"url"};
    const std::vector<Stage> walletOrdered = {{"the amount", [&] { phone.tap("扫码支付").tap("微信支付").wait(1s); }},
                                              {"the order", [&] {
                                                   phone.keys("16.05").tap("确定");
                                                   phone.waitForScreen<TwoDimensionalCodeVC>();
                                               }}};
    walkAlong("wallet", walletOrder, walletOrdered);
    std::vector<Stage> walletPaid = walletOrdered;
    // The outcome comes by a push, which the count of requests does not see.
    walletPaid.push_back({"the outcome", [&] { phone.waitForScreen<WeixinPayResultVC>(kPatience); },
                          [&] { server.state<WalletCustomer>().pay(server); }});
    walkAlong("wallet paid", walletOrder, walletPaid);

    // The settlement card of an approved account, which a request changes that the acquirer audits.
    walkAlong("the change of card", {"appAuditStatus"},
              {{"the account", [&] { phone.tap("账户").tap("修改账户信息"); }},
               {"the change", [&] {
                    phone.tap("变更结算卡信息").tap("变更全部商户");
                    phone.waitForScreen<ChangeBankCardViewController>();
                }}});

    // A reader without a keypad, whose PIN the phone asks for; the account is still being audited.
    switchTo(logins::kZezov);
    Cashier zezov{phone, *world.reader(serials::kZezov)};
    walkAlong("the PIN on the phone", kLimits, [&] {
        zezov.enterAmount("20").reachReader().present(cards::debitStripe);
        phone.waitForScreen<BCardConsumePasswordViewController>();
    });
    walkAlong("the card before approval", {}, [&] {
        phone.tap("账户").tap("修改账户信息").tap("修改结算卡信息");
        phone.waitForScreen<ModifyCardInfoViewController>();
    });

    // A login without a settlement card, which an empty card number tells.
    switchTo(logins::kNewcomer);
    walkAlong("the first settlement card", {"pan"}, [&] {
        phone.tap("实名认证").tap("现在绑定");
        phone.waitForScreen<BindBankCardViewController>();
    });

    for (const auto& [name, figure] : figures_) RecordProperty(name.simplified().toStdString(), std::to_string(figure));
    RecordProperty("screens", QStringList(shown_.classes.begin(), shown_.classes.end()).join(' ').toStdString());

    std::set<QString> missed;
    for (const QString& screen : screenClassesOfTheApplication())
        if (!shown_.classes.contains(screen) && !kShowNoServerData.contains(screen) && !kNotReached.contains(screen) &&
            !isForAnotherSize(screen))
            missed.insert(screen);
    EXPECT_THAT(missed, testing::IsEmpty());
}

// Every step walked twice, so that each reset is tried: on a busy machine any step may be walked again, and it must
// begin where its first walk began.
using ServerFloodWalkedTwice = ServerFlood;

TEST_P(ServerFloodWalkedTwice, EveryStepCanBeWalkedAgain) {
    leastWalks_ = 2;
    walkEverything();
}

// Where a field, label or button stands outside what holds it, by the screen and the control's name, and why.
const std::map<QString, const char*> kOutOfFrameByDesign = {};

template <class Screen>
std::unique_ptr<ui::Screen> alone() {
    return std::make_unique<Screen>();
}

// The screens that the walk does not reach, or passes too soon to look at, each opened alone over the home screen.
const std::map<QString, std::unique_ptr<ui::Screen> (*)()> kOpenedAlone = {
    {"ApplyCreditCardViewController", &alone<ApplyCreditCardViewController>},
    {"BCardEnterViewController", &alone<BCardEnterViewController>},
    {"BCardLinkFailViewController", &alone<BCardLinkFailViewController>},
    {"BCardPasswordViewController", &alone<BCardPasswordViewController>},
    {"BalanceViewController", &alone<BalanceViewController>},
    {"BindLanyaViewController", &alone<BindLanyaViewController>},
    {"BindPosViewController", &alone<BindPosViewController>},
    {"BindZEZovViewController", &alone<BindZEZovViewController>},
    {"InvitationCodeViewController", &alone<InvitationCodeViewController>},
    {"MPPayConfirmViewController", &alone<MPPayConfirmViewController>},
    {"MobPhoneRechargeViewController", &alone<MobPhoneRechargeViewController>},
    {"ModifyBankViewController", &alone<ModifyBankViewController>},
    {"MultiDevicesSelectVC", &alone<MultiDevicesSelectVC>},
    {"ProtocalViewController", &alone<ProtocalViewController>},
    {"SettlementPeriodViewController", &alone<SettlementPeriodViewController>},
    {"TestVC", &alone<TestVC>},
    {"TevoStatusViewController", &alone<TevoStatusViewController>},
    {"WithdrawalViewController", &alone<WithdrawalViewController>},
};

using ScreenFrames = ServerFlood;

TEST_P(ScreenFrames, EveryControlStandsWithinWhatHoldsIt) {
    walkEverything();
    const QPointer<ui::Screen> home = phone.screen();
    for (const auto& [screen, make] : kOpenedAlone) {
        if (framed_.contains(screen)) continue;
        phone.open(make());
        settle();
        phone.wait(kLongestSlide);
        findOutOfFrame(screen);
        returnTo(home);
    }
    std::map<QString, QString> found;
    for (const auto& [control, where] : outOfFrame_)
        if (!kOutOfFrameByDesign.contains(control)) found[control] = where;
    EXPECT_THAT(found, testing::IsEmpty());
    std::set<QString> unframed;
    for (const QString& screen : screenClassesOfTheApplication())
        if (!framed_.contains(screen) && !isForAnotherSize(screen)) unframed.insert(screen);
    EXPECT_THAT(unframed, testing::IsEmpty());
}

// The program that walks every step twice walks nothing else.
#ifndef VANTELO_FLOOD_TWICE
#define VANTELO_FLOOD_TWICE 0
#endif
const std::vector<Kind> kWalkedTwice = VANTELO_FLOOD_TWICE ? std::vector{kFloodKinds[0]} : std::vector<Kind>();
constexpr bool kIsOfFrames = VANTELO_FLOOD_MEASURE == Measure::Frames;
const QSize kMeasuresScreen = VANTELO_FLOOD_MEASURE == Measure::Memory ? ui::kScreen320x480 : QSize();
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerFloodWalkedTwice);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerFlood);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScreenFrames);
INSTANTIATE_TEST_SUITE_P(, ServerFloodWalkedTwice,
                         testing::Combine(testing::ValuesIn(kWalkedTwice), testing::Values(VANTELO_FLOOD_MEASURE),
                                          testing::Values(kMeasuresScreen)),
                         [](const testing::TestParamInfo<ServerFlood::ParamType>& info) {
                             return std::get<Kind>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(, ScreenFrames,
                         testing::Combine(testing::Values(Kind{"Plain", {}}), testing::Values(Measure::Frames),
                                          testing::ValuesIn(kIsOfFrames ? kScreens : QList<QSize>())),
                         [](const testing::TestParamInfo<ServerFlood::ParamType>& info) {
                             return sizeName(std::get<QSize>(info.param)).toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(
    , ServerFlood,
    testing::Combine(testing::ValuesIn(VANTELO_FLOOD_TWICE || kIsOfFrames ? std::vector<Kind>() : kinds()),
                     testing::Values(VANTELO_FLOOD_MEASURE), testing::Values(kMeasuresScreen)),
    [](const testing::TestParamInfo<ServerFlood::ParamType>& info) {
        return std::get<Kind>(info.param).name +
               std::string(std::get<Measure>(info.param) == Measure::Memory ? "Memory" : "Stillness");
    });

}  // namespace
}  // namespace vantelo

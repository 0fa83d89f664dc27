/*
 * Runs random payments through the application against the sandbox, strikes many of them with one
 * fault, and prints a violation wherever charge, message and stored data break the rules. run
 * draws a plan or takes the repeat left by the one before; pay carries out its steps, strikes at
 * the chosen moment, reads the outcome, checks it against the ledger, heals the world and walks
 * home. The witness and the start notice set flags while events run, so pay clears them before the
 * first step. The log is emptied only after its search for secrets.
 */
#include "tools/soaking/Soak.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QRegularExpression>
#include <cstdio>
#include <span>

#include "app/login/LoginViewController.h"
#include "app/payment/PaymentNotices.h"
#include "app/payment/TevoFailViewController.h"
#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "app/quickpay/WeixinPayResultVC.h"
#include "app/records/PayDetailVC.h"
#include "app/shell/ViewController.h"
#include "app/shell/mainViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/UserSettings.h"
#include "sandbox/readers/library/LibraryLink.h"

namespace vantelo::soak {
namespace {

using namespace sandbox;

// Plans and loggedIn_ point into this table, and pay compares the pointers to tell whether the
// merchant must change, so a family has to be passed on by reference and not as a copy.
constexpr Family kFamilies[] = {
    {"library", logins::kLibrary, serials::kLibrary},
    {"ZEZOV", logins::kZezov, serials::kZezov},
    {"ZEZOV old firmware", logins::kZezovLegacy, serials::kZezovLegacy},
    {"Aldun", logins::kAldun, serials::kAldun},
};

struct FaultKind {
    Fault fault;
    const char* name;
    // Whether it can strike a payment by card, and one without a reader.
    bool isForCards;
    bool isForOthers;
};

// A fault that a plan carries needs its row here, since kindOf dereferences the search result
// without a test. The two flags decide which faults draw may pick for a way of paying.
constexpr FaultKind kFaults[] = {
    {Fault::None, "none", true, true},
    {Fault::LostFrame, "lost frame", true, false},
    {Fault::LateFrame, "late frame", true, false},
    {Fault::RepeatedFrame, "repeated frame", true, false},
    {Fault::DamagedFrame, "damaged frame", true, false},
    {Fault::Noise, "noise", true, false},
    {Fault::Unplugging, "unplugging", true, false},
    {Fault::LinkLoss, "link loss", true, false},
    {Fault::Background, "backgrounding", true, true},
    {Fault::ExpiredSession, "expired session", true, true},
    {Fault::ChargedThenDropped, "charged, then the line dropped", true, true},
    {Fault::SlowServer, "slow server", true, true},
    {Fault::Declined, "declined", true, true},
    {Fault::Back, "back", true, true},
    {Fault::DoubleTap, "double tap", true, true},
    {Fault::BackDuringUpload, "back during the upload, then the same sale again", true, false},
};

// Indexed by the enum's value, as kWayNames is, so both lists must keep the order of their enums.
constexpr const char* kOutcomeNames[] = {"success", "refusal", "sent to the bills", "called off", "lost"};
constexpr const char* kWayNames[] = {"stripe", "chip", "quick pay", "WeChat"};

// The answers that close an alert without starting anything, in the order a merchant would try them.
constexpr const char* kAlertAnswers[] = {"确定", "稍后再去", "取消", "返  回"};

// The settings whose values are keys, and which no log or file may hold.
constexpr const char* kKeySettings[] = {
    "server/cardKey",     "library/fixedKey",    "library/rootAuthKey",  "library/rootMasterKey",
    "library/rootAppKey", "library/deployKey",   "library/transportKey", "zezov/transportKey",
    "zezov/sessionToken", "aldun/commandMacKey", "aldun/workingKey",     "aldun/audioFrameKey",
};

const FaultKind& kindOf(Fault fault) {
    return *std::ranges::find(kFaults, fault, &FaultKind::fault);
}

bool isCardPayment(Way way) {
    return way == Way::Stripe || way == Way::Chip;
}

// Every file that the application keeps, by its name.
QMap<QString, QString> storedFiles() {
    QMap<QString, QString> all;
    QDirIterator files(privateDataDirectory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (QFile file(files.next()); file.open(QFile::ReadOnly))
            all.insert(QFileInfo(file).fileName(), QString::fromLatin1(file.readAll()));
    return all;
}

// Where the text holds the digits on their own, not inside a longer number, hex or Base64 text: what lies around
// the first place, or nothing.
QString findNumber(const QString& text, const QString& digits) {
    // A match needs a foreign character or the text's edge on both sides. For the digits 1234,
    // "pin=1234;" matches, while "91234" does not, nor does "1234=", which could be the end of
    // Base64 text.
    const QRegularExpressionMatch found =
        QRegularExpression(QString("(?<![0-9A-Za-z+/])%1(?![0-9A-Za-z+/=])").arg(digits)).match(text);
    // The excerpt starts up to 30 characters ahead: four digits found at position 100 give the 64
    // characters from 70 on. Without a match the string is null, which the callers test with
    // isNull.
    return found.hasMatch()
               ? text.mid(std::max<qsizetype>(0, found.capturedStart() - 30), digits.size() + 60).simplified()
               : QString();
}

long residentMebibytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * 4096 / (1024 * 1024);
}

}  // namespace

Witness::Witness() {
    // A filter on the application object sees the events of the objects in its thread, so no
    // screen has to know of the witness. The application must exist before the witness does.
    QCoreApplication::instance()->installEventFilter(this);
}

Witness::~Witness() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Remembers that a result screen came on show, however briefly, which looking at the phone once a
// second could miss. The wallet screen serves both results, so its resultDict must be filled
// before it is shown. Returning false lets the event pass on to its object.
bool Witness::eventFilter(QObject* object, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    const auto* wallet = dynamic_cast<const WeixinPayResultVC*>(object);
    if (dynamic_cast<const PayDetailVC*>(object) || (wallet && wallet->resultDict.isSuccess())) sawSuccess = true;
    if (dynamic_cast<const TevoFailViewController*>(object) || (wallet && !wallet->resultDict.isSuccess()))
        sawRefusal = true;
    return false;
}

Soak::Soak(std::uint64_t seed, bool isVerbose) : chance_(seed), isVerbose_(isVerbose) {
    // The soak charges far more in a day than any merchant may, and far more than any card holds.
    constexpr std::int64_t kPlenty = 99'999'999'99;
    for (Account& account : world_.server.accounts) account.dayLimitFen = kPlenty;
    for (const Card* card : cards::all()) world_.server.paidIn[QString::fromStdString(card->pan)] = kPlenty;
    NotificationCenter::observe(watching_, notices::kTransactionStart, [this] { hasStarted_ = true; });
}

void Soak::run(int payments) {
    long residentAfterWarmUp = 0;
    bool isFaultFree = false;
    while (payments_ < payments) {
        const Plan plan = again_ ? *std::exchange(again_, std::nullopt) : draw(isFaultFree);
        ++payments_;
        ++faults_[plan.fault];
        if (isVerbose_) std::printf("%d: %s\n", payments_, qPrintable(describe(plan)));
        if (!pay(plan)) {
            std::printf("The phone could not be brought back to the home screen: the run ends here.\n");
            return;
        }
        // A struck payment makes the next drawn one fault-free, which shows whether the
        // application has recovered. After a payment without a fault, draw is free to strike
        // again.
        isFaultFree = plan.fault != Fault::None;
        if (payments_ == 100) residentAfterWarmUp = residentMebibytes();
        if (payments_ % 100 == 0 || payments_ == payments)
            std::printf("%d payments, %d violations so far, %ld MiB resident%s\n", payments_, violations_,
                        residentMebibytes(),
                        residentAfterWarmUp ? qPrintable(QString(" (%1 after 100)").arg(residentAfterWarmUp)) : "");
        std::fflush(stdout);
    }
}

Plan Soak::draw(bool isFaultFree) {
    // The choices here and in leaveTheUpload come from one generator, so the order of the draws is
    // part of what a seed stands for: an added draw shifts those after it.
    const auto below = [this](int bound) { return int(std::uniform_int_distribution<int>(0, bound - 1)(chance_)); };
    // Most payments are by card; quick pay and QR codes ride along.
    constexpr Way kWays[] = {Way::Stripe, Way::Stripe, Way::Chip, Way::Chip, Way::Chip, Way::Quick, Way::WeChat};
    Plan plan{.family = &kFamilies[below(std::size(kFamilies))],
              .way = kWays[below(std::size(kWays))],
              .fen = 0,
              .fault = Fault::None,
              .moment = 0};
    // Small, everyday and large amounts alike, all below the limit above which a card needs the real-name check.
    constexpr std::int64_t kLeast = 10, kTops[] = {100, 100'00, 49'999'99};
    // The top itself is excluded: the three ranges are 10 to 99, 10 to 9999 and 10 to 4999998 fen,
    // the last ending at 49,999.98 yuan.
    plan.fen = std::uniform_int_distribution<std::int64_t>(kLeast, kTops[below(3)] - 1)(chance_);
    if (!isFaultFree && below(3) != 0) {
        std::vector<Fault> candidates;
        for (const FaultKind& kind : kFaults)
            if (kind.fault != Fault::None && (isCardPayment(plan.way) ? kind.isForCards : kind.isForOthers))
                candidates.push_back(kind.fault);
        plan.fault = candidates[below(int(candidates.size()))];
        // Past the last step, while the result is awaited.
        const int moments = int(steps(plan).size()) + 1;
        // With five steps there are six moments: 0 to 4 come before the step of that number, and 5
        // comes after the last. Leaving the upload needs the payment under way, so it takes the
        // last moment.
        plan.moment = plan.fault == Fault::BackDuringUpload ? moments - 1 : below(moments);
    }
    return plan;
}

bool Soak::pay(const Plan& plan) {
    try {
        if (loggedIn_ != plan.family) logIn(*plan.family);
    } catch (const Phone::Stuck& stuck) {
        violate(plan, QString("the merchant cannot log in: ") + stuck.what());
        return false;
    }
    // Taken anew for each payment, as the ledger is trimmed at the end of the one before. check
    // counts the charges from here, so nothing may trim it in between.
    const std::size_t chargesBefore = world_.server.ledger().size();
    hasAskedForTheBills_ = hasStarted_ = false;
    witness_.sawSuccess = witness_.sawRefusal = false;
    bool wasAbandoned = false;
    // Both ZEZOV readers use the jack: the one at hand is plugged in.
    if (isCardPayment(plan.way)) reader(plan).setPresent(true);
    const std::vector<Step> all = steps(plan);
    try {
        // Back at moment 2 lets steps 0 and 1 run, then leaves and skips the rest. The flag is set
        // before the strike, so it holds even if the strike throws.
        for (int step = 0; step < int(all.size()) && !wasAbandoned; ++step) {
            if (step == plan.moment) {
                wasAbandoned = plan.fault == Fault::Back || plan.fault == Fault::BackDuringUpload;
                strike(plan);
            }
            if (!wasAbandoned) all[step]();
        }
        if (plan.moment == int(all.size())) strike(plan);
    } catch (const Phone::Stuck& stuck) {
        // A fault may leave the merchant with nowhere to go; what they are told in the end still counts.
        if (plan.fault == Fault::None) violate(plan, QString("stuck: ") + stuck.what());
    }
    // After leaving the upload the merchant is about to pay again, so what counts is what they are
    // told at once; the other payments wait for their result.
    const Outcome outcome = plan.fault == Fault::BackDuringUpload ? glance() : awaitOutcome(plan, wasAbandoned);
    ++outcomes_[outcome];
    check(plan, outcome, chargesBefore);
    heal(plan);
    const bool isHome = returnHome(*plan.family);
    if (!isHome) violate(plan, "the merchant cannot get back to the home screen");
    checkSecrets(plan);
    if (plan.fault == Fault::BackDuringUpload) again_ = Plan{plan.family, plan.way, plan.fen, Fault::None, 0};

    // The sandbox keeps what the checks need, no more: its records would otherwise grow with the run.
    world_.server.ledger().forgetOldest(50);
    world_.server.smsOutbox.clear();
    for (const auto& each : world_.readers())
        if (auto* library = dynamic_cast<LibraryLink*>(each.get())) library->forgetRequests();
    return isHome;
}

void Soak::strike(const Plan& plan) {
    Faults& readerFaults = reader(plan).faults;
    AppServer& server = world_.server;
    // Names the request to be struck before it hands out the server's faults: for quick pay that
    // is ValidateCode.action. The search result is dereferenced untested, so a way of paying needs
    // its row in the table.
    const auto onTheServer = [&] {
        constexpr std::pair<Way, const char*> kActions[] = {{Way::Stripe, "DoTrans.action"},
                                                            {Way::Chip, "DoTrans.action"},
                                                            {Way::Quick, "ValidateCode.action"},
                                                            {Way::WeChat, "WeChatOrder.action"}};
        server.faultyAction = std::ranges::find(kActions, plan.way, &std::pair<Way, const char*>::first)->second;
        return &server.faults;
    };
    switch (plan.fault) {
        case Fault::None:
        case Fault::DoubleTap:
            break;
        case Fault::BackDuringUpload:
            leaveTheUpload();
            break;
        // Before a step the merchant leaves instead of taking it; after the last, while the result is awaited.
        case Fault::Back:
            phone().back();
            break;
        case Fault::LostFrame:
            readerFaults.lose = 1;
            break;
        case Fault::LateFrame:
            readerFaults.delay = 3s;
            break;
        case Fault::RepeatedFrame:
            readerFaults.repeat = 1;
            break;
        case Fault::DamagedFrame:
            readerFaults.damage = 1;
            break;
        case Fault::Noise:
            world_.jack.noise = 4000;
            break;
        case Fault::Unplugging:
            reader(plan).setPresent(false);
            break;
        case Fault::LinkLoss:
            readerFaults.disconnect = 1;
            break;
        case Fault::Background:
            world_.appState.setInBackground(true);
            phone().wait(3s);
            world_.appState.setInBackground(false);
            break;
        case Fault::ExpiredSession:
            server.expireSessions();
            break;
        case Fault::ChargedThenDropped:
            onTheServer()->disconnect = 1;
            break;
        case Fault::SlowServer:
            // 125 seconds lie past the two-minute time-out and within the 200 that awaitOutcome
            // waits, so an answer that comes late can still be seen.
            onTheServer()->delay = 125s;
            break;
        case Fault::Declined:
            onTheServer()->refuse = 1;
            break;
    }
}

// Clears what the strike set, whether or not the payment met it, so that neither the way home nor
// the next payment is struck by a leftover. An unplugged reader comes back only through
// setPresent. Expired sessions are not restored here; returnHome logs in again when it meets the
// login screen.
void Soak::heal(const Plan& plan) {
    for (const auto& reader : world_.readers()) reader->faults = {};
    world_.server.faults = {};
    world_.server.faultyAction.clear();
    world_.jack.noise = 0;
    world_.appState.setInBackground(false);
    if (isCardPayment(plan.way)) reader(plan).setPresent(true);
}

Outcome Soak::awaitOutcome(const Plan& plan, bool wasAbandoned) {
    const QString askTheBills = ViewController::unknownOutcome().message;
    // Late answers still count: a time-out takes two minutes, and a slow server may answer after it.
    constexpr int kSecondsToWait = 200;
    for (int second = 0; second < kSecondsToWait; ++second) {
        if (phone().sees(askTheBills)) hasAskedForTheBills_ = true;
        if (witness_.sawSuccess || witness_.sawRefusal || phone().screen<LoginViewController>()) break;
        phone().wait(1s);
    }
    // A QR code tells the merchant to look in the bills when no result comes.
    if (plan.way == Way::WeChat && !wasAbandoned && phone().screen<TwoDimensionalCodeVC>()) hasAskedForTheBills_ = true;
    // Success outranks a refusal, and a result screen outranks the hint at the bills; with none of
    // them the payment counts as called off.
    if (witness_.sawSuccess) return Outcome::Success;
    if (witness_.sawRefusal) return Outcome::Refusal;
    return hasAskedForTheBills_ ? Outcome::SentToTheBills : Outcome::CalledOff;
}

void Soak::leaveTheUpload() {
    const auto seconds = [this](int least, int most) {
        return std::chrono::seconds(std::uniform_int_distribution<int>(least, most)(chance_));
    };
    const std::chrono::seconds late = seconds(2, 20);
    world_.server.faultyAction = "DoTrans.action";
    world_.server.faults.delay = late;
    phone().waitUntil([this] { return hasStarted_; }, "the upload");
    // The wait is drawn at least one second shorter than the server's delay of 2 to 20 seconds:
    // with a delay of 7 it lasts 0 to 6. The merchant thus leaves while the answer is still
    // outstanding.
    phone().wait(seconds(0, int(late.count()) - 1)).back();
}

Outcome Soak::glance() {
    const QString askTheBills = ViewController::unknownOutcome().message;
    for (int look = 0; look < 10 && !hasAskedForTheBills_; ++look) {
        hasAskedForTheBills_ = phone().sees(askTheBills);
        phone().wait(100ms);
    }
    return hasAskedForTheBills_ ? Outcome::SentToTheBills : Outcome::CalledOff;
}

bool Soak::returnHome(const Family& family) {
    // An answer that leaves the same cover on show (a code box's "确定" without a code) is no way out, so the
    // merchant tries the next one.
    QStringList answeredCover;
    std::size_t nextAnswer = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        phone().wait(500ms);
        ui::Screen* shown = phone().screen();
        if (phone().screen<LoginViewController>()) {
            loggedIn_ = nullptr;
            logIn(family);
            continue;
        }
        // A disabled screen is one covered by an alert, which must go before the buttons beneath
        // it can be used, so this comes before the test for home.
        if (shown && !shown->isEnabled()) {
            const QStringList cover = phone().texts();
            // On a new cover the search starts over. If "确定" leaves the same cover, nextAnswer is
            // 1; finding "取消" at offset 1 of the remaining three then moves it to 3.
            if (cover != answeredCover) nextAnswer = 0;
            const auto answers = std::span(kAlertAnswers).subspan(nextAnswer);
            const auto answer =
                std::ranges::find_if(answers, [this](const char* text) { return phone().canTap(text); });
            if (answer == answers.end()) {
                answeredCover.clear();
                phone().wait(5s);
                continue;
            }
            phone().tap(*answer);
            answeredCover = cover;
            nextAnswer += std::size_t(answer - answers.begin()) + 1;
            continue;
        }
        if (phone().screen<mainViewController>()) return true;
        if (phone().canTap("返回"))
            phone().back();
        else if (phone().canTap("返  回"))
            phone().tap("返  回");
        else
            phone().wait(5s);
    }
    return false;
}

// Expects the home screen if loggedIn_ is set and the login screen if it is null, as returnHome
// leaves them. loggedIn_ changes only once the new merchant's home screen shows "￥", so it names a
// merchant who really got in.
void Soak::logIn(const Family& family) {
    if (loggedIn_) {
        try {
            phone().tap("账户").tap("退出登录").tap("确定");
        } catch (const Phone::Stuck&) {
            // After a refused first wallet order the home screen names a merchant that its list lacks, and its
            // account button does nothing; the next request of an ended session leads to the login as well.
            world_.server.expireSessions();
            phone().tap("账单");
        }
    }
    phone().waitForScreen<LoginViewController>();
    phone().type("手机号", family.login).type("密码", world_.server.account(family.login)->password).tap("登录");
    phone().waitForScreen<mainViewController>();
    phone().waitFor("￥");
    loggedIn_ = &family;
}

void Soak::check(const Plan& plan, Outcome outcome, std::size_t chargesBefore) {
    const Ledger& ledger = world_.server.ledger();
    const std::size_t charges = ledger.size() - chargesBefore;
    if (charges > 1) violate(plan, QString("charged %1 times").arg(charges));
    if (charges >= 1 && ledger.back().amountFen != plan.fen)
        violate(plan, "charged " + yuanText(ledger.back().amountFen));
    if (outcome == Outcome::Success && charges == 0) violate(plan, "success shown without a charge");
    if (outcome == Outcome::Refusal && charges > 0) violate(plan, "a refusal shown for a charge");
    // A merchant who left the upload and was not sent to the bills would pay twice, which gets its
    // own message. In the other cases a charge may go with success or with the bills, and the
    // bills may be named without a charge.
    if (charges > 0 && plan.fault == Fault::BackDuringUpload && outcome == Outcome::CalledOff)
        violate(plan, "charged, and the merchant was not told before paying again");
    else if (charges > 0 && outcome != Outcome::Success && outcome != Outcome::SentToTheBills)
        violate(plan, QString("charged, yet the merchant was told: ") + kOutcomeNames[int(outcome)]);
    if (plan.fault == Fault::None && outcome != Outcome::Success)
        violate(plan, QString("a payment without a fault ended in: ") + kOutcomeNames[int(outcome)]);
}

void Soak::checkSecrets(const Plan& plan) {
    const QMap<QString, QString> stored = storedFiles();
    const auto expose = [&](const std::string& secret, const char* what) {
        if (secret.empty()) return;
        if (log_.reveals(secret)) violate(plan, QString("the log holds a ") + what);
        for (const auto& [name, text] : stored.asKeyValueRange())
            if (text.contains(QString::fromStdString(secret), Qt::CaseInsensitive))
                violate(plan, QString("the file %1 holds a %2").arg(name, what));
    };
    // PINs, CVVs and passwords are short: they count only where they stand alone.
    const auto exposeNumber = [&](const QString& digits, const char* what) {
        if (digits.isEmpty()) return;
        if (const QString around = findNumber(log_.text(), digits); !around.isNull())
            violate(plan, QString("the log holds a %1: %2").arg(what, around));
        for (const auto& [name, text] : stored.asKeyValueRange())
            if (const QString around = findNumber(text, digits); !around.isNull())
                violate(plan, QString("the file %1 holds a %2: %3").arg(name, what, around));
    };
    for (const Card* card : cards::all()) {
        expose(card->pan, "card number");
        // Leaves out the card number and the separator after it, 17 characters for a 16-digit
        // number, so that the rest of the track is found even where the number itself is masked.
        expose(card->track2().substr(card->pan.size() + 1), "track");
        exposeNumber(QString::fromStdString(card->pin), "PIN");
        exposeNumber(QString::fromStdString(card->cvv), "CVV");
    }
    for (const Account& account : world_.server.accounts) exposeNumber(account.password, "password");
    for (const char* setting : kKeySettings) expose(Configuration::text(setting).toStdString(), "key");
    // Kept for violate, which prints it beside the current log. Clearing last means that a leak is
    // reported in the payment that logged it and not again in the next.
    logBefore_ = log_.text();
    log_.clear();
}

void Soak::violate(const Plan& plan, const QString& what) {
    ++violations_;
    std::printf("VIOLATION in payment %d (%s): %s\n", payments_, qPrintable(describe(plan)), qPrintable(what));
    if (!isVerbose_) return;
    std::printf("  On show: %s\n", qPrintable(phone().texts().join(" | ")));
    std::printf("  The log of the payment before:\n%s\n  The log of this payment:\n%s\n", qPrintable(logBefore_),
                qPrintable(log_.text()));
}

// A moment equal to the number of steps means after the last one; without a fault the step is 0
// and says nothing.
QString Soak::describe(const Plan& plan) const {
    return QString("%1 %2 of %3 yuan, %4 before step %5")
        .arg(plan.family->name, kWayNames[int(plan.way)], yuanText(plan.fen), kindOf(plan.fault).name)
        .arg(plan.moment);
}

CardReader& Soak::reader(const Plan& plan) const {
    return *world_.reader(plan.family->serial);
}

QString Soak::tally() const {
    QString text = "Faults:";
    // run counts a fault when it is planned, so one whose payment stopped before its moment is
    // counted too; kinds that never came up have no entry.
    for (const auto& [fault, count] : faults_) text += QString(" %1 %2;").arg(kindOf(fault).name).arg(count);
    text += "\nOutcomes:";
    for (const auto& [outcome, count] : outcomes_)
        text += QString(" %1 %2;").arg(kOutcomeNames[int(outcome)]).arg(count);
    return text;
}

}  // namespace vantelo::soak

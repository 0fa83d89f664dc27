#pragma once

#include <map>
#include <random>

#include "app/shell/AppDelegate.h"
#include "sandbox/phone/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Phone.h"

namespace vantelo::soak {

enum class Way { Stripe, Chip, Quick, WeChat };

// What can go wrong at any moment of a payment.
enum class Fault {
    None,
    LostFrame,
    LateFrame,
    RepeatedFrame,
    DamagedFrame,
    Noise,
    Unplugging,
    LinkLoss,
    Background,
    ExpiredSession,
    ChargedThenDropped,
    SlowServer,
    Declined,
    Back,
    DoubleTap,
    // The merchant leaves a card payment while it is uploaded, then at once takes the same sale again.
    BackDuringUpload,
};

// What the merchant is told in the end.
enum class Outcome { Success, Refusal, SentToTheBills, CalledOff, Lost };

// A reader family and the demo merchant who holds one of it.
struct Family {
    const char* name;
    const char* login;
    const char* serial;
};

struct Plan {
    const Family* family;
    Way way;
    std::int64_t fen;
    Fault fault;
    // The step before which the fault strikes; past the last, it strikes while the outcome is awaited.
    int moment;
};

// Sees each result screen as it opens, however soon another follows it.
class Witness : public QObject {
public:
    Witness();
    ~Witness() override;

    bool sawSuccess = false;
    bool sawRefusal = false;

private:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// One phone, its application and the sandbox, driven through payment after payment. Everything runs under the
// virtual clock and draws its chance from one seed, so a seed replays its run.
class Soak {
public:
    Soak(std::uint64_t seed, bool isVerbose);

    // Each payment with a fault is followed by one without, which must succeed.
    void run(int payments);
    int payments() const { return payments_; }
    int violations() const { return violations_; }
    // How often each fault and each outcome occurred.
    QString tally() const;

private:
    using Step = std::function<void()>;

    Plan draw(bool isFaultFree);
    // Runs the plan, checks it, and ends on the home screen. False if the phone could not be brought back.
    bool pay(const Plan& plan);
    std::vector<Step> steps(const Plan& plan);
    // Sets the fault's switches, or acts it out.
    void strike(const Plan& plan);
    // The switches off again, the reader in reach and the application in front.
    void heal(const Plan& plan);
    Outcome awaitOutcome(const Plan& plan, bool wasAbandoned);
    // What the merchant sees in the moment before paying again.
    Outcome glance();
    // Leaves while the request is on its way, its answer late.
    void leaveTheUpload();
    // Through alerts, back buttons and, after an ended session, the login.
    bool returnHome(const Family& family);
    void logIn(const Family& family);
    void check(const Plan& plan, Outcome outcome, std::size_t chargesBefore);
    void checkSecrets(const Plan& plan);
    void violate(const Plan& plan, const QString& what);
    QString describe(const Plan& plan) const;
    sandbox::CardReader& reader(const Plan& plan) const;
    Phone& phone() { return phone_; }

    std::mt19937_64 chance_;
    bool isVerbose_;
    LogCapture log_;
    // What the payment before wrote, for a violation whose cause lies there.
    QString logBefore_;
    sandbox::World world_;
    AppDelegate application_;
    Phone phone_{application_.window()};
    Witness witness_;
    const Family* loggedIn_ = nullptr;
    // Seen while the payment ran: the unknown-outcome alert comes and goes before the end.
    bool hasAskedForTheBills_ = false;
    // The same sale once more, right after one left during its upload.
    std::optional<Plan> again_;
    // Since the transaction's start was last announced.
    bool hasStarted_ = false;
    Owner watching_;
    int payments_ = 0;
    int violations_ = 0;
    std::map<Fault, int> faults_;
    std::map<Outcome, int> outcomes_;
};

}  // namespace vantelo::soak

/*
 * Builds the column of controls from titled sections and keeps it in step with the simulated
 * world. A widget that shows changing state registers an update through watch(), and refresh()
 * lets followPhone() pick the current reader and then runs the updates. A refresh comes from the
 * server's change notice, from a tap on a toggle or reader key, and, once somebody has logged in,
 * from a timer four times a second. The updates and keys hold references into the world, which
 * must therefore outlive the panel.
 */
#include "sandbox/panel/Panel.h"

#include "platform/core/QtBytes.h"
#include "sandbox/server/CertifiedCards.h"

namespace vantelo::sandbox {

using namespace ui;

namespace {

constexpr int kPanelWidth = 430;
constexpr int kKeyGap = 6;

// The first state that holds wins, so a reader waiting for both a PIN and a card asks for the PIN.
QString statusOf(const CardReader& reader) {
    if (!reader.isPresent()) return "已关机或已拔出";
    if (reader.isWaitingForPin()) return "请输入密码";
    return reader.isWaitingForCard() ? "请刷卡或插卡" : "待机";
}

// With what a withdrawal of the latest charge asks for.
QString ledgerText(AppServer& server) {
    if (server.ledger().empty()) return "账本：暂无交易";
    const Charge& latest = server.ledger().back();
    const QString card = server.account(latest.username)->settlementCard.pan.right(6);
    // The count is filled in by itself; the three texts then go in together in one pass, so a
    // percent sign inside one is not taken for a place marker.
    return QString("账本：%1 笔，最近 ￥%2  参考号 %3  结算卡 %4")
        .arg(server.ledger().size())
        .arg(yuanText(latest.amountFen), latest.externalId, card.isEmpty() ? "未绑定" : card);
}

}  // namespace

Panel::Panel(World& world) : world_(world) {
    // Must come before the sections are made: makeReader() and makeFaults() leave out their reader
    // controls while reader_ is null.
    if (!world.readers().empty()) chooseReader(world.readers().front().get());
    setFixedWidth(kPanelWidth);
    // As tall as all it holds, so that no switch is out of sight beside a short phone.
    fillWith(*this, column({makeLogins(), makeReader(), makeAcquirer(), makeFaults(), stretch()}, kKeyGap)
                        ->padded(kGap, kGap)
                        ->filled(kBackground, kRadius));

    NotificationCenter::observe(*this, AppServer::kDidChange, [this] { refresh(); });
    NotificationCenter::observe(*this, AppServer::kDidLogIn, [this](const Account& account) {
        // The notice carries a const account, so the one that the auditor's keys may change is
        // looked up by username.
        account_ = world_.server.account(account.username);
        // Each reader found for the account's merchants is switched on, and the last one found
        // ends up as reader_.
        for (const Merchant& merchant : account.merchants)
            if (CardReader* reader = world_.reader(merchant.posSn)) chooseReader(reader);
        // Readers announce nothing, so they are looked at; but not before there is anything to see.
        poll_ = RunLoop::main().every(*this, 250ms, [this] { refresh(); });
    });
}

QWidget* Panel::makeLogins() {
    Items lines;
    for (const Account& account : world_.server.accounts) {
        Label* credentials = label({}, 12);
        // The update refers to the account itself, so a changed password shows up. The elements of
        // accounts must therefore stay where they are in memory.
        watch([credentials, &account] { credentials->setText(account.username + "  /  " + account.password); });
        lines.push_back(row({credentials, stretch(), label(account.description, 12, kSecondary)}));
    }
    return section("演示账号 · Demo logins", {column(lines, 0)});
}

QWidget* Panel::makeReader() {
    if (!reader_) return new QWidget;
    // The merchants' own readers in the first line, and below them those that nobody holds yet, by serial.
    Box* held = row({}, kKeyGap);
    Box* boxed = row({caption("新机具")}, kKeyGap);
    for (const auto& reader : world_.readers()) {
        // The title is the holder's description up to 蓝牙 and then up to 音频, so 甲店蓝牙刷卡器 becomes 甲店.
        // Where a separator is absent, section() keeps the whole text.
        if (const Account* holder = world_.server.holder(reader->serial()))
            held->add(grow(readerKey(holder->description.section("蓝牙", 0, 0).section(" 音频", 0, 0), *reader)));
        else
            boxed->add(grow(readerKey(reader->serial(), *reader)));
    }

    Label* display = label({}, kCaption, kWhite);
    // Reads reader_ anew on each run, so the display moves along when another reader is chosen.
    watch([=, this] { display->setText(reader_->serial() + "    " + statusOf(*reader_)); });

    Items lines{held, boxed, row({display})->filled(kBar, 6)->padded(kGap, 6)};
    for (const Card* card : cards::all()) {
        const QString pin = card->pin.empty() ? "无密码" : "密码 " + toQString(card->pin);
        Box* line = row(
            {label(toQString(card->label), kCaption), grow(label(toQString(card->pan) + "  " + pin, 11, kSecondary))},
            kKeyGap);
        if (card->hasChip()) line->add(key("插卡", [=, this] { reader_->insert(*card); }));
        lines.push_back(line->add(key("刷卡", [=, this] { reader_->swipe(*card); })));
    }
    const Card& credit = cards::creditChip;
    lines.push_back(label(QString("持卡人 %1  身份证 %2  预留手机 %3")
                              .arg(cardholder::kName, cardholder::kIdentityNo, cardholder::kMobile),
                          11, kSecondary));
    // The two halves of the expiry are swapped for display: 2912 is shown as 1229.
    lines.push_back(
        label(QString("信用卡有效期 %1  CVV %2")
                  .arg(toQString(credit.expiry.substr(2) + credit.expiry.substr(0, 2)), toQString(credit.cvv)),
              11, kSecondary));

    TextField* pin = (new TextField("刷卡器键盘：密码"))->digitsOnly()->limitedTo(6)->secure();
    pin->setFixedHeight(26);
    pin->setFont(ui::font(kCaption));
    // Has to be set before the 确认 key is made below, since key() takes its handler by value. The
    // reader is looked up on confirming, not when the field is built.
    pin->onReturn = [=, this] {
        reader_->enterPin(pin->text().value_or(QString()).toStdString());
        pin->clear();
    };
    lines.push_back(row({grow(row({pin})->filled(kBackground, 6)->padded(6, 0)), key("确认", pin->onReturn),
                         key("取消", [this] { reader_->pressCancel(); })},
                        kKeyGap));
    return section("刷卡器 · Reader and cards", lines);
}

QWidget* Panel::makeAcquirer() {
    Label* ledger = label({}, 12, kSecondary);
    Label* inbox = caption()->wrapped();
    // Room for a long message from the start, so that none makes the desk grow.
    inbox->setFixedHeight(2 * inbox->fontMetrics().lineSpacing());
    inbox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    watch([=, this] {
        ledger->setText(ledgerText(world_.server));
        const std::vector<Sms>& sent = world_.server.smsOutbox;
        inbox->setText(sent.empty() ? "短信：暂无" : "短信 " + sent.back().to + "：" + sent.back().text);
    });
    return section("收单机构 · Acquirer and SMS", {ledger, inbox, makeWalletCustomer(), makeAuditor()});
}

QWidget* Panel::makeFaults() {
    Items lines{faultKeys("服务器", [this]() -> Faults& { return world_.server.faults; })};
    // Passed as a function and not as a reference, so that the switches act on whichever reader is
    // current at the time of the tap.
    if (reader_) lines.push_back(faultKeys("刷卡器", [this]() -> Faults& { return reader_->faults; }));
    lines.push_back(row({key("会话过期", [this] { world_.server.expireSessions(); }),
                         toggle(
                             "禁止定位", [this] { return world_.location.isDenied; },
                             [this](bool isOn) { world_.location.isDenied = isOn; }),
                         toggle(
                             "退到后台", [this] { return world_.appState.isInBackground(); },
                             [this](bool isOn) { world_.appState.setInBackground(isOn); }),
                         stretch()},
                        kKeyGap));
    return section("故障 · Faults", lines);
}

QWidget* Panel::faultKeys(const QString& title, std::function<Faults&()> faults) {
    // These faults are counters. Switching one on writes 1 and switching it off writes 0, and the
    // key looks on while the count is above 0, so it goes out at the next refresh after the count
    // is used up.
    constexpr std::pair<const char*, int Faults::*> kOnce[] = {{"丢失", &Faults::lose},
                                                               {"损坏", &Faults::damage},
                                                               {"重复", &Faults::repeat},
                                                               {"断线", &Faults::disconnect},
                                                               {"拒绝", &Faults::refuse}};
    Box* line = row({caption(title)}, 2);
    line->add(toggle(
        "沉默", [=] { return faults().silent; }, [=](bool isOn) { faults().silent = isOn; }));
    line->add(toggle(
        "延迟", [=] { return faults().delay > 0s; }, [=](bool isOn) { faults().delay = isOn ? 5s : 0s; }));
    // The closures copy the pair, because the array ends with this call.
    for (const auto& fault : kOnce)
        line->add(toggle(
            fault.first, [=] { return faults().*fault.second > 0; },
            [=](bool isOn) { faults().*fault.second = isOn; }));
    return line;
}

QWidget* Panel::section(const QString& title, const Items& items) {
    Box* box = column({label(title, kCaption)->bold()}, 4)->filled(kWhite, kRadius)->padded(kGap, 5);
    for (const Item& item : items) box->add(item);
    return box;
}

Button* Panel::key(const QString& title, Work onTap) {
    return outlinedButton(title, std::move(onTap))->colored(kBar)->sized(11, 24);
}

Button* Panel::toggle(const QString& title, std::function<bool()> isOn, std::function<void(bool)> set) {
    // The state is asked for at the tap and not remembered here, so the key cannot drift from a
    // state that something else has changed.
    Button* button = key(title, [=, this] {
        set(!isOn());
        refresh();
    });
    watch([=] { button->setStyle(isOn() ? Button::Style::Filled : Button::Style::Outlined); });
    return button;
}

// Each key switches its reader on or off. Filled while the card keys act on it, tinted while it is merely on.
Button* Panel::readerKey(const QString& title, CardReader& reader) {
    Button* button = key(title, [=, this, &reader] {
        // A tap on a present reader switches it off even if it is only tinted; pointing the card
        // keys at it that way takes a second tap. Switching it off leaves reader_ as it was.
        reader.isPresent() ? reader.setPresent(false) : chooseReader(&reader);
        refresh();
    });
    watch([=, this, &reader] {
        button->setStyle(reader.isPresent() ? Button::Style::Filled : Button::Style::Outlined);
        button->colored(reader_ == &reader || !reader.isPresent() ? kBar : kSecondary);
    });
    return button;
}

// Bluetooth readers stay on beside it; in the jack it takes the place of any other.
void Panel::chooseReader(CardReader* reader) {
    reader_ = reader;
    if (!reader->isPresent()) reader->setPresent(true);
}

// The card keys follow the reader that the phone has just connected, or has just asked for a card.
void Panel::followPhone() {
    for (const auto& reader : world_.readers()) {
        const Use now{reader->isInUse(), reader->isWaitingForCard()};
        Use& before = uses_[reader.get()];
        // Only a change from false to true moves the choice, so a reader picked by hand stays
        // picked while another remains connected. A reader seen for the first time starts from
        // false in both. If two change in one pass, the later in readers() wins.
        if ((now.isConnected && !before.isConnected) || (now.isWaitingForCard && !before.isWaitingForCard))
            reader_ = reader.get();
        // Stored on each pass, so that a lost connection is noted too and the next one counts as
        // new.
        before = now;
    }
}

void Panel::watch(Work update) {
    // Run at once, so the widget is right before the first refresh. Updates are kept as long as
    // the panel, and so must be the widgets they point to.
    update();
    watchers_.push_back(std::move(update));
}

void Panel::refresh() {
    // Goes before the updates, so that they already show the reader it picks. An update must not
    // call refresh(), which would recurse, or watch(), which would change the list being walked.
    if (reader_) followPhone();
    for (const Work& update : watchers_) update();
}

}  // namespace vantelo::sandbox

/*
 * Works a widget tree as a user would: it finds controls by the words they show, sends mouse, key
 * and input-method events, and reads back the texts on show. Lookups go through awaitControl,
 * which polls with waitUntil and throws Stuck when patience runs out. Gestures end in settle, a
 * wait of no length that also brings the layouts up to date, so the next call sees their effect.
 * Deadlines are measured on Clock.
 */
#include "tests/support/Phone.h"

#include <cxxabi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

#include "platform/ui/ImageView.h"

namespace vantelo {
namespace {

// The pause between two checks in waitUntil.
constexpr Duration kGlance = 20ms;
// Shorter than the briefest flash of a text.
constexpr Duration kLook = 100ms;

// Nobody sees where an outside text is isolated in a sentence.
QString asRead(QString text) {
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

QString textOf(const QWidget& widget) {
    // Nor where a line may break.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return asRead(label->text()).remove(QChar(0x200B));
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return asRead(button->text());
    if (const auto* page = qobject_cast<const QTextEdit*>(&widget)) return page->toPlainText();
    // An empty field shows its placeholder; a filled one what it displays, which for a password is
    // the mask and not the characters.
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->text().isEmpty() ? field->placeholderText() : field->displayText();
    return {};
}

bool isNamed(const QWidget& widget, const QString& name) {
    // A field goes by its placeholder even once filled, so that type and paste can find it again.
    const auto* field = qobject_cast<const QLineEdit*>(&widget);
    return widget.accessibleName() == name || (field ? field->placeholderText() : textOf(widget)) == asRead(name);
}

// Climbs the parents, so a label laid inside a button counts as part of it.
bool isInButton(const QWidget* widget) {
    return widget && (qobject_cast<const QAbstractButton*>(widget) || isInButton(widget->parentWidget()));
}

void scrollIntoSight(QWidget& widget) {
    // Goes on past the nearest scroll area, since that one may itself be scrolled out of sight in
    // another.
    for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent)) area->ensureWidgetVisible(&widget, 0, 0);
}

// Parents come before their children, and a hidden child leaves out everything beneath it.
void collect(QWidget& widget, std::vector<QWidget*>& all) {
    all.push_back(&widget);
    for (QObject* child : widget.children())
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isVisible())
            collect(*static_cast<QWidget*>(child), all);
}

// Layouts ask their parents in turn, one level of nesting for each round.
void layOut() {
    for (int depth = 0; depth < 8; ++depth) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

Phone::Phone(ui::Window& window) : Phone(static_cast<QWidget&>(window)) {
    // Set only after the delegated constructor has shown and settled the window, so window_ is not
    // yet available during that first settling.
    window_ = &window;
}

Phone::Phone(QWidget& surface) : surface_(surface) {
    surface.window()->show();
    surface.window()->activateWindow();
    QCoreApplication::processEvents();
    settle();
}

Phone& Phone::tap(const QString& name) {
    return tap(awaitControl(name));
}

Phone& Phone::tap(QWidget& widget) {
    // Must come first: drag works out the widget's place in the window, which scrolling changes.
    scrollIntoSight(widget);
    // A path of one point is a press and a release with no move between.
    return drag(widget, {widget.rect().center()});
}

Phone& Phone::keys(const QString& characters) {
    // Each character names a button of its own: "12" taps 1, then 2.
    for (const QChar character : characters) tap(QString(character));
    return *this;
}

Phone& Phone::type(const QString& field, const QString& text) {
    tap(awaitControl(field, true));
    // Selects and deletes what the field held, then commits one character at a time, so that
    // whatever reacts to an edit runs for each.
    QTest::keyClick(surface_.window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    for (const QChar character : text) enter(character);
    return *this;
}

Phone& Phone::paste(const QString& field, const QString& text) {
    // Goes in at the end of what is there, and in one piece, unlike type.
    tap(awaitControl(field, true)).press(Qt::Key_End).enter(text);
    return *this;
}

void Phone::enter(const QString& text) {
    // An input method's commit carries characters that have no key, such as Chinese ones. With no
    // widget in focus nothing is sent.
    QInputMethodEvent event;
    event.setCommitString(text);
    if (QWidget* focused = QApplication::focusWidget()) QCoreApplication::sendEvent(focused, &event);
    settle();
}

Phone& Phone::press(Qt::Key key) {
    QTest::keyClick(surface_.window()->windowHandle(), key);
    settle();
    return *this;
}

Phone& Phone::drag(QWidget& widget, const QList<QPoint>& path) {
    QWindow* display = surface_.window()->windowHandle();
    // Taken once, before the press: the path stays fixed in the window even if the widget moves
    // under the finger.
    const QPoint origin = widget.mapTo(surface_.window(), QPoint());
    QTest::mousePress(display, Qt::LeftButton, {}, origin + path.first());
    for (const QPoint point : path.mid(1)) QTest::mouseMove(display, origin + point);
    QTest::mouseRelease(display, Qt::LeftButton, {}, origin + path.last());
    settle();
    return *this;
}

Phone& Phone::touch(QWidget& widget, QPoint at) {
    // Kept for moveTo and lift, which rely on touch having come first and measure from where the
    // widget lay then.
    touchedOrigin_ = widget.mapTo(surface_.window(), QPoint());
    fingerAt_ = at;
    QTest::mousePress(surface_.window()->windowHandle(), Qt::LeftButton, {}, touchedOrigin_ + at);
    settle();
    return *this;
}

Phone& Phone::moveTo(QPoint to) {
    fingerAt_ = to;
    QTest::mouseMove(surface_.window()->windowHandle(), touchedOrigin_ + to);
    settle();
    return *this;
}

Phone& Phone::lift() {
    QTest::mouseRelease(surface_.window()->windowHandle(), Qt::LeftButton, {}, touchedOrigin_ + fingerAt_);
    settle();
    return *this;
}

QColor Phone::colorAt(const QWidget& widget, QPoint at) const {
    QWidget& window = *surface_.window();
    const QImage shown = window.grab().toImage();
    // The grab is in device pixels: at a ratio of 2, the point (10, 5) is read at (20, 10).
    return shown.pixelColor(widget.mapTo(&window, at) * shown.devicePixelRatio());
}

Phone& Phone::swipeLeft(const QString& name) {
    QWidget& widget = awaitControl(name);
    const QPoint start = widget.rect().center();
    return drag(widget, {start, start - QPoint(20, 0), start - QPoint(40, 0)});
}

Phone& Phone::wait(Duration duration) {
    driveUntil([] { return false; }, duration);
    layOut();
    return *this;
}

Phone& Phone::waitFor(const QString& text, Duration patience) {
    return waitUntil([&] { return sees(text); }, text, patience);
}

int Phone::timesShown(const QString& text, Duration duration) {
    const Duration end = Clock::elapsed() + duration;
    int times = 0;
    // Counts appearances, not looks: a text already there at the start counts only once it has
    // gone and come back. Looks of no, yes, yes, no, yes make two.
    for (bool wasShown = sees(text); Clock::elapsed() < end; wait(kLook)) {
        const bool isShown = sees(text);
        times += isShown && !wasShown;
        wasShown = isShown;
    }
    return times;
}

Phone& Phone::waitUntil(const std::function<bool()>& condition, const QString& what, Duration patience) {
    const Duration deadline = Clock::elapsed() + patience;
    // The condition is tested before the deadline, so it is checked at least once even with no
    // patience, and giveUp leaves the loop by throwing.
    for (settle(); !condition(); wait(kGlance))
        if (Clock::elapsed() >= deadline) giveUp(what);
    return *this;
}

Phone& Phone::waitUntilIdle() {
    return waitUntil([this] { return screen() && screen()->isEnabled(); }, "the screen to be uncovered");
}

bool Phone::sees(const QString& text) const {
    // Part of a text is enough: "￥" is found in "￥8.00".
    return !texts().filter(asRead(text)).isEmpty();
}

QStringList Phone::texts() const {
    QStringList all;
    for (const QWidget* widget : widgetsOnShow())
        if (const QString text = textOf(*widget); !text.isEmpty()) all.append(text);
    return all;
}

Phone& Phone::open(std::unique_ptr<ui::Screen> screen) {
    // Needs a Phone made from a ui::Window; one made from a bare widget has no navigation.
    window_->navigation().push(std::move(screen));
    settle();
    return *this;
}

Phone& Phone::screenshot(const QString& variant) {
    settle();
    for (const QWidget* widget : widgetsOnShow()) {
        const auto* view = dynamic_cast<const ui::ImageView*>(widget);
        // An image name that is not known stops the test here, before a picture is saved.
        if (view && !view->image().isEmpty() && !ui::isKnownImage(view->image())) giveUp("the image " + view->image());
    }
    const QDir folder(QCoreApplication::applicationDirPath() + "/../screens");
    folder.mkpath(".");
    QString name = className(typeid(surface_));
    // With a window the file is named after the screen on show, otherwise after the surface:
    // mainViewController with the variant "empty" gives mainViewController-empty.png.
    if (window_) {
        const ui::Screen& shown = *screen();
        name = className(typeid(shown));
    }
    surface_.grab().save(folder.filePath(name + (variant.isEmpty() ? "" : '-' + variant) + ".png"));
    return *this;
}

QString Phone::className(const std::type_info& type) {
    // The demangler allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return QString(name.get()).section("::", -1);
}

void Phone::giveUp(const QString& what) const {
    throw Stuck(QString("Looked in vain for \"%1\". On show: %2").arg(what, texts().join(" | ")).toStdString());
}

std::vector<QWidget*> Phone::widgetsOnShow() const {
    std::vector<QWidget*> all;
    collect(surface_, all);
    return all;
}

QWidget* Phone::control(const QString& name, bool isField) const {
    // A button goes before a mere label of the same text, such as a title.
    QWidget* best = nullptr;
    for (QWidget* widget : widgetsOnShow()) {
        // Disabled controls are passed over, so awaitControl also waits for a control to be
        // enabled.
        if (!widget->isEnabled() || !isNamed(*widget, name) || (isField && !qobject_cast<QLineEdit*>(widget))) continue;
        // The first match in tree order stays, unless it lies outside a button and a later one
        // lies in one.
        if (!best || (isInButton(widget) && !isInButton(best))) best = widget;
    }
    return best;
}

QWidget& Phone::awaitControl(const QString& name, bool isField) {
    waitUntil([&] { return control(name, isField) != nullptr; }, name);
    // No events run between the check that succeeded and this second lookup, so it finds the same
    // widget.
    return *control(name, isField);
}

void Phone::settle() {
    wait(Duration::zero());
}

}  // namespace vantelo

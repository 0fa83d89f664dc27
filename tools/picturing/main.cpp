#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <set>

#include "platform/core/Clock.h"
#include "tests/support/TestProcess.h"
#include "tools/picturing/Pictures.h"

using namespace vantelo;
using pictures::Picture;

namespace {

void say(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// The pictures in docs/ that the README shows, by file name.
std::set<QString> shownIn(const QString& readme) {
    QFile file(readme);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::set<QString> names;
    static const QRegularExpression kImage(R"(!\[[^\]]*\]\(docs/([^)\s]+\.png)\))");
    for (const QRegularExpressionMatch& match : kImage.globalMatch(QString::fromUtf8(file.readAll())))
        names.insert(match.captured(1));
    return names;
}

bool save(const Picture& picture, const QDir& folder) {
    if (picture.image.save(folder.filePath(picture.name), "PNG")) return true;
    say("Could not write " + folder.filePath(picture.name));
    return false;
}

// Compares what the files show, pixel by pixel, as the encoder may write the same pixels otherwise.
bool isSame(const QString& one, const QString& other) {
    const QImage a(one), b(other);
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

int check(const std::vector<Picture>& pictures, const QDir& root) {
    QTemporaryDir made;
    const QDir into(made.path());
    std::set<QString> shown = shownIn(root.filePath("README.md"));
    bool isCurrent = true;
    for (const Picture& picture : pictures) {
        const QString docs = "docs/" + picture.name;
        if (!shown.erase(picture.name)) {
            say(docs + " is made, but the README does not show it.");
            isCurrent = false;
        } else if (!save(picture, into) || !isSame(into.filePath(picture.name), root.filePath(docs))) {
            say(docs + " differs from the screens.");
            isCurrent = false;
        }
    }
    for (const QString& name : shown) {
        say("docs/" + name + " is shown in the README, but nothing makes it.");
        isCurrent = false;
    }
    if (!isCurrent) say("Run tools/pictures and commit the pictures.");
    return isCurrent ? 0 : 1;
}

// Sets all that decides the pixels besides the screens, before the application starts: Qt's scaling, its fonts'
// resolution, its style and theme, FreeType's hinting and the user's own fonts and their configuration. The same
// screens then give the same pictures whatever the developer's environment says.
void drawAsEverywhere(const QTemporaryDir& home) {
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith("QT_") && name != "QT_LOGGING_RULES") qunsetenv(name.toUtf8().constData());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FREETYPE_PROPERTIES"})
        qunsetenv(name);
    // Fontconfig reads the user's fonts and configuration from the home and the XDG folders.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
}

}  // namespace

// vantelo-pictures [--check] ROOT: writes the README's pictures into ROOT/docs, or checks those there.
int main(int argc, char** argv) {
    const TestProcess process;
    const QTemporaryDir home;
    drawAsEverywhere(home);
    const QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool isCheck = arguments.removeAll("--check") > 0;
    if (arguments.size() != 1) {
        say("Usage: vantelo-pictures [--check] ROOT");
        return 2;
    }
    // The offscreen display warns whenever the window turns.
    QLoggingCategory::setFilterRules("default.warning=false");
    // What moves, the spinners and the card that crosses its strip, from the same moment in every run; and the cursor
    // steady, since Qt blinks it by the real clock.
    Clock::useVirtual(Clock::now(), 1h);
    QApplication::setCursorFlashTime(0);

    const QDir root(arguments[0]);
    const std::vector<Picture> pictures = pictures::takePictures();
    if (isCheck) return check(pictures, root);
    bool isWritten = true;
    for (const Picture& picture : pictures) isWritten = save(picture, root.filePath("docs")) && isWritten;
    return isWritten ? 0 : 1;
}

/*
 * Looks for a JPEG writer and a Chinese font and logs a warning for either that is lacking; it
 * stops nothing itself.
 */
#include "app/shell/InstalledParts.h"

#include <QFontDatabase>
#include <QImageWriter>

#include "platform/core/Log.h"

namespace vantelo::installed {
namespace {

VANTELO_LOG(installLog, "installation");

}  // namespace

// Call it once the QGuiApplication exists, since the font database depends on it.
void logWhatIsMissing() {
    // The writer's formats are asked for, not the reader's: the photos have to be encoded, and
    // being able to open a JPEG does not show that.
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        qCWarning(installLog).noquote()
            << "Qt's JPEG image format (" << kJpegPlugin
            << ") is not installed: the photos of a card's binding or change, an identity change and a withdrawal "
               "cannot be made, and those operations are refused. Install the program again.";
    // Given a writing system, families() lists just the fonts that support it, so an empty list
    // means that none does.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        qCWarning(installLog).noquote() << "No installed font covers Chinese, so the screens' texts cannot be read. "
                                           "Install one, such as Noto Sans CJK.";
}

}  // namespace vantelo::installed

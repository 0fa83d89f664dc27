/*
 * Holds one photo of a form and turns it into the text that requests carry. A tap offers the
 * camera, whose photo comes back through setPhoto and replaces the placeholder; photoTexts later
 * encodes several slots for one request.
 */
#include "app/account/PhotoSlot.h"

#include <QBuffer>
#include <QImageWriter>

#include "app/account/CameraViewController.h"
#include "app/net/Cryptor.h"
#include "app/shell/InstalledParts.h"
#include "platform/core/BackendModule.h"
#include "platform/core/Log.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

VANTELO_LOG(photoLog, "photos");

// Of 100.
constexpr int kJpegQuality = 10;

}  // namespace

PhotoSlot::PhotoSlot(Screen& screen, const QString& wanted, int height, const QString& sheetTitle)
    : camera_(ui::icon("add_a_photo", 26, kGreen)),
      wanted_(caption(wanted)->centred()),
      placeholder_(column({stretch(), centred(camera_), wanted_, stretch()}, 4)->filled(kWhite, kRadius)),
      view_(new PhotoView) {
    setContent(column({grow(placeholder_), grow(view_)}, 0));
    // Placeholder and photo share one column, and exactly one of them is visible at a time.
    view_->hide();
    setAccessibleName(wanted);
    // The width of the caption is ignored, so slots side by side can share a row evenly.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(height);
    // The screen is captured by reference and must outlive the slot's taps; the title is copied.
    onTap = [this, &screen, sheetTitle] {
        CameraViewController::offer(screen, sheetTitle, [this](const QImage& photo) { setPhoto(photo); });
    };
}

void PhotoSlot::lock() {
    camera_->setTint(kLine);
    wanted_->colored(kGrey);
    setEnabled(false);
}

void PhotoSlot::setPhoto(const QImage& photo) {
    view_->setPhoto(photo);
    placeholder_->hide();
    view_->show();
}

std::optional<QString> photoText(const QImage& photo) {
    // The writer opens the buffer itself when it is not open yet.
    QBuffer jpeg;
    QImageWriter writer(&jpeg, "jpeg");
    writer.setQuality(kJpegQuality);
    // A null photo fails here too, so the forms check hasPhoto before they ask for the text.
    if (!writer.write(photo)) {
        qCWarning(photoLog).noquote() << "A photo cannot be made as a JPEG, and its operation is refused:"
                                      << writer.errorString();
        BackendModule::refuse(installed::kJpegPlugin);
        return std::nullopt;
    }
    return Cryptor::base64EncodedStringFrom(jpeg.data());
}

std::optional<QStringList> photoTexts(std::span<PhotoSlot* const> slots) {
    QStringList texts;
    for (const PhotoSlot* slot : slots) {
        const std::optional<QString> text = slot->base64();
        // Stopping at the first failure keeps the refusal from being reported once per slot.
        if (!text) return std::nullopt;
        texts << *text;
    }
    return texts;
}

}  // namespace vantelo

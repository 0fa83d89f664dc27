/*
 * Reads the agreement from the program's resources and shows each paragraph as a bold heading
 * above a wrapped body.
 */
#include "app/login/ProtocalViewController.h"

#include <QFile>

#include "app/shell/Unity.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<ProtocalViewController>("ProtocalViewController");

}  // namespace

void ProtocalViewController::viewDidLoad() {
    addleftAndTitle("服务协议");
    QFile agreement(":/agreement.txt");
    agreement.open(QIODevice::ReadOnly);

    // Each paragraph's first line is its heading.
    Box* text = column({}, 6)->filled(kWhite, kRadius)->padded(kMargin, kMargin);
    // Trimmed before the split, or blank lines at the end of the text could add an empty
    // paragraph.
    for (const QString& paragraph : QString::fromUtf8(agreement.readAll()).trimmed().split("\n\n")) {
        text->add(label(paragraph.section('\n', 0, 0))->bold());
        // Section 1 runs to the end, so the body keeps its further line breaks; a paragraph of one
        // line has an empty body.
        text->add(label(paragraph.section('\n', 1), 14, kSecondary)->wrapped())->add(space(8));
    }
    setContent(page({text}));
}

}  // namespace vantelo

/*
 * Offers a picture button for each of three reader families and opens the page that binds the one
 * tapped. Each button carries its ReaderFamily to AllButtonAction, which chooses the page by the
 * family's driver.
 */
#include "app/binding/BindPosViewController.h"

#include "app/binding/BindLanyaViewController.h"
#include "app/binding/BindZEZovViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kHeaderType = 12;
constexpr int kCaptionType = 14;
constexpr int kHeaderHeight = 30;

}  // namespace

void BindPosViewController::viewDidLoad() {
    addleftAndTitle("POS绑定");
    Box* header =
        row({label("点击下图绑定POS机", kHeaderType, kSecondary)})->padded(kMargin, 0)->withHeight(kHeaderHeight);
    // Two columns of equal width; the gaps between the rows grow with the screen's height.
    const auto models = [](QWidget* left, QWidget* right) { return row({grow(left), grow(right)}, 0); };
    // The empty widget takes the right half of the second row, so that the single button there
    // keeps the column width of those above.
    Box* panel =
        column({space(scaledY(24)), models(makeModelButton(ReaderFamily::Zezov), makeModelButton(ReaderFamily::Aldun)),
                space(scaledY(32)), models(makeModelButton(ReaderFamily::Library), new QWidget), stretch()},
               0)
            ->filled(kWhite);
    setContent(column({header, grow(panel)}, 0));
}

QWidget* BindPosViewController::makeModelButton(ReaderFamily::Driver driver) {
    const ReaderFamily& family = ReaderFamily::of(driver);
    // The tap handler holds the family by reference, so the object that ReaderFamily::of returns
    // has to outlive the button.
    auto* picture =
        new Tappable(column({centred(new ImageView(family.picture, {scaled(72), scaled(108)}))})->padded(12, 6),
                     [this, &family] { AllButtonAction(family); });
    // The picture has no text of its own, and the caption is a separate label outside the tappable
    // part.
    picture->setAccessibleName(family.label);
    return column({label(family.label, kCaptionType)->centred(), centred(picture)}, 8);
}

void BindPosViewController::AllButtonAction(const ReaderFamily& family) {
    // Zezov has a page to itself, while Aldun and Library share the one below.
    if (family.driver == ReaderFamily::Zezov) return push(std::make_unique<BindZEZovViewController>());
    auto binding = std::make_unique<BindLanyaViewController>();
    // Set before the push, because the page reads its family as it loads and would otherwise take
    // its default, Library.
    binding->family = &family;
    push(std::move(binding));
}

}  // namespace vantelo

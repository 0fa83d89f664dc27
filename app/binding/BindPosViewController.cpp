#include "app/binding/BindPosViewController.h"

#include "app/binding/BindLanyaViewController.h"
#include "app/binding/BindZEZovViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

void BindPosViewController::viewDidLoad() {
    addleftAndTitle("POS绑定");
    setContent(page({
        row({space(4), caption("点击下图绑定POS机")}, 0),
        row({grow(makeModelButton(ReaderFamily::Zezov)), grow(makeModelButton(ReaderFamily::Aldun))}),
        row({grow(makeModelButton(ReaderFamily::Library)), grow(row({}))}),
    }));
}

QWidget* BindPosViewController::makeModelButton(ReaderFamily::Driver driver) {
    const ReaderFamily& family = ReaderFamily::of(driver);
    Box* face = column({label(family.label, kBody)->bold()->centred(),
                        centred(new ImageView(family.picture, {scaled(72), scaled(108)})),
                        caption(driver == ReaderFamily::Zezov ? "插入耳机孔" : "蓝牙连接")->centred()},
                       6);
    return column({new Tappable(face->padded(0, kMargin), [this, &family] { AllButtonAction(family); })})
        ->filled(kWhite, kRadius);
}

void BindPosViewController::AllButtonAction(const ReaderFamily& family) {
    if (family.driver == ReaderFamily::Zezov) return push(std::make_unique<BindZEZovViewController>());
    auto binding = std::make_unique<BindLanyaViewController>();
    binding->family = &family;
    push(std::move(binding));
}

}  // namespace vantelo

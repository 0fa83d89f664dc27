#pragma once

#include "app/shell/Amount.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Sentence.h"

namespace vantelo {

// Heads one day of the bill list.
class PayListHeadView : public ui::Box {
public:
    static constexpr int kHeight = 40;

    PayListHeadView(const QString& date, Amount income) : Box(QBoxLayout::LeftToRight, {}, 0) {
        add(heading(ui::sentence("    日期：%1", date)))
            ->add(ui::grow(heading("收入:" + income.text() + "元")->rightAligned()));
        add(ui::space(ui::kMargin))->filled(ui::kBackground);
    }

private:
    static ui::Label* heading(const QString& text) { return ui::label(text, ui::scaled(14), ui::kGrey)->bold(); }
};

}  // namespace vantelo

#include "app/shell/CustomAlertView.h"

#include "platform/ui/Alert.h"

namespace vantelo {

void CustomAlertView::showMsg(const QString& message, const QString& cancel) {
    static QPointer<ui::Alert> shared;
    if (shared) shared->dismiss();
    shared = ui::Alert::show({"提示", message, {cancel}});
}

}  // namespace vantelo

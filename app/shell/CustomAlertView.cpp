/*
 * Keeps one alert for the whole program together with a flag that tells whether it speaks of the
 * incomplete installation. Both ways of showing a message go through one function, which reads the
 * two before it replaces anything.
 */
#include "app/shell/CustomAlertView.h"

#include "platform/ui/Alert.h"

namespace vantelo {

namespace {

// The pointer turns null when the alert is destroyed, but the flag stays as it was, so the flag
// counts only while the pointer is set.
struct SharedAlert {
    QPointer<ui::Alert> alert;
    bool isProgramIncomplete = false;
} shared;

void show(const QString& message, const QString& cancel, bool isProgramIncomplete) {
    if (shared.alert && shared.isProgramIncomplete) return;
    if (shared.alert) shared.alert->dismiss();
    shared = {ui::Alert::show({"提示", message, {cancel}}), isProgramIncomplete};
}

}  // namespace

void CustomAlertView::showMsg(const QString& message, const QString& cancel) {
    show(message, cancel, false);
}

void CustomAlertView::showProgramIncomplete() {
    show(kProgramIncomplete, "确定", true);
}

bool CustomAlertView::isShowingProgramIncomplete() {
    return shared.alert && shared.isProgramIncomplete;
}

}  // namespace vantelo

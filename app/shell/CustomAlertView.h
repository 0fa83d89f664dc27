#pragma once

#include <QString>

namespace vantelo {

// The application's one shared alert, titled "提示". A new message replaces the one on show, but for the words that the
// program is incomplete: what fails after it, for want of what is missing, would only hide the reason.
class CustomAlertView {
public:
    static void showMsg(const QString& message, const QString& cancel = "确定");
    // An operation was refused because a part of the program is not installed.
    static void showProgramIncomplete();
    static bool isShowingProgramIncomplete();

    static constexpr char kProgramIncomplete[] = "程序安装不完整，请重新安装后再试！";
};

}  // namespace vantelo

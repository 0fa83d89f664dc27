#pragma once

#include <QString>

namespace vantelo {

// The application's one shared alert, titled "提示". A new message replaces the one on show.
class CustomAlertView {
public:
    static void showMsg(const QString& message, const QString& cancel = "确定");
};

}  // namespace vantelo

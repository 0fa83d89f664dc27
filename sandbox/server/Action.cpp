#include "sandbox/server/Action.h"

#include <QRegularExpression>

namespace vantelo::sandbox {
namespace {

QMap<QString, const Action*>& actions() {
    static QMap<QString, const Action*> all;
    return all;
}

}  // namespace

QJsonObject success(QJsonObject fields) {
    fields["code"] = "0";
    if (!fields.contains("msg")) fields["msg"] = "成功";
    return fields;
}

QJsonObject refusal(const QString& message, const QString& code) {
    return {{"code", code}, {"msg", message}};
}

bool isMobileNumber(const QString& text) {
    static const QRegularExpression mobile(R"(\A1\d{10}\z)");
    return mobile.match(text).hasMatch();
}

Action::Action(const char* name, Handler handler, Access access) : handler(handler), access(access) {
    actions()[name] = this;
}

const Action* Action::named(const QString& name) {
    return actions().value(name);
}

}  // namespace vantelo::sandbox

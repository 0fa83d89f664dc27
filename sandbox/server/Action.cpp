#include "sandbox/server/Action.h"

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

Action::Action(const char* name, Handler handler, Access access) : handler(handler), access(access) {
    actions()[name] = this;
}

const Action* Action::named(const QString& name) {
    return actions().value(name);
}

}  // namespace vantelo::sandbox

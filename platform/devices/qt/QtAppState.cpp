#include "platform/devices/qt/QtAppState.h"

#include <QGuiApplication>

namespace vantelo {

QtAppState::QtAppState() {
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &connections_,
                     [this](Qt::ApplicationState state) {
                         setInBackground(state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended);
                     });
}

}  // namespace vantelo

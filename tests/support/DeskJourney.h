#pragma once

#include "sandbox/panel/Desk.h"
#include "tests/support/Journey.h"

namespace vantelo {

// The application as the sandbox shows it, with the panel beside the phone.
class DeskJourney : public Journey {
protected:
    sandbox::Desk desk{application.window(), world};
    Phone panel{desk.panel()};
};

}  // namespace vantelo

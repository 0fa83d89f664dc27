#pragma once

#include "platform/core/RunLoop.h"

class QWidget;

namespace vantelo {

enum class CertificationStep { ReadCard, FillInDetails };

// The body of both certification screens: the strip of the two steps, the button that takes this one, and a
// reassurance.
QWidget* certificationPage(CertificationStep current, const QString& buttonTitle, Work onTap);

}  // namespace vantelo

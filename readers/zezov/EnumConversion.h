#pragma once

#include "readers/zezov/GlobalEmvEnum.h"

// Between the numbering of the cores and the smaller ones of their callers. A value that has no counterpart is
// logged and gives 0.
namespace vantelo::zezov {

int convertGlobalEnumToDezErezoEnum(Global value);
int convertGlobalEmvEnumToEmvDeviceEnum(Global value);
Global convertEmvDeviceEnumToGlobalEnum_CurrencyCharacter(int character);

}  // namespace vantelo::zezov

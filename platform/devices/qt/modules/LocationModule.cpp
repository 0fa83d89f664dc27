/*
 * Names QtLocation as the backend for Location, under the key location.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/QtLocation.h"

VANTELO_BACKEND(location, vantelo::Location, vantelo::QtLocation)

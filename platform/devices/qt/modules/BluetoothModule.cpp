/*
 * Names QtBluetooth as the backend for Bluetooth, under the key bluetooth.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/QtBluetooth.h"

VANTELO_BACKEND(bluetooth, vantelo::Bluetooth, vantelo::QtBluetooth)

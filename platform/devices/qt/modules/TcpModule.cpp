/*
 * Names QtTcp as the backend for Tcp, under the key tcp.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/QtTcp.h"

VANTELO_BACKEND(tcp, vantelo::Tcp, vantelo::QtTcp)

/*
 * Names QtCamera as the backend for Camera, under the key camera.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/QtCamera.h"

VANTELO_BACKEND(camera, vantelo::Camera, vantelo::QtCamera)

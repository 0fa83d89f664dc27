/*
 * Names CurlHttp as the backend for Http, under the key http.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/CurlHttp.h"

VANTELO_BACKEND(http, vantelo::Http, vantelo::CurlHttp)

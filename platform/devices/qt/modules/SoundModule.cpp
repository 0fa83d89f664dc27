/*
 * Names QtAudioJack as the backend for AudioJack, under the key sound.
 */
#include "platform/core/BackendModule.h"
#include "platform/devices/qt/QtAudioJack.h"

VANTELO_BACKEND(sound, vantelo::AudioJack, vantelo::QtAudioJack)

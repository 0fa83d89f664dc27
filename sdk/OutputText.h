#pragma once

#include <QJsonValue>

#include "platform/core/Bytes.h"

// How the facade and the second controller read what passes through the dispatcher.
namespace vantelo::sdk {

// Up to the first zero byte.
QString textOf(ByteView bytes);
// For the log: the length, CLASS and CODE of a frame, and the status of an answer. The rest can hold keys or card data.
std::string headerOf(ByteView frame);
std::string statusOf(ByteView answer);
// Of a number, or of a text that holds one; else 0.
int integerOf(const QJsonValue& value);

}  // namespace vantelo::sdk

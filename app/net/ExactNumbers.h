#pragma once

#include <QByteArray>
#include <string>

namespace vantelo {

// A number in a reply stands where a text is meant, and a record reads it as the text of the double that the JSON
// reader makes of it. Where that text would say another number than the server wrote, as for 12345678901234567890,
// the number is read as null instead: left out of its record as any value of the wrong type, and the log names its
// field, never its value. Nothing is copied unless such a number is there.
QByteArray withExactNumbersOnly(const QByteArray& reply);

// The text of a number that came as a double: a whole number's digits, or the shortest decimal that reads back as it.
std::string numberText(double number);

}  // namespace vantelo

#pragma once

#include <QByteArray>
#include <string>

namespace vantelo {

// A number in a reply stands where a text is meant, and a record reads it as the text of the double that the JSON
// reader makes of it. That text must say the number that the server meant, so each number is judged as written:
// - one whose double's text says it, such as 12.5 or 0.0060, stays a number;
// - one written at a double's full length of 17 significant digits, as 1234.5599999999999, reads as the double's
//   shortest text, 1234.56: the server wrote out the double that it holds;
// - any other, which no double holds as written (12345678901234567890, 0.12345678901234567890, 1e400), becomes a
//   JSON text of the digits written, in plain decimal (12345678901234567890. as 12345678901234567890, -.5 as -0.5),
//   or as written where that is much longer, as for 1e-400. The log names its field, never its value.
// The reader's lax forms, as 1. or -.5, are judged alike. Nothing is copied unless such a number is there.
QByteArray withExactNumbersOnly(const QByteArray& reply);

// The text of a number that came as a double: a whole number's digits, or the shortest decimal that reads back as it.
std::string numberText(double number);

}  // namespace vantelo

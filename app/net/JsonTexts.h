#pragma once

#include <QByteArray>

namespace vantelo {

// The closing quote of the JSON text that starts at `start`, just after its opening quote: the next quote that no
// odd run of backslashes escapes; `end` if there is none.
const char* endOfJsonText(const char* start, const char* end);

// The JSON reader builds a text with escapes a character at a time, several times slower than one without, so a reply
// of a server's escapes (a text of megabytes of "\n" or "\u0301") would still the window. Each escape within a text
// becomes the character itself, which the reader takes as it is, control characters too: all but \", \\, a \u0000 and
// a lone surrogate, and what the reader refuses stays as written, for it to refuse. Nothing is copied unless a text
// holds an escape.
QByteArray withFewEscapes(const QByteArray& reply);

}  // namespace vantelo

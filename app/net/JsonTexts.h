#pragma once

#include <QByteArray>
#include <QJsonDocument>

namespace vantelo {

// The closing quote of the JSON text that starts at `start`, just after its opening quote: the next quote that no
// odd run of backslashes escapes; `end` if there is none.
const char* endOfJsonText(const char* start, const char* end);

// The JSON reader builds a text with escapes a character at a time, several times slower than one without, so a reply
// of a server's escapes (a text of megabytes of "\n" or "\u0301") would still the window. Each escape within a text
// becomes the character itself, which the reader takes as it is, control characters too: all but \", \\, a \u0000, a
// lone surrogate and those that the reader reads in its own way (\x as x), which stay as written. The reader reads the
// result as it reads the reply, entry for entry and in the same order:
// - a reply that the reader refuses for an escape (\u12, \u12G4) or a text without its end is given back as it came,
//   and never read from what follows;
// - a key that holds a character from U+D800 up, which the reader orders by how it keeps it, stays as written, and
//   `holdsHighKeys` says that there is one;
// - a text that starts with a byte order mark, which the reader drops only from a text without escapes, stays as
//   written.
// Nothing is copied unless a text changes.
QByteArray withFewEscapes(const QByteArray& reply, bool* holdsHighKeys = nullptr);

// A reply as the server client reads it: its escapes written out, its numbers made exact (ExactNumbers.h), and every
// key of its records found. The reader keeps a key without escapes as UTF-8 and any other as UTF-16, and orders the
// two apart for a character from U+E000 up beside one beyond U+FFFF (and a UTF-8 key that starts with a byte order
// mark as if it still held it), so that it does not find some keys of a record that holds both, as it came: such a
// record is made anew, with the same entries, each of which its key finds.
QJsonDocument readReply(const QByteArray& reply, QJsonParseError* error);

}  // namespace vantelo

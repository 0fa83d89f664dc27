#pragma once

#include <QString>

namespace vantelo::ui {

// A text from outside, such as a server's bank or merchant name or a reader's serial, as it stands in a sentence of
// the program's own: isolated (U+2068 ... U+2069, UAX #9), so that whatever direction its letters and controls take,
// they move nothing of the sentence around it, and it gives the sentence no direction. What its controls leave open is
// closed within it, and an end of isolate of its own that would close the sentence's is left out; each of its
// paragraphs is isolated alone. For what is shown only: a text sent back is sent as it came. It is taken in its shown
// form, as no widget shows more, so that its cost is the same at any length.
QString isolated(const QString& outside);

// The program's sentence with each %1, %2... an outside text, isolated, all in one pass, so that a "%2" within the
// first outside text stays as it is. Every sentence of the program that shows an outside text is made here.
template <class... Outside>
QString sentence(const QString& pattern, const Outside&... outside) {
    return pattern.arg(isolated(outside)...);
}

}  // namespace vantelo::ui

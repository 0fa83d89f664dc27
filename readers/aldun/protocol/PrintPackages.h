#pragma once

#include <QStringList>
#include <variant>

#include "platform/core/Bytes.h"

namespace vantelo::aldun {

enum class PrintRefusal { BadLine, TooMuchText, TooManyPackages };

// GB18030, which the reader's printer and display take.
Bytes inPrintEncoding(const QString& text);

// Each line starts with two digits that make its control byte. A package is its number of lines and then, for each,
// the control byte, the text's length and the text. The last package may hold no line.
std::variant<std::vector<Bytes>, PrintRefusal> packLines(const QStringList& lines);

}  // namespace vantelo::aldun

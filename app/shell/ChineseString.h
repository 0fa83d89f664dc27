#pragma once

#include <QStringList>

namespace vantelo {

class ChineseString {
public:
    // The names without spaces and punctuation, by pinyin initial; a Latin name counts in full. Names of one initial
    // keep their order.
    static QStringList sortArray(const QStringList& names);
};

}  // namespace vantelo

#include "app/shell/ChineseString.h"

#include <unicode/translit.h>

#include <map>
#include <memory>

namespace vantelo {
namespace {

constexpr QStringView kIgnored = u",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€";

// The whole name is transliterated, because a character's reading can depend on the next: 重庆 is "chong qing".
QString pinyinInitial(const QString& name) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Transliterator* toLatin =
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status);
    icu::UnicodeString text(name.toStdU16String().c_str());
    if (toLatin) toLatin->transliterate(text);
    return QChar(text.charAt(0)).toUpper();
}

QString sortKey(const QString& name) {
    if (name.isEmpty()) return name;
    const QChar first = name[0].toUpper();
    return first >= 'A' && first <= 'Z' ? first + name.mid(1).toLower() : pinyinInitial(name);
}

}  // namespace

QStringList ChineseString::sortArray(const QStringList& names) {
    std::multimap<QString, QString> byKey;
    for (const QString& name : names) {
        const QString bare = name.trimmed().removeIf([](QChar character) { return kIgnored.contains(character); });
        byKey.emplace(sortKey(bare), bare);
    }
    QStringList sorted;
    for (const auto& [key, name] : byKey) sorted.append(name);
    return sorted;
}

}  // namespace vantelo

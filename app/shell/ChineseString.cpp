#include "app/shell/ChineseString.h"

#include <unicode/alphaindex.h>
#include <unicode/tblcoll.h>
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/uscript.h>

#include <map>
#include <memory>

namespace vantelo {
namespace {

constexpr QStringView kIgnored = u",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€";

// The transliterator is made only for what the pinyin index cannot read, since it compiles its rules for every Han
// character when first made: some 170 ms of a stilled window. The whole name is transliterated, because a character's
// reading can depend on the next: 重庆 is "chong qing".
QString transliteratedInitial(const icu::UnicodeString& name) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Transliterator* toLatin =
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status);
    icu::UnicodeString text(name);
    if (toLatin) toLatin->transliterate(text);
    return QChar(text.charAt(0)).toUpper();
}

// The pinyin collation's index, which ICU keeps built: it reads the initial of a name as the transliterator does,
// contexts such as 重庆 included, and is ready in a few milliseconds.
struct PinyinIndex {
    std::unique_ptr<icu::AlphabeticIndex::ImmutableIndex> index;
    // The Han characters that the collation places by their pinyin; it puts the others under its last letter.
    icu::UnicodeSet readable;

    static const PinyinIndex& made() {
        static const PinyinIndex made = [] {
            UErrorCode status = U_ZERO_ERROR;
            icu::AlphabeticIndex builder(icu::Locale::getChinese(), status);
            PinyinIndex pinyin;
            if (U_FAILURE(status)) return pinyin;
            pinyin.readable.applyIntPropertyValue(UCHAR_SCRIPT, USCRIPT_HAN, status);
            if (const std::unique_ptr<icu::UnicodeSet> placed(builder.getCollator().getTailoredSet(status)); placed)
                pinyin.readable.retainAll(*placed);
            pinyin.index.reset(builder.buildImmutableIndex(status));
            if (U_FAILURE(status)) pinyin.index.reset();
            return pinyin;
        }();
        return made;
    }

    // Null for a name that does not begin with a Han character of the collation's.
    QString initialOf(const icu::UnicodeString& name) const {
        if (!index || !readable.contains(name.char32At(0))) return {};
        UErrorCode status = U_ZERO_ERROR;
        const icu::AlphabeticIndex::Bucket* bucket = index->getBucket(index->getBucketIndex(name, status));
        if (U_FAILURE(status) || !bucket || bucket->getLabelType() != U_ALPHAINDEX_NORMAL) return {};
        const icu::UnicodeString& label = bucket->getLabel();
        return QString(reinterpret_cast<const QChar*>(label.getBuffer()), label.length());
    }
};

QString pinyinInitial(const QString& name) {
    const icu::UnicodeString text(name.toStdU16String().c_str());
    const QString indexed = PinyinIndex::made().initialOf(text);
    return indexed.isNull() ? transliteratedInitial(text) : indexed;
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

#pragma once

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace vantelo::ui {

// A page's style sheet, split into its rules, each with what an element must have for the rule to apply to it. Qt
// weighs every rule that names no element or id (every rule, where it could not read the whole sheet) against every
// element it reads, and again for each of the element's descendants, so a look read with the whole of a long sheet
// costs its rules many times over. For the elements of one look, the rules that may apply stand in their places, as
// many as kMostApplying. Where Qt reads the sheet well, it ranks rules by their order too, so there each other rule
// is an empty one that applies to nothing, and the order of those that stand is kept.
class StyleRules {
public:
    static constexpr int kMostApplying = 64;

    explicit StyleRules(const QString& css);

    // The sheet for elements whose start tags hold these words, lower-cased; with no words given, every rule may
    // apply. Counts the rules that stand.
    QString forWords(const QSet<QString>* words, int& standing) const;
    // What splitting the sheet and checking it cost, in characters read.
    qsizetype work() const { return work_; }

private:
    struct Rule {
        qsizetype from;
        qsizetype length;
        // The rules of a ruleset, or of a block of rules that applies as a whole (a medium's); none for a statement.
        int rules;
        // Any of these words makes the rule one that may apply; with none, it may always.
        QStringList keys;
        bool isRuleset;
    };

    void split();
    // Whether Qt reads the whole sheet well, and so ranks the rules by their order.
    bool isReadWell();
    // Whether Qt reads so many of the rules, from the first, well.
    bool isReadWhole(qsizetype rules);

    QString css_;
    std::vector<Rule> rules_;
    // What Qt makes of the end of a sheet that does not end well, which stands as it is.
    QString tail_;
    bool isRanked_ = false;
    qsizetype work_ = 0;
};

// The words of start tags, lower-cased, that a rule's selector may name; none where an entity could hide one.
std::optional<QSet<QString>> wordsOfTags(const QString& tags);

}  // namespace vantelo::ui

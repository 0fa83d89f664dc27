#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vantelo::sandbox {

// A server that sends the most that a reply may hold, in every reply: each of its texts becomes one piece repeated,
// or each of its lists holds thousands of rows. The texts of a reply share what it may hold (largestReply(), less
// room for the rest), so that each reply comes near the bound whatever its fields.
struct Flood {
    // Each text becomes this piece, as many times as its share of the reply holds; the lists keep their rows.
    QString piece;
    // With no piece, each list holds so many rows, copies of its own in turn, or as many as its share of the reply
    // holds; the texts are the server's own.
    int rows = 0;
    // Further keys whose texts keep their values, beside those that every reply keeps.
    QStringList kept;
    // Each text the piece so many times, where not as many as its share holds.
    int repeats = 0;

    // The reply with its texts or lists so grown. What the phone gives back to find its session, merchant, reader or
    // order again, and the outcome, keep their values, so that a walk gets past the login and to each screen.
    QByteArray applied(const QByteArray& reply) const;
    // The same within a bound of another server's own: its texts or lists share `room` bytes, less the rest.
    QByteArray applied(const QByteArray& reply, qsizetype room) const;
    QJsonObject applied(const QJsonObject& record) const;
    // A page of one paragraph of the piece, or of the page's own paragraphs over and over.
    QByteArray appliedToPage(const QByteArray& page) const;
};

// The floods that a walk is given, each by its name: the texts that cost the most to lay out or to read, and lists of
// thousands of rows.
struct FloodKind {
    const char* name;
    QString piece;
    int rows = 0;

    Flood flood() const { return Flood{piece, rows}; }
};
inline const FloodKind kFloodKinds[] = {
    {"Word", "x"},
    {"Sentence", "请 核对 金额 后 再试。"},
    {"LineBreaks", "青禾\n"},
    {"LineSeparators", "青禾\u2028"},
    {"Escapes", "\n"},
    {"CombiningMarks", "\u0301"},
    {"Rows", {}, 10'000},
};

}  // namespace vantelo::sandbox

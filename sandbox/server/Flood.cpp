#include "sandbox/server/Flood.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "platform/devices/Http.h"

namespace vantelo::sandbox {
namespace {

// The outcome, which decides every screen; the key that the phone enciphers with; and what the phone gives back to
// find its session, login, merchant, reader or order again, which the server refuses or ends the session over.
const QStringList kKept = {"code", "sessionId", "publicKey", "username", "customerNo", "posSn", "externalId"};
// Room for what is not a grown text or list: keys, punctuation, numbers, the envelope.
constexpr qsizetype kRoomForTheRest = 64 << 10;
// A text that no reply holds, standing in for each grown one until the reply is written.
const QString kMark = QStringLiteral("\u0001flood\u0001");

// Written as the one element of a list, whose brackets are then taken off in place, so that a reply of megabytes is
// held once.
QByteArray written(const QJsonValue& value) {
    QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    list.chop(1);
    return list.remove(0, 1);
}

// So many copies of the piece at the end of the bytes, written in place.
void appendRepeated(QByteArray& bytes, QByteArrayView piece, qsizetype times) {
    const qsizetype from = bytes.size(), length = piece.size() * times;
    if (length <= 0) return;
    bytes.reserve(from + length + 64);
    bytes.resize(from + length);
    char* const at = bytes.data() + from;
    std::copy(piece.begin(), piece.end(), at);
    for (qsizetype done = piece.size(); done < length; done *= 2)
        std::copy(at, at + std::min(done, length - done), at + done);
}

qsizetype room() {
    return qsizetype(largestReply()) - kRoomForTheRest;
}

// Each text that is not kept becomes the mark; counts them.
QJsonValue marked(const QJsonValue& value, const QString& key, const QStringList& alsoKept, int& texts) {
    if (value.isString()) {
        if (kKept.contains(key) || alsoKept.contains(key)) return value;
        ++texts;
        return kMark;
    }
    if (value.isArray()) {
        QJsonArray list;
        for (const QJsonValue element : value.toArray()) list.append(marked(element, key, alsoKept, texts));
        return list;
    }
    if (!value.isObject()) return value;
    QJsonObject record = value.toObject();
    for (auto field = record.begin(); field != record.end(); ++field)
        *field = marked(*field, field.key(), alsoKept, texts);
    return record;
}

int listsIn(const QJsonValue& value) {
    int lists = value.isArray() && !value.toArray().isEmpty();
    if (value.isArray())
        for (const QJsonValue element : value.toArray()) lists += listsIn(element);
    if (value.isObject())
        for (const QJsonValue field : value.toObject()) lists += listsIn(field);
    return lists;
}

// Inner lists first, so that an outer one is as long as its grown rows let it be.
QJsonValue grown(const QJsonValue& value, int rows, qsizetype share) {
    if (value.isObject()) {
        QJsonObject record = value.toObject();
        for (auto field = record.begin(); field != record.end(); ++field) *field = grown(*field, rows, share);
        return record;
    }
    if (!value.isArray() || value.toArray().isEmpty()) return value;
    QJsonArray own;
    qsizetype bytes = 0;
    for (const QJsonValue element : value.toArray()) {
        own.append(grown(element, rows, share));
        bytes += written(own.last()).size() + 1;
    }
    const qsizetype fit = std::max<qsizetype>(own.size(), share / std::max<qsizetype>(1, bytes / own.size()));
    QJsonArray list;
    for (qsizetype row = 0; row < std::min<qsizetype>(rows, fit); ++row) list.append(own[row % own.size()]);
    return list;
}

}  // namespace

QJsonObject Flood::applied(const QJsonObject& record) const {
    return QJsonDocument::fromJson(applied(QJsonDocument(record).toJson(QJsonDocument::Compact))).object();
}

QByteArray Flood::applied(const QByteArray& reply) const {
    return applied(reply, room());
}

QByteArray Flood::applied(const QByteArray& reply, qsizetype room) const {
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject()) return reply;
    if (piece.isEmpty()) {
        const QJsonValue whole = document.object();
        return written(grown(whole, rows, room / std::max(1, listsIn(whole))));
    }
    int texts = 0;
    const QByteArray skeleton = written(marked(document.object(), {}, kept, texts));
    const QByteArray mark = written(kMark), one = written(piece).chopped(1).sliced(1);
    const qsizetype times =
        repeats > 0 ? repeats : std::max<qsizetype>(1, (room - skeleton.size()) / std::max(1, texts) / one.size());
    // Each text written in its place, so that the reply is the one copy held.
    QByteArray flooded;
    flooded.reserve(skeleton.size() + texts * (times * one.size() + 2));
    qsizetype from = 0;
    for (qsizetype at; (at = skeleton.indexOf(mark, from)) >= 0; from = at + mark.size()) {
        flooded.append(QByteArrayView(skeleton).sliced(from, at - from)).append('"');
        appendRepeated(flooded, one, times);
        flooded.append('"');
    }
    return flooded.append(QByteArrayView(skeleton).sliced(from));
}

QByteArray Flood::appliedToPage(const QByteArray& page) const {
    const qsizetype start = page.indexOf("<body>"), end = page.indexOf("</body>");
    if (start < 0 || end < start) return page;
    const QByteArrayView head = QByteArrayView(page).first(start + 6), tail = QByteArrayView(page).sliced(end);
    const qsizetype share = room() - head.size() - tail.size();
    const QByteArray own = page.sliced(head.size(), end - head.size()), one = piece.toHtmlEscaped().toUtf8();
    // Written in place, as a page of megabytes built by adding copies would hold several at once.
    QByteArray flooded = head.toByteArray();
    if (piece.isEmpty()) {
        appendRepeated(flooded, own, std::min<qsizetype>(rows, share / own.size()));
    } else {
        flooded.append("<p>");
        appendRepeated(flooded, one, repeats > 0 ? repeats : share / one.size());
        flooded.append("</p>");
    }
    return flooded.append(tail);
}

}  // namespace vantelo::sandbox

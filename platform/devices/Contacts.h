#pragma once

#include <QList>
#include <QString>

namespace vantelo {

struct Contact {
    QString name;
    QString phoneNumber;
};

// The address book. As it stands here it is that of a machine without one.
class Contacts {
public:
    virtual ~Contacts() = default;
    virtual QList<Contact> all() const { return {}; }
};

}  // namespace vantelo

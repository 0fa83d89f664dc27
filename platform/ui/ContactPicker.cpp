/*
 * Lists the address book in a table and hands the tapped contact's number to the callback.
 */
#include "platform/ui/ContactPicker.h"

#include "platform/devices/Contacts.h"
#include "platform/devices/Devices.h"
#include "platform/ui/Rows.h"
#include "platform/ui/TableView.h"

namespace vantelo::ui {

void ContactPicker::viewDidLoad() {
    setNavigationItem({"通讯录", {"取消"}});
    // The table's callbacks each hold this list by value, so a row keeps meaning the same contact
    // while the picker is open.
    const QList<Contact> contacts = devices().contacts->all();
    auto* table = new TableView;
    table->rowCount = [=](int) { return contacts.size(); };
    table->cell = [=](IndexPath index) {
        const Contact& contact = contacts[index.row];
        return column({listRow({grow(label(contact.name)), caption(contact.phoneNumber)}), separator()}, 0)
            ->filled(kWhite);
    };
    table->onSelect = [=, this](IndexPath index) {
        // Called before pop(), since the callback is a member of the screen being closed.
        onPicked_(contacts[index.row].phoneNumber);
        pop();
    };
    table->setEmptyText("没有联系人");
    table->reloadData();
    setContent(table);
}

}  // namespace vantelo::ui

/*
 * Builds the tenants page and carries its records between the form, the table and the tenants
 * table of the database. The optional selected_id_ is the state the handlers share: empty means
 * the form holds a new tenant, a value means it holds that stored one, and saving, deleting and
 * the history act on it. Choosing a row fills the form through load_tenant; a finished save,
 * update or delete clears the form and reads the list again. Each database step opens its own
 * connection inside a try block and reports its result after that block, when the connection is
 * already closed.
 */
#include "screens/tenants_page.h"

#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/table_look.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/schema.h"
#include "screens/contract_history.h"
#include "screens/record_page_look.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString TENANT_NO_SELECTION_TITLE = QStringLiteral("Δεν έχει επιλεγεί ενοικιαστής");
const QString TENANT_NO_SELECTION_TEXT = QStringLiteral("Επίλεξε πρώτα έναν ενοικιαστή από τον πίνακα.");

// The fixed sentence, an empty line and the database's own text.
QString tenant_db_message(const QString& sentence, const std::exception& e) {
    // what() returns plain bytes, so they are decoded as UTF-8 before being joined to the Greek
    // sentence.
    return sentence + "\n\n" + QString::fromUtf8(e.what());
}

// The field order is a contract: load_tenant and read_form fill the struct by position, so moving
// a field without changing them would put values under the wrong name.
struct TenantValues {
    QString full_name, company_name, tax_number, phone, email, address, notes;
};

// Binds the seven fields to parameters 1 to 7, in the column order that both the INSERT and the
// UPDATE list. The loop runs over pointers, so no string is copied for the list. A new field must
// be added here and in both statements, and it moves the id parameter of the UPDATE from 8 to 9.
void bind_tenant(SQLite::Statement& q, const TenantValues& v) {
    int index = 1;
    for (const QString* value : {&v.full_name, &v.company_name, &v.tax_number, &v.phone, &v.email, &v.address,
                                 &v.notes})
        q.bind(index++, value->toStdString());
}

}  // namespace

void show_tenants(QWidget* content_area) {
    clear_page_area(content_area);
    // Before anything is built: an older database lacks the column the form
    // and the list read. A failure is reported and the page is built anyway.
    try {
        // This runs at every opening of the page. If the column is still missing afterwards, the
        // SELECT in load_list fails too, since it names company_name, and the page shows with an
        // empty table.
        ensure_company_name_column();
    } catch (const std::exception& e) {
        show_error(content_area, RECORD_DB_ERROR_TITLE,
                   tenant_db_message("Δεν ήταν δυνατή η προσθήκη του πεδίου επωνυμίας εταιρείας.", e));
    }
    new TenantsPage(content_area);  // owned by the area from here on
}

TenantsPage::TenantsPage(QWidget* content_area) : content_area_(content_area) {
    setObjectName("tenants_page");
    RecordPageFrame frame = build_record_page(
        content_area, this, "Ενοικιαστές",
        "Πρόσθεσε νέο ενοικιαστή ή κάνε διπλό κλικ σε μία εγγραφή για επεξεργασία.", "Νέος ενοικιαστής",
        "Ιστορικό Ενοικιάσεων", "Καταχωρημένοι ενοικιαστές", "Κάνε διπλό κλικ σε μία γραμμή για επεξεργασία.");
    // The frame is a local value, so the widgets needed after construction are kept in members.
    form_title_ = frame.form_title;
    form_scroll_ = frame.form_scroll;
    connect(frame.history_button, &QPushButton::clicked, this, &TenantsPage::open_history);

    QVBoxLayout* fields = frame.fields;
    auto entry = [fields](const char* caption, const char* name) {
        FieldRow row = add_field_row(fields, caption, 12);
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setFont(page_font(10, false, FontFamily::Record));
        set_record_field_width(edit, 32);
        row.inputs->addWidget(edit);
        return edit;
    };
    full_name_ = entry("Ονοματεπώνυμο *", "full_name");
    company_name_ = entry("Επωνυμία εταιρείας", "company_name");
    tax_number_ = entry("ΑΦΜ", "tax_number");
    phone_ = entry("Τηλέφωνο", "phone");
    email_ = entry("Email", "email");
    address_ = entry("Διεύθυνση", "address");
    notes_ = add_notes_field(fields, 30, 4);

    buttons_ = add_record_form_buttons(fields, "Αποθήκευση ενοικιαστή", "Διαγραφή ενοικιαστή");

    // The seven headings follow the column order of the SELECT in load_list, which fills the cells
    // by position.
    table_ = add_record_table(frame.table_layout, "tenants_table",
                              {"ID", "Ονοματεπώνυμο", "Εταιρεία", "ΑΦΜ", "Τηλέφωνο", "Email", "Διεύθυνση"},
                              {180, 170, 100, 110, 180, 200});
    connect_record_actions(this, buttons_, table_);

    // Must come after the form and the table are built, because clear_form uses the fields, the
    // buttons, the scroll area and the table.
    clear_form();
    load_list();
    full_name_->setFocus();
}

// The old rows go before the query runs, so a failure leaves the table empty or holding just the
// rows read until then, not outdated ones.
void TenantsPage::load_list() {
    table_->clear_rows();
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db,
                            "SELECT id, full_name, company_name, tax_number, phone, email, address "
                            "FROM tenants ORDER BY id DESC");
        while (q.executeStep()) {
            const qint64 id = q.getColumn(0).getInt64();
            // The id is the first cell and columns 1 to 6 follow it. It is also passed separately
            // as the row's data, which gives load_selected the id without reading the displayed
            // text.
            QVariantList values{id};
            for (int column = 1; column <= 6; ++column) values << stored_text(column_text(q.getColumn(column)));
            table_->insert_row(values, {}, id);
        }
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, tenant_db_message("Δεν ήταν δυνατή η φόρτωση των ενοικιαστών.", e));
    }
}

void TenantsPage::load_selected() {
    const QVariant id = table_->selected_row_data();
    // Without a selected row there is nothing to load, and the form keeps its contents.
    if (!id.isValid()) return;
    load_tenant(id.toLongLong());
}

// Reads the whole record before touching the form, so a database error leaves the fields and
// selected_id_ as they were.
void TenantsPage::load_tenant(qint64 id) {
    bool found = false;
    TenantValues v;
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db,
                            "SELECT full_name, company_name, tax_number, phone, email, address, notes "
                            "FROM tenants WHERE id = ?");
        q.bind(1, static_cast<int64_t>(id));
        if (q.executeStep()) {
            found = true;
            v = {column_text(q.getColumn(0)), column_text(q.getColumn(1)), column_text(q.getColumn(2)),
                 column_text(q.getColumn(3)), column_text(q.getColumn(4)), column_text(q.getColumn(5)),
                 column_text(q.getColumn(6))};
        }
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, tenant_db_message("Δεν ήταν δυνατή η φόρτωση του ενοικιαστή.", e));
        return;
    }
    // The row can have been deleted since the list was read; reloading the list removes the
    // outdated line.
    if (!found) {
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Ο ενοικιαστής δεν υπάρχει πλέον στη βάση.");
        clear_form();
        load_list();
        return;
    }
    // From here on save_clicked updates this record instead of inserting a new one.
    selected_id_ = id;
    full_name_->setText(v.full_name);
    company_name_->setText(v.company_name);
    tax_number_->setText(v.tax_number);
    phone_->setText(v.phone);
    email_->setText(v.email);
    address_->setText(v.address);
    notes_->setPlainText(v.notes);
    form_title_->setText(tr_text("Επεξεργασία ενοικιαστή #") + QString::number(id));
    set_edit_mode(true);
    full_name_->setFocus();
}

// Tests the trimmed text, the same form in which read_form hands it on, so a name of three spaces
// counts as empty.
bool TenantsPage::validate_form() {
    if (full_name_->text().trimmed().isEmpty()) {
        show_warning(this, "Λείπει το ονοματεπώνυμο", "Γράψε το ονοματεπώνυμο του ενοικιαστή.");
        full_name_->setFocus();
        return false;
    }
    const QString email = email_->text().trimmed();
    // The email is optional. The test asks just for an @ somewhere: "a@b" passes, "ab" does not.
    if (!email.isEmpty() && !email.contains(u'@')) {
        show_warning(this, "Λανθασμένο email", "Το email πρέπει να περιέχει το σύμβολο @.");
        email_->setFocus();
        return false;
    }
    return true;
}

void TenantsPage::save_clicked() {
    // Tests whether an id is present, not its value, so an id of 0 would still lead to an update.
    if (selected_id_)
        update_loaded();
    else
        save_new();
}

namespace {
// Trims the ends of each value; line breaks inside the notes stay. A field left blank becomes an
// empty string and is stored as such, not as NULL.
TenantValues read_form(QLineEdit* name, QLineEdit* company, QLineEdit* tax, QLineEdit* phone, QLineEdit* email,
                       QLineEdit* address, QPlainTextEdit* notes) {
    return {name->text().trimmed(),  company->text().trimmed(), tax->text().trimmed(),
            phone->text().trimmed(), email->text().trimmed(),   address->text().trimmed(),
            notes->toPlainText().trimmed()};
}
}  // namespace

// If validation or the database fails, the function returns before clear_form, so the typed text
// stays for another try.
void TenantsPage::save_new() {
    if (!validate_form()) return;
    const TenantValues v =
        read_form(full_name_, company_name_, tax_number_, phone_, email_, address_, notes_);
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        SQLite::Statement q(db,
                            "INSERT INTO tenants (full_name, company_name, tax_number, phone, email, address, notes) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        bind_tenant(q, v);
        q.exec();
        // An exception before this point leaves the scope without a commit, and nothing is stored.
        tx.commit();
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, tenant_db_message("Δεν έγινε η αποθήκευση.", e));
        return;
    }
    show_info(this, "Επιτυχία", "Ο ενοικιαστής αποθηκεύτηκε επιτυχώς.");
    clear_form();
    load_list();
}

void TenantsPage::update_loaded() {
    // Guards the dereference of selected_id_ below, since this public method can also be called
    // without going through save_clicked.
    if (!require_loaded_record(this, selected_id_, TENANT_NO_SELECTION_TITLE, TENANT_NO_SELECTION_TEXT)) return;
    if (!validate_form()) return;
    const TenantValues v =
        read_form(full_name_, company_name_, tax_number_, phone_, email_, address_, notes_);
    bool gone = false;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        SQLite::Statement q(db,
                            "UPDATE tenants SET full_name = ?, company_name = ?, tax_number = ?, phone = ?, "
                            "email = ?, address = ?, notes = ? WHERE id = ?");
        bind_tenant(q, v);
        // bind_tenant has used parameters 1 to 7, so the id in the WHERE clause is number 8.
        q.bind(8, static_cast<int64_t>(*selected_id_));
        q.exec();
        // SQLite counts a matched row as changed even when the new values equal the old ones, so 0
        // means that the id no longer exists, not that nothing was edited.
        if (db.getChanges() == 0)
            gone = true;  // leaving the scope rolls back
        else
            tx.commit();
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, tenant_db_message("Δεν έγινε η ενημέρωση.", e));
        return;
    }
    if (gone) {
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Ο ενοικιαστής δεν βρέθηκε στη βάση.");
    } else {
        show_info(this, "Επιτυχία", "Τα στοιχεία του ενοικιαστή ενημερώθηκαν επιτυχώς.");
    }
    clear_form();
    load_list();
}

void TenantsPage::delete_loaded() {
    if (!require_loaded_record(this, selected_id_, TENANT_NO_SELECTION_TITLE, TENANT_NO_SELECTION_TEXT)) return;
    const qint64 id = *selected_id_;
    // The question names the tenant by the current form text, which may hold unsaved edits: "name
    // - company", or the name alone when the company is blank. The delete itself goes by id.
    QString description = full_name_->text().trimmed();
    const QString company = company_name_->text().trimmed();
    if (!company.isEmpty()) description += " - " + company;
    if (!ask_yes_no(this, "Επιβεβαίωση διαγραφής",
                    "Θέλεις σίγουρα να διαγράψεις τον ενοικιαστή:\n\n" + keep_as_typed(description) +
                        "\n\nΗ ενέργεια αυτή δεν μπορεί να αναιρεθεί."))
        return;

    // The contract check and the delete share one transaction, so both work on the same state of
    // the database. Just the Done path commits.
    enum class Outcome { Done, InUse, NotFound } outcome = Outcome::Done;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        if (count_by_id(db, "SELECT COUNT(*) FROM contracts WHERE tenant_id = ?", id) > 0)
            outcome = Outcome::InUse;
        else if (exec_by_id(db, "DELETE FROM tenants WHERE id = ?", id) == 0)
            outcome = Outcome::NotFound;
        else
            tx.commit();
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, tenant_db_message("Δεν έγινε η διαγραφή.", e));
        return;
    }
    if (outcome == Outcome::InUse) {
        show_warning(this, "Δεν μπορεί να διαγραφεί",
                     "Ο ενοικιαστής χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\n"
                     "Πρέπει πρώτα να διαγραφούν τα σχετικά συμφωνητικά.");
        // The tenant still exists, so the form keeps it loaded; the other two outcomes clear the
        // form and refresh the list.
        return;
    }
    if (outcome == Outcome::NotFound)
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Ο ενοικιαστής δεν βρέθηκε στη βάση.");
    else
        show_info(this, "Επιτυχία", "Ο ενοικιαστής διαγράφηκε επιτυχώς.");
    clear_form();
    load_list();
}

// Returns the page to new-tenant mode without touching the database or reloading the rows.
void TenantsPage::clear_form() {
    selected_id_.reset();
    for (QLineEdit* edit : {full_name_, company_name_, tax_number_, phone_, email_, address_}) edit->clear();
    notes_->clear();
    form_title_->setText(tr_text("Νέος ενοικιαστής"));
    set_edit_mode(false);
    reset_record_view(table_, form_scroll_);
    full_name_->setFocus();
}

// Changes the buttons alone. Callers set selected_id_ and the form title themselves, and the three
// must agree, or the save button would announce a different action from the one save_clicked
// takes.
void TenantsPage::set_edit_mode(bool editing) {
    set_record_edit_mode(buttons_, editing, "Αποθήκευση ενοικιαστή", "Ενημέρωση ενοικιαστή");
}

// Works without a loaded tenant too: selected_id_ is then passed on empty, and a blank name field
// is replaced by the general word for a tenant.
void TenantsPage::open_history() {
    const QString name = full_name_->text().trimmed();
    show_contract_history(content_area_, std::nullopt, selected_id_,
                          name.isEmpty() ? QStringLiteral("Ενοικιαστής") : name);
}

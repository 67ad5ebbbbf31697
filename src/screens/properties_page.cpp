/*
 * Builds the form and table for properties, and reads, writes and deletes their database rows
 * together with the copied certificate and photo files. Loading a row fills the widgets and the
 * pending attachment state; choosing, adding or removing an attachment changes just that state
 * until the user saves. Saving validates the form, collects its values, copies new files and
 * writes the rows in one transaction. Stored files that are no longer needed are deleted after the
 * commit, so a rollback never leaves a row pointing to a file this page has deleted. Afterwards
 * the form is cleared and the list is read again.
 */
#include "screens/properties_page.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/table_look.h"
#include "core/stored_files.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/paths.h"
#include "database/settings.h"
#include "screens/contract_history.h"
#include "screens/record_page_look.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These codes go into the database, while the combo box shows their translations, so renaming one
// here would leave existing rows with a code the list no longer offers.
const QStringList PROPERTY_TYPES = {"apartment", "house",   "office", "shop",
                                    "warehouse", "parking", "plot",   "other"};
// The statuses a user can pick. A row may hold another one; show_code then adds it to the list for
// as long as that record is shown.
const QStringList FORM_STATUSES = {"available", "rented", "renovation"};
// Unlike types and statuses, classes have no separate code: the text shown is the text stored.
const QStringList CERTIFICATE_CLASSES = {"A+", "A", "B+", "B", "C", "D", "E", "F", "G"};

const QString NO_SELECTION_TITLE = QStringLiteral("Δεν έχει επιλεγεί ακίνητο");
const QString NO_SELECTION_TEXT = QStringLiteral("Επίλεξε πρώτα ένα ακίνητο από τον πίνακα.");
const QString FILE_TITLE = QStringLiteral("Αρχείο");
const QString FILE_NOT_FOUND = QStringLiteral("Το αρχείο δεν βρέθηκε.");

// The message bytes are read as UTF-8, so Greek text in an error, such as a file name, stays
// readable in the dialog.
QString db_text(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The values of the form as they are stored: trimmed texts and codes.
struct PropertyValues {
    // type and status hold codes, not the translated words on screen; the two dates stay as typed
    // text.
    QString code, type, address, floor, status, notes, atak, kaek, issue, expiry, certificate_class;
    // Empty means that no area was given, and it is stored as NULL rather than as 0.
    std::optional<double> area;
};

// Binds the twelve form fields and the certificate path in the order of the
// INSERT and UPDATE statements below.
void bind_property(SQLite::Statement& q, const PropertyValues& v, const QString& certificate_path) {
    // Positions 1 to 13 must match the column order in both save_new and update_loaded. A column
    // added to one statement has to be added to the other and here, and the id that update_loaded
    // binds at 14 moves along.
    q.bind(1, v.code.toStdString());
    q.bind(2, v.type.toStdString());
    q.bind(3, v.address.toStdString());
    q.bind(4, v.floor.toStdString());
    // Calling bind with an index alone writes NULL, which keeps "no area" apart from a number.
    if (v.area)
        q.bind(5, *v.area);
    else
        q.bind(5);
    q.bind(6, v.status.toStdString());
    q.bind(7, v.notes.toStdString());
    q.bind(8, certificate_path.toStdString());
    q.bind(9, v.atak.toStdString());
    q.bind(10, v.kaek.toStdString());
    q.bind(11, v.issue.toStdString());
    q.bind(12, v.expiry.toStdString());
    q.bind(13, v.certificate_class.toStdString());
}

// The extended code is needed because the plain constraint code also covers foreign key and NOT
// NULL failures. Only a UNIQUE failure may be reported to the user as a code that is already
// taken.
bool is_unique_violation(const SQLite::Exception& e) {
    return e.getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE;
}

// Shows a stored value in a read-only list of codes. A value the list does
// not offer (a status "maintenance" of older data, a class typed elsewhere)
// gets an item of its own, so it is shown and written back unchanged.
void show_code(QComboBox* combo, const QString& value) {
    // A value the list already offers is just selected, and nothing is added.
    if (set_combo_code(combo, value)) return;
    // A display text that an older version stored ("Υπό συντήρηση") is
    // written back as its code; anything else stays as it was.
    const QString code = DISPLAY_TO_CANONICAL.value(value.trimmed(), value);
    // The item shows the translation but carries the code as its data, and that code is what
    // form_values reads back through combo_code.
    combo->addItem(tr_text(code), code);
    combo->setCurrentIndex(combo->count() - 1);
}

// Puts the buttons in one row with equal stretch, so they share the width evenly whatever the
// length of their translated captions.
QHBoxLayout* three_buttons(QPushButton* a, QPushButton* b, QPushButton* c) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (QPushButton* button : {a, b, c}) row->addWidget(button, 1);
    return row;
}

// Stacks a small caption over an input in a box of its own, so that several captioned inputs fit
// side by side in one form row. The box's layout takes over the parenting of the input.
QWidget* small_field(const QString& caption, QWidget* input) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(tr_text(caption));
    label->setFont(page_font(8, false, FontFamily::Record));
    layout->addWidget(label);
    layout->addWidget(input);
    return box;
}

}  // namespace

// ---- Pure parts ------------------------------------------------------------

AreaReading read_area(const QString& text) {
    // Blank text is valid and gives no number, so the area is optional. "85,5" becomes "85.5" and
    // reads as 85.5; "1.234,5" becomes "1.234.5", which is not a number and is refused. Callers
    // must look at valid before value, because a missing number alone does not tell blank input
    // from bad input.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {true, std::nullopt};
    QString number = trimmed;
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);  // C locale: "." decimals only
    if (!ok || !std::isfinite(value) || value <= 0) return {false, std::nullopt};
    return {true, value};
}

// A blank date passes because the certificate details are optional; other text must be something
// parse_stored_date can read.
bool certificate_date_ok(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || parse_stored_date(trimmed).isValid();
}

// Formats a stored area for the table and the form in a way that read_area can read again. No
// value gives an empty text.
QString area_text(const std::optional<double>& value) {
    if (!value) return QString();
    const double v = *value;
    // Whole numbers keep one decimal: 85 is shown as "85.0". Other values use up to 15 significant
    // digits without trailing zeros, so 85.5 stays "85.5". From 1e15 upwards the second format
    // also applies, as one decimal would mean nothing there.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(v, 'f', 1);
    return QString::number(v, 'g', 15);
}

// Backslashes are turned into slashes first, so "docs\pea.pdf" gives "pea.pdf" even where Qt does
// not treat the backslash as a separator. The result is for display; files are opened by their
// full path.
QString shown_file_name(const QString& path) {
    QString normal = path;
    normal.replace(u'\\', u'/');
    return QFileInfo(normal).fileName();
}

void show_properties(QWidget* content_area) {
    // The old page has to be gone before the new one builds its widgets into the same area.
    clear_page_area(content_area);
    new PropertiesPage(content_area);  // owned by the area from here on
}

// ---- The page --------------------------------------------------------------

PropertiesPage::PropertiesPage(QWidget* content_area) : content_area_(content_area) {
    setObjectName("properties_page");
    // The folder of the copies is made when the page opens, so the first
    // attachment never meets a missing folder.
    QDir(DATA_DIR()).mkpath(PROPERTIES_FOLDER);

    // The frame supplies the card, the scroll area, the history button and the layouts; the rest
    // of the constructor fills its field column from top to bottom, so the order of the blocks
    // below is the order on screen.
    RecordPageFrame frame = build_record_page(
        content_area, this, "Ακίνητα", "Πρόσθεσε νέο ακίνητο ή επίλεξε ένα από τον πίνακα για επεξεργασία.",
        "Νέο ακίνητο", "Ιστορικό Συμφωνητικών", "Καταχωρημένα ακίνητα",
        "Κάνε διπλό κλικ σε ένα ακίνητο για να το επεξεργαστείς.");
    form_title_ = frame.form_title;
    form_scroll_ = frame.form_scroll;
    connect(frame.history_button, &QPushButton::clicked, this, &PropertiesPage::open_history);

    QVBoxLayout* fields = frame.fields;
    // The shared recipe for single-line inputs. The entry has no parent at first; adding it to a
    // row's layout gives it one.
    auto entry = [](const char* name, int chars) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setFont(page_font(10, false, FontFamily::Record));
        set_record_field_width(edit, chars);
        return edit;
    };

    // The variable is reused for each field, so anything needed later, such as the row widgets to
    // hide, must be kept before the next assignment.
    FieldRow row = add_field_row(fields, "Κωδικός *", 12);
    code_ = entry("code", 30);
    row.inputs->addWidget(code_);

    row = add_field_row(fields, "Τύπος ακινήτου *", 12);
    type_ = new QComboBox;
    type_->setFont(page_font(10, false, FontFamily::Record));
    type_->setObjectName("property_type");
    set_combo_codes(type_, PROPERTY_TYPES);
    set_record_field_width(type_, 27);
    row.inputs->addWidget(type_);

    row = add_field_row(fields, "ΑΤΑΚ (κωδικός για ΕΝΦΙΑ/Ε9)", 12);
    row.row->setObjectName("atak_row");
    // Rows collected in greek_rows_ are hidden together further down when the setting is off. A
    // new field that belongs to this group must be added here as well.
    greek_rows_ << row.row;
    atak_ = entry("atak_code", 30);
    row.inputs->addWidget(atak_);
    QLabel* atak_hint = make_label(tr_text("π.χ. ΑΤΑΚ, Land Registry Title Number, Parcel Number — ανάλογα με τη χώρα"),
                                   8, false, RECORD_COLORS.hint, FontFamily::Record);
    atak_hint->setObjectName("atak_hint");
    atak_hint->setWordWrap(true);
    atak_hint->setFixedWidth(220);
    // The form's column hands a wrapped label only its one-line height; the English
    // text takes a third line, so the label claims the height of all its lines.
    atak_hint->setMinimumHeight(atak_hint->heightForWidth(220));
    row.inputs->addSpacing(3);
    row.inputs->addWidget(atak_hint);

    row = add_field_row(fields, "ΚΑΕΚ (κωδικός Κτηματολογίου)", 12);
    row.row->setObjectName("kaek_row");
    greek_rows_ << row.row;
    kaek_ = entry("kaek_code", 30);
    row.inputs->addWidget(kaek_);

    row = add_field_row(fields, "Διεύθυνση *", 12);
    address_ = entry("address", 30);
    row.inputs->addWidget(address_);

    row = add_field_row(fields, "Όροφος", 12);
    floor_ = entry("floor", 30);
    row.inputs->addWidget(floor_);

    row = add_field_row(fields, "Τετραγωνικά μέτρα", 12);
    area_ = entry("square_meters", 30);
    row.inputs->addWidget(area_);

    row = add_field_row(fields, "Κατάσταση", 20);
    status_ = new QComboBox;
    status_->setFont(page_font(10, false, FontFamily::Record));
    status_->setObjectName("status");
    set_combo_codes(status_, FORM_STATUSES);
    set_record_field_width(status_, 27);
    row.inputs->addWidget(status_);

    row = add_field_row(fields, "Πιστοποιητικό Ενεργειακής Απόδοσης", 20);
    // Starts empty; clear_form at the end of the constructor fills in the text through
    // refresh_certificate_label.
    certificate_label_ = make_label(QString(), 9, false, RECORD_COLORS.caption, FontFamily::Record);
    certificate_label_->setObjectName("certificate_label");
    certificate_label_->setTextFormat(Qt::PlainText);  // a file name, never markup
    certificate_label_->setWordWrap(true);
    certificate_label_->setFixedWidth(220);
    row.inputs->addWidget(certificate_label_);
    row.inputs->addSpacing(6);
    auto* choose_certificate_button = make_flat_button("Επιλογή", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    choose_certificate_button->setObjectName("certificate_choose");
    auto* open_certificate_button = make_flat_button("Άνοιγμα", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    open_certificate_button->setObjectName("certificate_open");
    auto* remove_certificate_button = make_flat_button("Αφαίρεση", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    remove_certificate_button->setObjectName("certificate_remove");
    row.inputs->addLayout(three_buttons(choose_certificate_button, open_certificate_button,
                                        remove_certificate_button));
    // Choosing and removing only change the pending state of the form; the database and the stored
    // files are touched when the user saves.
    connect(choose_certificate_button, &QPushButton::clicked, this, &PropertiesPage::choose_certificate);
    connect(open_certificate_button, &QPushButton::clicked, this, &PropertiesPage::open_certificate);
    connect(remove_certificate_button, &QPushButton::clicked, this, &PropertiesPage::remove_certificate);

    row = add_field_row(fields, "Στοιχεία ΠΕΑ (προαιρετικά)", 20);
    row.row->setObjectName("certificate_details_row");
    greek_rows_ << row.row;
    // Plain entries: with a calendar button each, the row of three would not
    // fit the card's fixed width.
    issue_date_ = entry("certificate_issue_date", 10);
    expiry_date_ = entry("certificate_expiry_date", 10);
    // Left without items here, since clear_form and load_property each fill it from the start.
    class_ = new QComboBox;
    class_->setFont(page_font(10, false, FontFamily::Record));
    class_->setObjectName("certificate_class");
    set_record_field_width(class_, 6);
    auto* details = new QHBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(6);
    details->addWidget(small_field("Έκδοση", issue_date_));
    details->addWidget(small_field("Λήξη", expiry_date_));
    details->addWidget(small_field("Κλάση", class_));
    details->addStretch(1);
    row.inputs->addLayout(details);

    row = add_field_row(fields, "Φωτογραφίες ακινήτου", 15);
    photo_list_ = new QListWidget;
    photo_list_->setObjectName("photo_list");
    photo_list_->setFont(page_font(10, false, FontFamily::Record));
    set_record_field_width(photo_list_, 32);
    set_height_lines(photo_list_, 5);
    row.inputs->addWidget(photo_list_);
    row.inputs->addSpacing(6);
    auto* add_photo_button = make_flat_button("Προσθήκη", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    add_photo_button->setObjectName("photo_add");
    auto* open_photo_button = make_flat_button("Άνοιγμα", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    open_photo_button->setObjectName("photo_open");
    auto* remove_photo_button = make_flat_button("Αφαίρεση", RECORD_COLORS.grey_button, 9, false, RECORD_BUTTON);
    remove_photo_button->setObjectName("photo_remove");
    row.inputs->addLayout(three_buttons(add_photo_button, open_photo_button, remove_photo_button));
    connect(add_photo_button, &QPushButton::clicked, this, &PropertiesPage::add_photos);
    connect(open_photo_button, &QPushButton::clicked, this, &PropertiesPage::open_photo);
    connect(remove_photo_button, &QPushButton::clicked, this, &PropertiesPage::remove_photo);

    notes_ = add_notes_field(fields, 28, 5);

    // The captions are those of the mode for a new record; set_edit_mode changes the save caption
    // when a property is loaded.
    buttons_ = add_record_form_buttons(fields, "Αποθήκευση ακινήτου", "Διαγραφή ακινήτου");

    // The switch is read once, when the page is built. Hidden rows keep
    // their inputs working, so a loaded property's values go back unchanged.
    QString greek_fields = QStringLiteral("1");
    try {
        // A setting that was never stored counts as "1", so the fields are shown by default.
        greek_fields = get_setting("greek_fields_enabled", "1");
    } catch (const std::exception&) {
        // Unreadable settings: show every field rather than hide data.
    }
    // Exactly "1" shows the fields, and any other stored value hides them. validate_form uses the
    // same flag to decide whether the dates are checked.
    greek_fields_shown_ = greek_fields == QLatin1String("1");
    if (!greek_fields_shown_)
        for (QWidget* greek_row : greek_rows_) greek_row->hide();

    table_ = add_record_table(frame.table_layout, "properties_table",
                              {"ID", "Κωδικός", "Τύπος", "Διεύθυνση", "Όροφος", "Τ.μ.", "Κατάσταση"},
                              {90, 110, 220, 70, 70, 120});
    // Needs the buttons and the table to exist already, so it comes after both are built.
    connect_record_actions(this, buttons_, table_);

    // clear_form touches nearly every widget, including the table and the scroll area, so it
    // cannot run before this point. It also puts the state into "new property" before the list is
    // read.
    clear_form();
    load_list();
    code_->setFocus();
}

// Reads the rows again, newest id first. The table is emptied before the query, so when the read
// fails no outdated rows stay beside the error message.
void PropertiesPage::load_list() {
    table_->clear_rows();
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db,
                            "SELECT id, code, property_type, address, floor, square_meters, status "
                            "FROM properties ORDER BY id DESC");
        while (q.executeStep()) {
            const qint64 id = q.getColumn(0).getInt64();
            // Type and status are passed as their stored codes, while the free texts go through
            // stored_text. The id given last becomes the row's data, which load_selected reads
            // back; the visible ID cell is not used for that.
            table_->insert_row({id, stored_text(column_text(q.getColumn(1))), column_text(q.getColumn(2)),
                                stored_text(column_text(q.getColumn(3))), stored_text(column_text(q.getColumn(4))),
                                area_text(column_number(q.getColumn(5))), column_text(q.getColumn(6))},
                               {}, id);
        }
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η φόρτωση των ακινήτων:\n" + db_text(e));
    }
}

void PropertiesPage::load_selected() {
    const QVariant id = table_->selected_row_data();
    // Without a selected row the data is invalid, and the form keeps what it shows.
    if (!id.isValid()) return;
    load_property(id.toLongLong());
}

// Loads one property into the form in two reads: first the property row, then its photos. The row
// goes into local variables first, so a failed query leaves the form and selected_id_ as they
// were.
void PropertiesPage::load_property(qint64 id) {
    bool found = false;
    PropertyValues v;
    QString certificate;
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db,
                            "SELECT code, property_type, address, floor, square_meters, status, notes, "
                            "energy_certificate_path, atak_code, kaek_code, energy_certificate_issue_date, "
                            "energy_certificate_expiry_date, energy_certificate_class FROM properties WHERE id = ?");
        q.bind(1, static_cast<int64_t>(id));
        if (q.executeStep()) {
            found = true;
            v.code = column_text(q.getColumn(0));
            v.type = column_text(q.getColumn(1));
            v.address = column_text(q.getColumn(2));
            v.floor = column_text(q.getColumn(3));
            v.area = column_number(q.getColumn(4));
            v.status = column_text(q.getColumn(5));
            v.notes = column_text(q.getColumn(6));
            certificate = column_text(q.getColumn(7));
            v.atak = column_text(q.getColumn(8));
            v.kaek = column_text(q.getColumn(9));
            v.issue = column_text(q.getColumn(10));
            v.expiry = column_text(q.getColumn(11));
            v.certificate_class = column_text(q.getColumn(12));
        }
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η φόρτωση του ακινήτου:\n" + db_text(e));
        return;
    }
    // The row can be gone although the table still lists it. The list is then refreshed and the
    // form falls back to a new property, so no later save aims at the missing id.
    if (!found) {
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Το ακίνητο δεν υπάρχει πλέον στη βάση.");
        load_list();
        clear_form();
        return;
    }

    // From here on the form belongs to this record: save_clicked updates it instead of inserting a
    // new one.
    selected_id_ = id;
    code_->setText(v.code);
    // The standard codes are set again before the value is shown, because show_code may have added
    // an extra item for the record loaded before.
    set_combo_codes(type_, PROPERTY_TYPES);
    // A blank stored type is shown as "apartment", and a blank status below as "available"; saving
    // the form then writes these codes to the row.
    show_code(type_, v.type.trimmed().isEmpty() ? QStringLiteral("apartment") : v.type);
    atak_->setText(v.atak);
    kaek_->setText(v.kaek);
    address_->setText(v.address);
    floor_->setText(v.floor);
    area_->setText(area_text(v.area));
    fill_status(v.status.trimmed().isEmpty() ? QStringLiteral("available") : v.status);
    notes_->setPlainText(v.notes);
    issue_date_->setText(v.issue);
    expiry_date_->setText(v.expiry);
    class_->clear();
    // The first item is blank so that a property can have no class, and choosing it stores an
    // empty text.
    class_->addItem(QString());
    class_->addItems(CERTIFICATE_CLASSES);
    if (!v.certificate_class.isEmpty()) {
        // findText compares the whole text and respects case, so a stored "a+" does not match
        // "A+". It gets an item of its own and is written back as it was.
        const int index = class_->findText(v.certificate_class);
        if (index >= 0) {
            class_->setCurrentIndex(index);
        } else {
            class_->addItem(v.certificate_class);
            class_->setCurrentIndex(class_->count() - 1);
        }
    }

    // Three fields describe the certificate: the path stored in the row, a newly picked file not
    // yet copied, and the wish to remove the stored one. Resetting the last two keeps a pending
    // change of the previous record from being applied to this one.
    stored_certificate_ = certificate;
    chosen_certificate_.clear();
    certificate_removed_ = false;
    refresh_certificate_label();

    photos_.clear();
    removed_photo_ids_.clear();
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT id, file_path FROM property_photos WHERE property_id = ? ORDER BY id");
        q.bind(1, static_cast<int64_t>(id));
        while (q.executeStep()) photos_.append({q.getColumn(0).getInt64(), column_text(q.getColumn(1))});
    } catch (const std::exception& e) {
        // A partly read list is dropped. The property itself stays loaded, and since
        // removed_photo_ids_ is empty too, saving it leaves its stored photo rows alone.
        photos_.clear();
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η φόρτωση των φωτογραφιών:\n" + db_text(e));
    }
    refresh_photo_list();

    form_title_->setText(tr_text("Επεξεργασία ακινήτου #") + QString::number(id));
    set_edit_mode(true);
    code_->setFocus();
}

// Resets the list to the standard statuses before showing one, so an unusual status added for one
// property is not offered for the next.
void PropertiesPage::fill_status(const QString& status) {
    set_combo_codes(status_, FORM_STATUSES);
    show_code(status_, status);
}

// Checks the fields in their order on the form and stops at the first failure, showing one message
// and putting the focus on that field. Both save paths call it before form_values, which does not
// report bad input itself.
bool PropertiesPage::validate_form() {
    auto fail = [this](const QString& title, const QString& text, QWidget* field, bool error) {
        if (error)
            show_error(this, title, text);
        else
            show_warning(this, title, text);
        // The focus moves after the message box is closed, so the user can type the correction at
        // once.
        field->setFocus();
        return false;
    };
    if (code_->text().trimmed().isEmpty())
        return fail("Λείπει ο κωδικός", "Γράψε έναν κωδικό για το ακίνητο.", code_, false);
    if (combo_code(type_).trimmed().isEmpty())
        return fail("Λείπει ο τύπος", "Επίλεξε τον τύπο του ακινήτου.", type_, false);
    if (address_->text().trimmed().isEmpty())
        return fail("Λείπει η διεύθυνση", "Γράψε τη διεύθυνση του ακινήτου.", address_, false);
    if (!read_area(area_->text()).valid)
        return fail("Λανθασμένα τετραγωνικά", "Τα τετραγωνικά πρέπει να είναι θετικός αριθμός.", area_, true);
    // With the Greek fields switched off the dates cannot be seen or fixed;
    // they are written back exactly as loaded, so they are not held against
    // the save.
    if (greek_fields_shown_) {
        for (QLineEdit* date : {issue_date_, expiry_date_})
            if (!certificate_date_ok(date->text()))
                return fail("Λάθος ημερομηνία", "Η ημερομηνία ΠΕΑ πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.", date, true);
    }
    return true;
}

// selected_id_ alone decides between the two paths: set by load_property, it means update; reset
// by clear_form, it means insert.
void PropertiesPage::save_clicked() {
    if (selected_id_)
        update_loaded();
    else
        save_new();
}

// Applies the pending photo changes inside the caller's open transaction and leaves the commit to
// the caller. Paths of removed photos are only collected in files_to_delete, because the files
// must survive if the transaction is rolled back. A copy that fails ends the save through the
// caller's FileCopyError branch.
void PropertiesPage::save_photos(SQLite::Database& db, qint64 property_id, QStringList& files_to_delete) {
    for (const qint64 photo_id : removed_photo_ids_) {
        // The path has to be read before the DELETE, as the row is the place that holds it. Asking
        // for the property id too keeps the statement from reaching a photo of another property.
        SQLite::Statement read(db, "SELECT file_path FROM property_photos WHERE id = ? AND property_id = ?");
        read.bind(1, static_cast<int64_t>(photo_id));
        read.bind(2, static_cast<int64_t>(property_id));
        // A photo row that has already disappeared needs no work, so it is skipped instead of
        // failing the whole save.
        if (!read.executeStep()) continue;
        const QString path = column_text(read.getColumn(0));
        // Ends the read before the same row is deleted.
        read.reset();
        SQLite::Statement remove(db, "DELETE FROM property_photos WHERE id = ? AND property_id = ?");
        remove.bind(1, static_cast<int64_t>(photo_id));
        remove.bind(2, static_cast<int64_t>(property_id));
        remove.exec();
        files_to_delete << path;
    }
    for (const Photo& photo : photos_) {
        // A photo with an id is already stored and copied; only those picked since loading have
        // none. Of two photos loaded and one added, just the added one is copied and inserted.
        if (photo.id) continue;
        const QString stored = copy_into_data_folder(photo.path, PROPERTIES_FOLDER, "photo", "photo");
        SQLite::Statement insert(db, "INSERT INTO property_photos (property_id, file_path) VALUES (?, ?)");
        insert.bind(1, static_cast<int64_t>(property_id));
        insert.bind(2, stored.toStdString());
        insert.exec();
    }
}

namespace {
// Collects the widgets' contents as trimmed values ready for bind_property. Hidden fields are read
// as well, which is how their loaded values return to the database.
PropertyValues form_values(const QLineEdit* code, const QComboBox* type, const QLineEdit* address,
                           const QLineEdit* floor, const QLineEdit* area, const QComboBox* status,
                           const QPlainTextEdit* notes, const QLineEdit* atak, const QLineEdit* kaek,
                           const QLineEdit* issue, const QLineEdit* expiry, const QComboBox* certificate_class) {
    PropertyValues v;
    v.code = code->text().trimmed();
    v.type = combo_code(type).trimmed();
    v.address = address->text().trimmed();
    v.floor = floor->text().trimmed();
    // An unreadable area would end up here as no value and be stored as NULL, which is why
    // validate_form must have passed first.
    v.area = read_area(area->text()).value;
    v.status = combo_code(status).trimmed();
    v.notes = notes->toPlainText().trimmed();
    v.atak = atak->text().trimmed();
    v.kaek = kaek->text().trimmed();
    v.issue = issue->text().trimmed();
    v.expiry = expiry->text().trimmed();
    v.certificate_class = certificate_class->currentText().trimmed();
    return v;
}
}  // namespace

// Stores the form as a new property with its certificate and photos, all within one transaction.
// On failure the form is left filled in, so the user can correct it and save again.
void PropertiesPage::save_new() {
    if (!validate_form()) return;
    const PropertyValues v = form_values(code_, type_, address_, floor_, area_, status_, notes_, atak_, kaek_,
                                         issue_date_, expiry_date_, class_);
    QStringList files_to_delete;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        const QString certificate = copy_into_data_folder(chosen_certificate_, PROPERTIES_FOLDER, "energy", "energy");
        SQLite::Statement insert(
            db,
            "INSERT INTO properties (code, property_type, address, floor, square_meters, status, notes, "
            "energy_certificate_path, atak_code, kaek_code, energy_certificate_issue_date, "
            "energy_certificate_expiry_date, energy_certificate_class) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bind_property(insert, v, certificate);
        insert.exec();
        // The new row id is taken right after the INSERT; once save_photos inserts a photo, the
        // connection's last id is that of the photo.
        save_photos(db, db.getLastInsertRowid(), files_to_delete);
        // Without this call the transaction is undone on leaving the scope, and each exception
        // below relies on that. The handlers go from specific to general; with std::exception
        // first, the others would never be reached.
        tx.commit();
    } catch (const FileCopyError& e) {
        // The transaction is rolled back: nothing of this attempt is stored.
        show_error(this, FILE_TITLE, "Δεν ήταν δυνατή η αποθήκευση:\n" + db_text(e));
        return;
    } catch (const SQLite::Exception& e) {
        if (is_unique_violation(e))
            show_error(this, "Υπάρχει ήδη", "Υπάρχει ήδη ακίνητο με αυτόν τον κωδικό.");
        else
            show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η αποθήκευση:\n" + db_text(e));
        return;
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η αποθήκευση:\n" + db_text(e));
        return;
    }
    // For a new property this list is empty, because its photos have no ids and remove_photo
    // records only photos that have one.
    for (const QString& path : files_to_delete) delete_stored_file(path, PROPERTIES_FOLDER);
    removed_photo_ids_.clear();
    show_info(this, "Επιτυχία", "Το ακίνητο αποθηκεύτηκε επιτυχώς.");
    // The form returns to "new property", so pressing save again does not insert the same data a
    // second time.
    clear_form();
    load_list();
}

// Writes the form over the loaded row, replaces or drops the certificate and applies the photo
// changes in one transaction. The validation and error handling follow save_new, but the row may
// have vanished in the meantime.
void PropertiesPage::update_loaded() {
    if (!require_loaded_record(this, selected_id_, NO_SELECTION_TITLE, NO_SELECTION_TEXT)) return;
    if (!validate_form()) return;
    const qint64 id = *selected_id_;
    const PropertyValues v = form_values(code_, type_, address_, floor_, area_, status_, notes_, atak_, kaek_,
                                         issue_date_, expiry_date_, class_);
    QStringList files_to_delete;
    // Remembers the missing row until the transaction has ended, so no message box waits for the
    // user while the database is held.
    bool gone = false;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        // Three outcomes are possible: the stored path is kept, a new copy replaces it, or it is
        // emptied. A newly picked file comes first. Picking one after a removal still queues the
        // old copy for deletion, since stored_certificate_ stays set until the form is reset.
        QString certificate = stored_certificate_;
        if (!chosen_certificate_.isEmpty()) {
            certificate = copy_into_data_folder(chosen_certificate_, PROPERTIES_FOLDER, "energy", "energy");
            if (!stored_certificate_.isEmpty()) files_to_delete << stored_certificate_;
        } else if (certificate_removed_) {
            certificate.clear();
            if (!stored_certificate_.isEmpty()) files_to_delete << stored_certificate_;
        }
        SQLite::Statement update(
            db,
            "UPDATE properties SET code = ?, property_type = ?, address = ?, floor = ?, square_meters = ?, "
            "status = ?, notes = ?, energy_certificate_path = ?, atak_code = ?, kaek_code = ?, "
            "energy_certificate_issue_date = ?, energy_certificate_expiry_date = ?, energy_certificate_class = ? "
            "WHERE id = ?");
        bind_property(update, v, certificate);
        // Follows the thirteen values of bind_property.
        update.bind(14, static_cast<int64_t>(id));
        update.exec();
        // SQLite counts the rows an UPDATE matches even when the values do not change, so 0 means
        // that the id no longer exists. The count must be read before save_photos runs other
        // statements on this connection.
        if (db.getChanges() == 0) {
            gone = true;  // leaving the scope rolls back
        } else {
            save_photos(db, id, files_to_delete);
            tx.commit();
        }
    } catch (const FileCopyError& e) {
        show_error(this, FILE_TITLE, "Δεν ήταν δυνατή η ενημέρωση:\n" + db_text(e));
        return;
    } catch (const SQLite::Exception& e) {
        if (is_unique_violation(e))
            show_error(this, "Υπάρχει ήδη", "Υπάρχει ήδη άλλο ακίνητο με αυτόν τον κωδικό.");
        else
            show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η ενημέρωση:\n" + db_text(e));
        return;
    } catch (const std::exception& e) {
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η ενημέρωση:\n" + db_text(e));
        return;
    }
    if (gone) {
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Το ακίνητο δεν βρέθηκε στη βάση.");
        clear_form();
        load_list();
        return;
    }
    // Only now that the commit holds are the dropped copies removed.
    for (const QString& path : files_to_delete) delete_stored_file(path, PROPERTIES_FOLDER);
    removed_photo_ids_.clear();
    show_info(this, "Επιτυχία", "Τα στοιχεία του ακινήτου ενημερώθηκαν επιτυχώς.");
    clear_form();
    load_list();
}

// Deletes the loaded property after a confirmation, unless a contract uses it. The transaction
// part only records an outcome; messages and file deletion wait until the connection is closed.
void PropertiesPage::delete_loaded() {
    if (!require_loaded_record(this, selected_id_, NO_SELECTION_TITLE, NO_SELECTION_TEXT)) return;
    const qint64 id = *selected_id_;
    const QString question = QStringLiteral("Θέλεις σίγουρα να διαγράψεις το ακίνητο «%1»;\n\n"
                                            "Η ενέργεια αυτή δεν μπορεί να αναιρεθεί.")
                                 .arg(keep_as_typed(code_->text().trimmed()));
    if (!ask_yes_no(this, "Επιβεβαίωση διαγραφής", question)) return;

    Outcome outcome = Outcome::Done;
    QStringList files_to_delete;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        // The check and the deletion share one transaction, so they act on the same state of the
        // contracts.
        if (count_by_id(db, "SELECT COUNT(*) FROM contracts WHERE property_id = ?", id) > 0) {
            outcome = Outcome::InUse;
        } else {
            // Photo and certificate paths are gathered first, since they cannot be looked up once
            // the rows are deleted.
            SQLite::Statement photos(db, "SELECT file_path FROM property_photos WHERE property_id = ? ORDER BY id");
            photos.bind(1, static_cast<int64_t>(id));
            while (photos.executeStep()) files_to_delete << column_text(photos.getColumn(0));
            SQLite::Statement certificate(db, "SELECT energy_certificate_path FROM properties WHERE id = ?");
            certificate.bind(1, static_cast<int64_t>(id));
            if (certificate.executeStep()) files_to_delete << column_text(certificate.getColumn(0));
            // The photo rows refer to the property, so they go before it.
            exec_by_id(db, "DELETE FROM property_photos WHERE property_id = ?", id);
            // If no property row was deleted, the commit is skipped, which also undoes the removal
            // of the photo rows above.
            if (exec_by_id(db, "DELETE FROM properties WHERE id = ?", id) == 0)
                outcome = Outcome::NotFound;
            else
                tx.commit();
        }
    } catch (const std::exception& e) {
        // Expenses refer to the property without cascading: the database's
        // refusal arrives here, and nothing was deleted.
        show_error(this, RECORD_DB_ERROR_TITLE, "Δεν ήταν δυνατή η διαγραφή:\n" + db_text(e));
        return;
    }
    switch (outcome) {
    case Outcome::InUse:
        show_warning(this, "Δεν μπορεί να διαγραφεί",
                     "Το ακίνητο χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\n"
                     "Πρέπει πρώτα να διαγραφούν τα σχετικά συμφωνητικά.");
        return;
    case Outcome::NotFound:
        show_warning(this, RECORD_NOT_FOUND_TITLE, "Το ακίνητο δεν βρέθηκε στη βάση.");
        clear_form();
        load_list();
        return;
    // This is the Done case, where the commit has succeeded and the files may go.
    default:
        break;
    }
    for (const QString& path : files_to_delete) delete_stored_file(path, PROPERTIES_FOLDER);
    show_info(this, "Επιτυχία", "Το ακίνητο διαγράφηκε επιτυχώς.");
    clear_form();
    load_list();
}

// Puts the form into the state of a new property: no loaded id, default codes, and no pending
// certificate or photo changes. It is also the way out of editing after a save, a deletion or a
// record that was not found, so any new per-record field must be reset here and in load_property.
void PropertiesPage::clear_form() {
    selected_id_.reset();
    for (QLineEdit* edit : {code_, atak_, kaek_, address_, floor_, area_}) edit->clear();
    notes_->clear();
    issue_date_->clear();
    expiry_date_->clear();
    set_combo_codes(type_, PROPERTY_TYPES);
    set_combo_code(type_, "apartment");
    fill_status("available");
    class_->clear();
    class_->addItem(QString());
    class_->addItems(CERTIFICATE_CLASSES);
    class_->setCurrentIndex(0);

    stored_certificate_.clear();
    chosen_certificate_.clear();
    certificate_removed_ = false;
    refresh_certificate_label();
    photos_.clear();
    // Ids left over here would be passed to the next save, so they are dropped together with the
    // photos.
    removed_photo_ids_.clear();
    refresh_photo_list();

    form_title_->setText(tr_text("Νέο ακίνητο"));
    set_edit_mode(false);
    reset_record_view(table_, form_scroll_);
    code_->setFocus();
}

void PropertiesPage::set_edit_mode(bool editing) {
    set_record_edit_mode(buttons_, editing, "Αποθήκευση ακινήτου", "Ενημέρωση ακινήτου");
}

// Shows the file that would be in force after saving: the newly picked one first, then the stored
// one unless it is marked for removal, otherwise the "no file" text. It has to be called after
// each change to the three certificate fields.
void PropertiesPage::refresh_certificate_label() {
    QString name;
    if (!chosen_certificate_.isEmpty())
        name = shown_file_name(chosen_certificate_);
    else if (!stored_certificate_.isEmpty() && !certificate_removed_)
        name = shown_file_name(stored_certificate_);
    // Stored copies have long names without blanks; a zero-width space after
    // each "_" lets the label wrap them instead of cutting them off.
    name.replace(u'_', QStringLiteral("_\u200B"));
    certificate_label_->setText(name.isEmpty() ? tr_text("Δεν έχει επιλεγεί αρχείο") : name);
    // The scrolling canvas does not ask for heights by width: reserve the
    // wrapped lines here so they never run under the buttons.
    certificate_label_->setMinimumHeight(certificate_label_->heightForWidth(certificate_label_->width()));
}

// Fills the list in the order of photos_, so that a list row is also the index in photos_.
// open_photo and remove_photo depend on this.
void PropertiesPage::refresh_photo_list() {
    photo_list_->clear();
    for (const Photo& photo : photos_) photo_list_->addItem(shown_file_name(photo.path));
}

void PropertiesPage::choose_certificate() {
    FileDialogOptions options;
    options.title = file_dialog_text("Επιλογή Πιστοποιητικού Ενεργειακής Απόδοσης");
    options.filters = {{file_dialog_text("Όλα τα αρχεία"), "*"},
                       {file_dialog_text("Έγγραφα"), "*.pdf *.jpg *.jpeg *.png"}};
    const QString path = ask_open_file(this, options);
    // A cancelled dialog gives an empty path and leaves the earlier choice or removal in place.
    if (path.isEmpty()) return;
    // Only the path is remembered; the file is copied when saving, so it must still exist at that
    // time.
    chosen_certificate_ = path;
    // A new choice takes back an earlier removal.
    certificate_removed_ = false;
    refresh_certificate_label();
}

namespace {
// Opens an attached file, or says that it is not there.
void open_attached(QWidget* parent, const QString& path) {
    // No path and a path without a file lead to the same message. A folder does not count as a
    // file either.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        show_warning(parent, FILE_TITLE, FILE_NOT_FOUND);
        return;
    }
    const ShellResult result = open_with_associated_program(path);
    if (!result) show_error(parent, FILE_TITLE, result.error);
}
}  // namespace

void PropertiesPage::open_certificate() {
    QString path;
    // Uses the same order of preference as the label, so the button opens the file that is named
    // there. A picked file is opened from its own place, while a stored path must first be
    // resolved to a full one. With neither, the path stays empty and open_attached says the file
    // was not found.
    if (!chosen_certificate_.isEmpty())
        path = chosen_certificate_;
    else if (!certificate_removed_ && !stored_certificate_.isEmpty())
        path = resolve_stored_path(stored_certificate_);
    open_attached(this, path);
}

void PropertiesPage::remove_certificate() {
    // Drops both a new choice and the stored certificate in one step. stored_certificate_ itself
    // is kept, because update_loaded needs it to know which copy to delete.
    chosen_certificate_.clear();
    certificate_removed_ = true;
    refresh_certificate_label();
}

void PropertiesPage::add_photos() {
    FileDialogOptions options;
    options.title = file_dialog_text("Προσθήκη φωτογραφιών ακινήτου");
    options.filters = {{file_dialog_text("Όλα τα αρχεία"), "*"},
                       {file_dialog_text("Εικόνες"), "*.jpg *.jpeg *.png *.webp"}};
    const QStringList paths = ask_open_files(this, options);
    // The missing id marks the photo as not yet saved. The paths are not compared with those
    // already listed, so picking a file twice lists it twice.
    for (const QString& path : paths) photos_.append({std::nullopt, path});
    if (!paths.isEmpty()) refresh_photo_list();
}

void PropertiesPage::open_photo() {
    const int row = photo_list_->currentRow();
    // The current row can remain set when nothing is selected, so both are checked before the row
    // is used as an index into photos_.
    if (row < 0 || row >= photos_.size() || photo_list_->selectedItems().isEmpty()) {
        show_warning(this, "Φωτογραφία", "Επίλεξε πρώτα μια φωτογραφία από τη λίστα.");
        return;
    }
    const Photo& photo = photos_.at(row);
    // A stored photo has a path that needs resolving, while a newly added one still has the path
    // from the file dialog.
    open_attached(this, photo.id ? resolve_stored_path(photo.path) : photo.path);
}

void PropertiesPage::remove_photo() {
    const int row = photo_list_->currentRow();
    if (row < 0 || row >= photos_.size() || photo_list_->selectedItems().isEmpty()) {
        show_warning(this, "Φωτογραφία", "Επίλεξε πρώτα μια φωτογραφία από τη λίστα.");
        return;
    }
    // The entry is taken out by value, so its id is still available after the list has changed.
    const Photo photo = photos_.takeAt(row);
    // Only stored photos need to be remembered for deletion at the next save; one that was never
    // saved simply leaves the list, and the user's own file is not touched.
    if (photo.id) removed_photo_ids_.append(*photo.id);
    refresh_photo_list();
}

void PropertiesPage::open_history() {
    const QString code = code_->text().trimmed();
    // The caption uses the code as it currently stands in the form, even if it is not saved yet,
    // and a general word when the field is blank. selected_id_ is empty when no property is
    // loaded.
    show_contract_history(content_area_, selected_id_, std::nullopt,
                          code.isEmpty() ? QStringLiteral("Ακίνητο") : code);
}

/*
 * Builds the tabbed settings page from one read of the stored settings, kept in settings_, and
 * writes the choices back when the save button is pressed. Saving runs from save() through
 * save_values(), which checks and stores the values, to apply_saved_settings(), which calls the
 * owner's callback so that they take effect. Bank links, backup, restore and the data transfer
 * have their own buttons and act at once, without waiting for Save. The constructor must read the
 * settings and create tabs_ before the build methods run, since they use both. When that read
 * fails, settings_read_ blocks saving, so that the defaults on screen cannot overwrite the stored
 * values.
 */
#include "screens/settings_page.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/product.h"
#include "app/page_look.h"
#include "core/backup.h"
#include "core/settings_rules.h"
#include "core/translation.h"
#include "core/widgets/toggle_switch.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "screens/data_transfer.h"
#include "screens/record_page_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Kept in Greek, the source language of the texts: labels pass them through tr_text() where they
// are shown, and the dialogs receive them as they are.
const QString SETTINGS_PAGE_TITLE = QStringLiteral("Ρυθμίσεις");
const QString BANK_LINKS_TITLE = QStringLiteral("Τραπεζικοί Σύνδεσμοι");
const QString RESTORE_TITLE = QStringLiteral("Επαναφορά");
constexpr int NOTE_WIDTH = 650;

// The character count sets the width of the field; no limit is put on the length of what is typed.
QLineEdit* entry(const char* name, int chars) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFont(page_font(10));
    set_width_chars(edit, chars);
    return edit;
}

QString settings_native(const QString& path) { return QDir::toNativeSeparators(path); }

// The whole message is marked to be left as it is, since it comes from the system or a library and
// not from the program's own Greek texts.
QString settings_error_text(const std::exception& e) { return keep_as_typed(QString::fromUtf8(e.what())); }

// A backup's own message is composed in Greek with its paths and the
// system's reasons marked, so it is translated around them.
QString backup_error_text(const BackupError& e) { return QString::fromUtf8(e.what()); }

// Said when Save is pressed on a page whose settings could not be read.
const QString SETTINGS_NOT_READ_TEXT = QStringLiteral(
    "Οι ρυθμίσεις δεν διαβάστηκαν, γι' αυτό δεν αποθηκεύονται: τα πεδία δεν δείχνουν τις αποθηκευμένες τιμές. "
    "Άνοιξε ξανά τη σελίδα.");

// The stored form of a switch. The tabs compare with "1" when reading it back, so any other stored
// text counts as off.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// A widget can hold one layout at a time, so the area is cleared before the new layout is
// installed. The page becomes a child of content_area, which then owns it.
void show_settings(QWidget* content_area, std::function<void()> on_apply, const QString& edition_name) {
    clear_page_area(content_area);
    auto* layout = new QVBoxLayout(content_area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsPage(std::move(on_apply), edition_name, content_area));
}

// Reads the settings, builds the tabs and adds the save button below them. A failed read is
// reported, and the page is still built, with the controls at their defaults.
SettingsPage::SettingsPage(std::function<void()> on_apply, const QString& edition_name, QWidget* parent)
    : QWidget(parent), on_apply_(std::move(on_apply)) {
    setObjectName("settings_page");
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below names the object, so that it does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#settings_page { background: %1; }").arg(COLORS.value("background")));
    setFont(page_font(10));

    // Every control starts from its setting, read once; a missing key takes
    // the control's default.
    try {
        settings_ = get_all_settings();
    } catch (const std::exception& e) {
        // save_values() checks this flag and refuses to write while it is false.
        settings_read_ = false;
        show_error(this, SETTINGS_PAGE_TITLE, "Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.\n\n" + settings_error_text(e));
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(30, 24, 30, 22);
    page->setSpacing(0);
    QLabel* title = make_label(tr_text(SETTINGS_PAGE_TITLE), 24, true, color("title"));
    title->setObjectName("settings_title");
    page->addWidget(title);
    page->addSpacing(4);
    page->addWidget(
        make_label(tr_text("Γλώσσα, νόμισμα, στοιχεία ιδιοκτήτη, ειδοποιήσεις, backup και τραπεζικοί σύνδεσμοι."), 10,
                   false, color("muted")));
    page->addSpacing(15);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("settings_tabs");
    tabs_->setDocumentMode(false);
    // The selected tab takes the card colour, the same as the pane beneath it, and the others take
    // the border colour. The placeholders are filled by number, so %5, the font, may stand before
    // %3 in the text.
    tabs_->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid %1; background: %2; }"
                                        "QTabBar::tab { padding: 7px 14px; font-family: '%5'; font-size: 10pt; }"
                                        "QTabBar::tab:selected { background: %2; color: %3; font-weight: bold; }"
                                        "QTabBar::tab:!selected { background: %1; color: %4; }")
                             .arg(COLORS.value("border"), COLORS.value("card"), COLORS.value("title"),
                                  COLORS.value("text"), font_family_name(FontFamily::Page)));
    // The stretch gives spare height to the tabs and keeps the save button at the bottom edge.
    page->addWidget(tabs_, 1);

    // The order of these calls is the order of the tabs on screen, because add_tab() appends.
    build_language_tab();
    build_currency_tab();
    build_owner_tab();
    build_greek_fields_tab();
    build_notifications_tab();
    build_backup_tab();
    build_bank_links_tab();
    build_about_tab(edition_name);

    page->addSpacing(18);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* save_button = make_flat_button("Αποθήκευση και εφαρμογή", BLUE_BUTTON, 10, true, SETTINGS_BUTTON);
    save_button->setObjectName("save_settings_button");
    connect(save_button, &QPushButton::clicked, this, &SettingsPage::save);
    bottom->addWidget(save_button);
    page->addLayout(bottom);
}

// Appends a tab with an empty card and returns the card's layout for the caller to fill. The tab
// widget takes ownership of the card. Spacing is zero, so the build methods set their gaps with
// addSpacing().
QVBoxLayout* SettingsPage::add_tab(const QString& greek_title) {
    auto* card = new QWidget;
    card->setObjectName("settings_tab_card");
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("QWidget#settings_tab_card { background: %1; }").arg(COLORS.value("card")));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 22, 24, 22);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tabs_->addTab(card, tr_text(greek_title));
    return layout;
}

void SettingsPage::build_language_tab() {
    QVBoxLayout* tab = add_tab("Γλώσσα");
    tab->addWidget(make_label(tr_text("Γλώσσα εφαρμογής"), 12, true, color("title")));
    tab->addSpacing(12);
    language_ = new QComboBox;
    language_->setObjectName("language_combo");
    // The item data is the stored code, so the choice reads back the same
    // whichever language the list is shown in.
    language_->addItem(tr_text("Ελληνικά"), QStringLiteral("el"));
    language_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    // The index follows the order of the two items above. A missing setting selects Greek, and a
    // stored value other than "el" selects English, the same rule save_values() applies when
    // writing.
    language_->setCurrentIndex(settings_.value("language", "el") == QLatin1String("el") ? 0 : 1);
    set_width_chars(language_, 24, 40);
    tab->addWidget(language_);
    tab->addStretch(1);
}

void SettingsPage::build_currency_tab() {
    QVBoxLayout* tab = add_tab("Νόμισμα");
    tab->addWidget(make_label(tr_text("Νόμισμα εμφάνισης"), 12, true, color("title")));
    tab->addSpacing(12);
    currency_ = new QComboBox;
    currency_->setObjectName("currency_combo");
    // The items are added in the order of CURRENCIES and nothing else is inserted, because
    // save_values() uses the chosen index to look up the code in that table.
    for (const Currency& currency : CURRENCIES) currency_->addItem(tr_text(currency.label), currency.code);
    const int stored = currency_->findData(settings_.value("currency", DEFAULT_CURRENCY));
    // findData() returns -1 for a code that is not in the table; the default currency is then
    // selected instead of leaving the box without a choice.
    currency_->setCurrentIndex(stored >= 0 ? stored : currency_->findData(QString(DEFAULT_CURRENCY)));
    set_width_chars(currency_, 30, 40);
    tab->addWidget(currency_);
    tab->addSpacing(10);
    tab->addWidget(wrapped(
        make_label(tr_text("Αλλάζει μόνο το σύμβολο που εμφανίζεται στα ποσά (π.χ. € → $) — δεν κάνει μετατροπή "
                           "νομίσματος, ούτε επηρεάζει τους ήδη καταχωρημένους αριθμούς."),
                   9, false, color("muted")),
        NOTE_WIDTH));
    tab->addStretch(1);
}

// The grid holds captions in rows 0 and 2 and their fields in rows 1 and 3; the address spans both
// columns.
void SettingsPage::build_owner_tab() {
    QVBoxLayout* tab = add_tab("Στοιχεία Ιδιοκτήτη");
    tab->addWidget(make_label(tr_text("Στοιχεία Ιδιοκτήτη / Εκμισθωτή"), 12, true, color("title")));
    tab->addSpacing(6);
    tab->addWidget(
        wrapped(make_label(tr_text("Χρησιμοποιούνται σε αποδείξεις και στην εξαγωγή για τον Βοηθό Γραφειοκρατίας."), 9,
                           false, color("muted")),
                NOTE_WIDTH));
    tab->addSpacing(16);

    auto* grid_holder = new QWidget;
    auto* grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->addWidget(make_label(tr_text("Ονοματεπώνυμο / Επωνυμία"), 9, false, color("text")), 0, 0);
    grid->addWidget(make_label(tr_text("ΑΦΜ"), 9, false, color("text")), 0, 1);
    // What the user typed goes into the entries and back unchanged: owner
    // details never pass through the translation layer.
    owner_name_ = entry("owner_name", 40);
    owner_name_->setText(settings_.value("owner_name"));
    owner_tax_number_ = entry("owner_tax_number", 20);
    owner_tax_number_->setText(settings_.value("owner_tax_number"));
    grid->addWidget(owner_name_, 1, 0);
    grid->addWidget(owner_tax_number_, 1, 1, Qt::AlignLeft);
    QLabel* address_label = make_label(tr_text("Διεύθυνση"), 9, false, color("text"));
    address_label->setContentsMargins(0, 12, 0, 0);
    grid->addWidget(address_label, 2, 0, 1, 2);
    owner_address_ = entry("owner_address", 60);
    owner_address_->setText(settings_.value("owner_address"));
    grid->addWidget(owner_address_, 3, 0, 1, 2, Qt::AlignLeft);
    tab->addWidget(grid_holder);
    tab->addStretch(1);
}

void SettingsPage::build_greek_fields_tab() {
    QVBoxLayout* tab = add_tab("Ελληνικά Πεδία");
    tab->addWidget(make_label(tr_text("Ελληνικά Πεδία & Γραφειοκρατία"), 12, true, color("title")));
    tab->addSpacing(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The fields are on when the setting has not been stored yet.
    greek_fields_ = new ToggleSwitch(nullptr, settings_.value("greek_fields_enabled", "1") == QLatin1String("1"));
    greek_fields_->setObjectName("greek_fields_switch");
    row->addWidget(greek_fields_);
    row->addWidget(
        make_label(tr_text("Ενεργοποίηση ελληνικών πεδίων (ΑΤΑΚ, ΚΑΕΚ, ΠΕΑ, Ψηφιακό Τέλος, Βοηθός Γραφειοκρατίας)"), 10,
                   false, color("text")));
    row->addStretch(1);
    tab->addLayout(row);
    tab->addSpacing(12);
    tab->addWidget(wrapped(
        make_label(tr_text("Απενεργοποίησέ τα αν διαχειρίζεσαι ακίνητα εκτός Ελλάδας — το Zelvanor θα λειτουργεί ως "
                           "γενικό πρόγραμμα διαχείρισης ακινήτων, χωρίς τα ελληνικά φορολογικά/γραφειοκρατικά "
                           "πεδία."),
                   9, false, color("muted")),
        NOTE_WIDTH));
    tab->addStretch(1);
}

void SettingsPage::build_notifications_tab() {
    QVBoxLayout* tab = add_tab("Ειδοποιήσεις");
    // add_tab() has just appended this tab, so it is the last one. The pointer is kept for
    // save_values(), which brings the tab to the front when the number of days is not accepted.
    notifications_tab_ = tabs_->widget(tabs_->count() - 1);
    notifications_ = new QCheckBox(tr_text("Αυτόματες ειδοποιήσεις για λήξεις συμφωνητικών"));
    notifications_->setObjectName("expiry_notifications_check");
    notifications_->setChecked(settings_.value("expiry_notifications_enabled", "1") == QLatin1String("1"));
    tab->addWidget(notifications_);
    tab->addSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(make_label(tr_text("Ειδοποίηση πριν από"), 10, false, color("text")));
    row->addSpacing(8);
    notification_days_ = entry("notification_days", 8);
    // The stored text is shown without a check; parse_notification_days() judges it when the page
    // is saved.
    notification_days_->setText(settings_.value("expiry_notification_days", "30"));
    row->addWidget(notification_days_);
    row->addSpacing(8);
    row->addWidget(make_label(tr_text("ημέρες"), 10, false, color("text")));
    row->addStretch(1);
    tab->addLayout(row);
    tab->addSpacing(14);
    tab->addWidget(
        wrapped(make_label(tr_text("Ο έλεγχος γίνεται αυτόματα κατά την εκκίνηση και εμφανίζει αναδυόμενο μήνυμα και "
                                   "ειδοποίηση Windows."),
                           9, false, color("muted")),
                NOTE_WIDTH));
    tab->addStretch(1);
}

void SettingsPage::build_backup_tab() {
    QVBoxLayout* tab = add_tab("Backup");
    tab->addWidget(make_label(tr_text("Φάκελος αντιγράφων ασφαλείας"), 12, true, color("title")));
    tab->addSpacing(10);
    auto* folder_row = new QHBoxLayout;
    folder_row->setSpacing(8);
    auto* folder = new QLineEdit;
    folder->setObjectName("backup_folder");
    // The folder is shown for information and cannot be changed here, in keeping with
    // save_values(), which writes the folder in use and not the text of this field.
    folder->setReadOnly(true);
    folder->setText(settings_native(get_backups_folder()));  // made if missing
    folder_row->addWidget(folder, 1);
    QPushButton* open_button = make_flat_button("Άνοιγμα Φακέλου Zelvanor", BLUE_BUTTON, 9, true, SETTINGS_BUTTON);
    open_button->setObjectName("open_folder_button");
    connect(open_button, &QPushButton::clicked, this, &SettingsPage::open_folder);
    folder_row->addWidget(open_button);
    tab->addLayout(folder_row);
    tab->addSpacing(12);

    auto_backup_ = new QCheckBox(tr_text("Αυτόματο backup κατά την έξοδο"));
    auto_backup_->setObjectName("auto_backup_check");
    // Off when nothing is stored, unlike the expiry notifications and the Greek fields, which
    // start on.
    auto_backup_->setChecked(settings_.value("auto_backup", "0") == QLatin1String("1"));
    tab->addWidget(auto_backup_);
    tab->addSpacing(10);

    // When the last backup (by hand or on exit) was taken.
    last_backup_ = make_label(QString(), 9, false, color("muted"));
    last_backup_->setObjectName("last_backup");
    // The line ends with a value from the database, which is to be shown literally and not read as
    // rich text.
    last_backup_->setTextFormat(Qt::PlainText);
    // Must come after the label is created, since it writes into last_backup_.
    show_last_backup();
    tab->addWidget(last_backup_);
    tab->addSpacing(6);

    // A path exactly as stored: never translated, never read as markup.
    QLabel* database = make_label(QString(), 9, false, color("muted"));
    database->setTextFormat(Qt::PlainText);
    database->setText(tr_text("Βάση:") + QLatin1Char(' ') + settings_native(DATABASE_FILE()));
    database->setObjectName("database_path");
    database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tab->addWidget(database);
    tab->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton* backup_button = make_flat_button("Δημιουργία Backup", GREEN_BUTTON, 10, true, SETTINGS_BUTTON);
    backup_button->setObjectName("create_backup_button");
    connect(backup_button, &QPushButton::clicked, this, &SettingsPage::do_backup);
    QPushButton* restore_button = make_flat_button("Επαναφορά Backup", RED_BUTTON, 10, true, SETTINGS_BUTTON);
    restore_button->setObjectName("restore_backup_button");
    connect(restore_button, &QPushButton::clicked, this, &SettingsPage::do_restore);
    buttons->addWidget(backup_button);
    buttons->addWidget(restore_button);
    buttons->addStretch(1);
    tab->addLayout(buttons);
    tab->addSpacing(22);

    // Everything out in a form any program reads, and a landlord's own
    // records in from a spreadsheet.
    tab->addWidget(make_label(tr_text("Εξαγωγή και εισαγωγή δεδομένων"), 12, true, color("title")));
    tab->addSpacing(6);
    tab->addWidget(wrapped(make_label(tr_text("Όλοι οι πίνακες σε ένα βιβλίο Excel ή σε αρχεία CSV· εισαγωγή "
                                              "ακινήτων, ενοικιαστών, συμβολαίων, πληρωμών και εξόδων από xlsx, "
                                              "ods ή CSV, με προεπισκόπηση πριν γραφτεί οτιδήποτε."),
                                      9, false, color("muted")),
                           NOTE_WIDTH));
    tab->addSpacing(10);
    auto* transfer = new QHBoxLayout;
    transfer->setSpacing(8);
    QPushButton* export_button = make_flat_button("Εξαγωγή όλων των δεδομένων", BLUE_BUTTON, 10, true, SETTINGS_BUTTON);
    export_button->setObjectName("export_all_button");
    // The second argument chooses the form of the export: false for the Excel workbook, true for
    // the CSV files. The two buttons differ in nothing else.
    connect(export_button, &QPushButton::clicked, this, [this] { export_all_data(this, false); });
    QPushButton* csv_button = make_flat_button("Εξαγωγή σε CSV", SLATE_BUTTON, 10, true, SETTINGS_BUTTON);
    csv_button->setObjectName("export_csv_button");
    connect(csv_button, &QPushButton::clicked, this, [this] { export_all_data(this, true); });
    QPushButton* import_button = make_flat_button("Εισαγωγή δεδομένων", VIOLET_BUTTON, 10, true, SETTINGS_BUTTON);
    import_button->setObjectName("import_data_button");
    connect(import_button, &QPushButton::clicked, this, [this] { import_data(this); });
    transfer->addWidget(export_button);
    transfer->addWidget(csv_button);
    transfer->addWidget(import_button);
    transfer->addStretch(1);
    tab->addLayout(transfer);
    tab->addStretch(1);
}

// Puts a scrolling list of the links above the fixed entry fields, and fills the list through
// refresh_bank_links() once its widget and layout exist.
void SettingsPage::build_bank_links_tab() {
    QVBoxLayout* tab = add_tab(BANK_LINKS_TITLE);
    tab->addWidget(make_label(tr_text(BANK_LINKS_TITLE), 12, true, color("title")));
    tab->addSpacing(6);
    tab->addWidget(wrapped(
        make_label(tr_text("Αποθήκευσε συνδέσμους προς το e-banking της τράπεζάς σου, για γρήγορη πρόσβαση από τις "
                           "Πληρωμές."),
                   9, false, color("muted")),
        NOTE_WIDTH));
    tab->addSpacing(12);

    // However many links there are, the entries below stay in view.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("bank_links_scroll");
    // Lets the list follow the width of the scroll area. The horizontal bar is off, so without
    // this, wide rows would be cut with no way to reach their buttons.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(COLORS.value("card")));
    bank_links_list_ = new QWidget;
    bank_links_list_->setObjectName("bank_links_list");
    bank_links_list_->setAttribute(Qt::WA_StyledBackground, true);
    bank_links_list_->setStyleSheet(
        QStringLiteral("QWidget#bank_links_list { background: %1; }").arg(COLORS.value("card")));
    auto* list_layout = new QVBoxLayout(bank_links_list_);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(3);
    // Keeps a few rows together at the top instead of spreading them over the height of the list.
    list_layout->setAlignment(Qt::AlignTop);
    scroll->setWidget(bank_links_list_);
    tab->addWidget(scroll, 1);
    tab->addSpacing(14);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(make_label(tr_text("Όνομα τράπεζας"), 9, false, color("text")), 0, 0);
    grid->addWidget(make_label(tr_text("Σύνδεσμος (URL)"), 9, false, color("text")), 0, 1);
    bank_name_ = entry("bank_name", 22);
    bank_url_ = entry("bank_url", 40);
    grid->addWidget(bank_name_, 1, 0);
    grid->addWidget(bank_url_, 1, 1);
    QPushButton* add_button = make_flat_button("+ Προσθήκη", GREEN_BUTTON, 9, true, SETTINGS_BUTTON);
    add_button->setObjectName("add_link_button");
    connect(add_button, &QPushButton::clicked, this, &SettingsPage::add_link);
    // Enter in the address field does the same as the add button; the name field has no such
    // shortcut.
    connect(bank_url_, &QLineEdit::returnPressed, this, &SettingsPage::add_link);
    grid->addWidget(add_button, 1, 2);
    // Column 3 is empty and takes the spare width, so the fields and the button stay together on
    // the left.
    grid->setColumnStretch(3, 1);
    tab->addLayout(grid);

    refresh_bank_links();
}

void SettingsPage::build_about_tab(const QString& edition_name) {
    QVBoxLayout* tab = add_tab("Σχετικά");
    QString product = APP_TITLE;
    // The edition name follows the title after a space; with an empty name the title stands alone
    // and no trailing space is left.
    if (!edition_name.isEmpty()) product += QLatin1Char(' ') + edition_name;
    QLabel* name = make_label(QString(), 18, true, color("title"));
    name->setTextFormat(Qt::PlainText);
    name->setText(product);
    name->setObjectName("about_product");
    tab->addWidget(name);
    tab->addSpacing(4);
    tab->addWidget(make_label(tr_text("Έκδοση 1.0"), 11, false, color("muted")));
    tab->addSpacing(18);

    // The two captions follow the language setting read with the page, each
    // written out in that language.
    const bool greek = settings_.value("language", "el") == QLatin1String("el");
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* updates = make_flat_button(QString(), BLUE_BUTTON, 9, true, SETTINGS_BUTTON);
    updates->setText(greek ? QStringLiteral("Έλεγχος για ενημερώσεις") : QStringLiteral("Check for updates"));
    updates->setObjectName("check_updates_button");
    auto* support = make_flat_button(QString(), BLUE_BUTTON, 9, true, SETTINGS_BUTTON);
    support->setText(greek ? QStringLiteral("Υποστήριξη") : QStringLiteral("Support"));
    support->setObjectName("support_button");
    // Both buttons lead to the same method, which opens the program's website in the browser.
    connect(updates, &QPushButton::clicked, this, &SettingsPage::open_website);
    connect(support, &QPushButton::clicked, this, &SettingsPage::open_website);
    buttons->addWidget(updates);
    buttons->addWidget(support);
    buttons->addStretch(1);
    tab->addLayout(buttons);
    tab->addStretch(1);
}

// ---- Saving ------------------------------------------------------------

bool SettingsPage::save_values() {
    // The controls show defaults when the read has failed, and saving them would replace the real
    // settings.
    if (!settings_read_) {
        show_error(this, SETTINGS_PAGE_TITLE, SETTINGS_NOT_READ_TEXT);
        return false;
    }
    // Whatever the box holds, one of two codes is stored: "el" for Greek and "en" for anything
    // else.
    const QString language =
        language_->currentData().toString() == QLatin1String("el") ? QStringLiteral("el") : QStringLiteral("en");

    // Checked before the first write, so that a number of days that is not accepted leaves the
    // stored settings as they were.
    const std::optional<int> days = parse_notification_days(notification_days_->text());
    if (!days) {
        show_error(this, SETTINGS_PAGE_TITLE, "Οι ημέρες ειδοποίησης πρέπει να είναι αριθμός.");
        // The field may be on a tab that is not showing, so its tab is opened first; then the text
        // gets the focus and is selected, ready to be typed over.
        tabs_->setCurrentWidget(notifications_tab_);
        notification_days_->setFocus();
        notification_days_->selectAll();
        return false;
    }

    // By position in the currency table, so the shown label's language never
    // matters.
    const int index = currency_->currentIndex();
    // The index is -1 when nothing is selected. The range check catches that as well as an index
    // past the end of the table, and falls back to the default currency.
    const QString currency =
        index >= 0 && index < int(CURRENCIES.size()) ? CURRENCIES[size_t(index)].code : QString(DEFAULT_CURRENCY);

    try {
        set_setting("language", language);
        set_setting("currency", currency);
        // For information only: backups always go to the Backups folder.
        set_setting("backup_folder", settings_native(get_backups_folder()));
        set_setting("auto_backup", flag(auto_backup_->isChecked()));
        set_setting("expiry_notifications_enabled", flag(notifications_->isChecked()));
        // Stores the number that was parsed, not the text as typed.
        set_setting("expiry_notification_days", QString::number(*days));
        set_setting("greek_fields_enabled", flag(greek_fields_->get()));
        // Outer spaces are removed from the owner's details before they are stored; the rest stays
        // as typed.
        set_setting("owner_name", owner_name_->text().trimmed());
        set_setting("owner_tax_number", owner_tax_number_->text().trimmed());
        set_setting("owner_address", owner_address_->text().trimmed());
    } catch (const std::exception& e) {
        // Returning false also stops save(), so neither the success message nor the callback
        // follows a failed write.
        show_error(this, SETTINGS_PAGE_TITLE, "Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων.\n\n" + settings_error_text(e));
        return false;
    }
    return true;
}

// The message comes before apply_saved_settings(), because applying replaces this page, and the
// page is the parent of the message box.
void SettingsPage::save() {
    if (!save_values()) return;
    show_info(this, SETTINGS_PAGE_TITLE, "Οι ρυθμίσεις αποθηκεύτηκαν.");
    apply_saved_settings();
}

void SettingsPage::apply_saved_settings() {
    // The callback is optional. Without one the values stay stored, and the page remains open.
    if (!on_apply_) return;
    // The main window re-reads the settings and replaces this page with the
    // dashboard (the page is deleted once this click has finished). A database
    // that cannot be read is reported here rather than escaping the click.
    try {
        on_apply_();
    } catch (const std::exception& e) {
        show_error(this, SETTINGS_PAGE_TITLE, "Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.\n\n" + settings_error_text(e));
    }
}

// ---- Bank links ----------------------------------------------------------

void SettingsPage::refresh_bank_links() {
    // The cast relies on build_bank_links_tab(), which gives this widget a QVBoxLayout. This
    // method runs at the end of that build and again after a link is added or deleted.
    auto* layout = static_cast<QVBoxLayout*>(bank_links_list_->layout());
    // The rows go at once from the list; a row whose button is being clicked
    // is deleted only when its click has finished.
    for (QWidget* child : bank_links_list_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The loop goes over a list already collected, so taking children away inside it does not
        // disturb it. Labels and buttons inside a row are not visited separately; they are deleted
        // with their row.
        layout->removeWidget(child);
        child->hide();
        // Without a parent the old row no longer counts among the list's children, although it
        // still exists until deleteLater() takes effect.
        child->setParent(nullptr);
        child->deleteLater();
    }

    std::vector<BankLink> links;
    try {
        links = get_bank_links();
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η φόρτωση των συνδέσμων.\n\n" + settings_error_text(e));
    }
    if (links.empty()) {
        QLabel* empty = make_label(tr_text("Δεν έχεις προσθέσει ακόμα κανέναν σύνδεσμο."), 9, false, color("muted"));
        empty->setObjectName("bank_links_empty");
        empty->setParent(bank_links_list_);
        layout->addWidget(empty);
        // With no links the single line of text is the whole content of the list, and there are no
        // rows to build.
        return;
    }
    for (const BankLink& link : links) {
        QFrame* row = make_card("bank_link_row", CardLook(), bank_links_list_);
        row->setProperty("link_id", link.id);
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(10, 6, 10, 6);
        row_layout->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // The name and address exactly as the user typed them: never
        // translated, never read as markup.
        QLabel* name = make_label(QString(), 10, true, color("title"));
        // The format is set before the text, so that a name containing something like a tag is
        // shown letter by letter.
        name->setTextFormat(Qt::PlainText);
        name->setText(link.name);
        name->setObjectName("bank_link_name");
        QLabel* address = make_label(QString(), 8, false, color("muted"));
        address->setTextFormat(Qt::PlainText);
        address->setText(link.url);
        address->setObjectName("bank_link_url");
        texts->addWidget(name);
        texts->addWidget(address);
        row_layout->addLayout(texts, 1);
        QPushButton* remove = make_flat_button("Διαγραφή", RED_BUTTON, 9, true, SETTINGS_BUTTON);
        remove->setObjectName("bank_link_delete");
        QPushButton* open = make_flat_button("Άνοιγμα", BLUE_BUTTON, 9, true, SETTINGS_BUTTON);
        open->setObjectName("bank_link_open");
        // The click comes after this loop has ended and the links vector is gone, so the handlers
        // capture their own copies of the id and the address.
        const qint64 id = link.id;
        const QString url = link.url;
        connect(remove, &QPushButton::clicked, this, [this, id] { delete_link(id); });
        connect(open, &QPushButton::clicked, this, [this, url] { open_link(url); });
        row_layout->addWidget(remove);
        row_layout->addWidget(open);
        layout->addWidget(row);
    }
}

// Checks the two fields, stores the link and rebuilds the list. When storing fails, the fields
// keep what was typed, so the user can correct it and try again.
void SettingsPage::add_link() {
    const QString name = bank_name_->text().trimmed();
    const QString address = bank_url_->text().trimmed();
    // Both texts are already trimmed, so a field holding nothing but spaces counts as empty. When
    // both are empty, the focus goes to the name.
    if (name.isEmpty() || address.isEmpty()) {
        show_warning(this, BANK_LINKS_TITLE, "Συμπλήρωσε όνομα και σύνδεσμο.");
        (name.isEmpty() ? bank_name_ : bank_url_)->setFocus();
        return;
    }
    try {
        // The typed address passes through bank_link_address() first, and its result is what gets
        // stored. An exception from either call is reported below.
        add_bank_link(name, bank_link_address(address));
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η προσθήκη του συνδέσμου.\n\n" + settings_error_text(e));
        return;
    }
    bank_name_->clear();
    bank_url_->clear();
    refresh_bank_links();
}

// Deletes by the id captured with the row's button. If that fails the list is left standing;
// otherwise it is read again from the database.
void SettingsPage::delete_link(qint64 link_id) {
    try {
        delete_bank_link(link_id);
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η διαγραφή του συνδέσμου.\n\n" + settings_error_text(e));
        return;
    }
    // This runs inside the click of a button in a row being removed, which is why the refresh puts
    // off the deletion of the rows.
    refresh_bank_links();
}

void SettingsPage::open_link(const QString& address) {
    // Only a web address (http or https) is ever opened: the desktop layer
    // refuses anything else, so a stored text can never start a program.
    const ShellResult result = open_web_address(address);
    if (!result.ok)
        show_error(this, BANK_LINKS_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:\n" + keep_as_typed(address) + "\n\n" +
                       result.error);
}

// Works like open_link() with the fixed address of the program, and reports a failure under the
// program's title.
void SettingsPage::open_website() {
    const ShellResult result = open_web_address(ZELVANOR_WEBSITE);
    if (!result.ok)
        show_error(this, APP_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:\n" + keep_as_typed(ZELVANOR_WEBSITE) + "\n\n" +
                       result.error);
}

// ---- Folder, backup and restore -------------------------------------------

void SettingsPage::open_folder() {
    // The folder opened is the one returned by ensure_user_folders(), not the path shown in the
    // field beside the button.
    const QString folder = ensure_user_folders();
    const ShellResult result = open_path_or_browser(folder);
    if (!result.ok)
        show_error(this, APP_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο φάκελος:\n" + keep_as_typed(settings_native(folder)) + "\n\n" +
                       result.error);
}

// Shows the value held in settings_ and does not ask the database, so a caller that knows of a
// newer backup must update settings_ first, as do_backup() does.
void SettingsPage::show_last_backup() {
    const QString when = settings_.value("last_backup").trimmed();
    // The stored time is joined on after the caption has been translated, so it stays as stored.
    // An empty or blank value shows that there is no backup yet.
    last_backup_->setText(when.isEmpty() ? tr_text("Τελευταίο backup: κανένα ακόμα")
                                         : tr_text("Τελευταίο backup:") + QLatin1Char(' ') + when);
}

// Makes the backup in the Backups folder, brings the line about the last backup up to date and
// then reports the path of the new file.
void SettingsPage::do_backup() {
    try {
        const QString path = create_backup(get_backups_folder());
        // Read back from the database instead of being taken from the clock here, so that the line
        // shows the value actually stored.
        settings_.insert("last_backup", get_setting("last_backup"));
        show_last_backup();
        show_info(this, "Backup", "Δημιουργήθηκε:\n" + keep_as_typed(settings_native(path)));
    } catch (const BackupError& e) {
        // A BackupError has its own handler because its Greek text can be translated around the
        // marked parts, while the message of another exception is shown unchanged.
        show_error(this, "Backup", backup_error_text(e));
    } catch (const std::exception& e) {
        show_error(this, "Backup", settings_error_text(e));
    }
}

// Goes through choosing a file, confirming, restoring, updating the tables and applying the
// settings. A failure at any of the last steps is reported in a message box, and a failed restore
// or update ends the method before the settings are applied.
void SettingsPage::do_restore() {
    FileDialogOptions options;
    options.title = file_dialog_text("Επαναφορά Backup");
    options.folder = get_backups_folder();
    options.filters = {{"SQLite backup", "*.db"}, {file_dialog_text("Όλα τα αρχεία"), "*.*"}};
    const QString source = ask_open_file(this, options);
    if (source.isEmpty()) return;
    // The question comes after the file is chosen and before the database is touched, so both
    // leaving the dialog and answering no change nothing.
    if (!ask_yes_no(this, RESTORE_TITLE, "Θα αντικατασταθεί η τρέχουσα βάση. Να συνεχίσω;")) return;

    // The restore checks that the file is a database of this program and
    // leaves the current one untouched when it is not.
    QString safety;
    try {
        // The returned path is that of the safety backup. It is kept outside the try block because
        // both later messages, of success and of a failed update, show it to the user.
        safety = restore_backup(source);
    } catch (const BackupError& e) {
        show_error(this, RESTORE_TITLE, backup_error_text(e));
        return;
    } catch (const std::exception& e) {
        show_error(this, RESTORE_TITLE, settings_error_text(e));
        return;
    }
    // Every page opens its own connection, so the restored data is what the
    // next page reads; a backup of an older version first gets the tables and
    // columns of this one, as at start-up.
    try {
        // Has its own try block because the database has already been replaced by now: a failure
        // here must say so and name the safety backup, unlike a failed restore.
        create_database();
    } catch (const std::exception& e) {
        show_error(this, RESTORE_TITLE,
                   "Η βάση επαναφέρθηκε, αλλά δεν ήταν δυνατή η ενημέρωσή της.\nBackup ασφαλείας:\n" +
                       keep_as_typed(settings_native(safety)) + "\n\n" + settings_error_text(e));
        return;
    }
    // Shown before the settings are applied, since the page that carries the message is replaced
    // in the next step.
    show_info(this, RESTORE_TITLE, "Ολοκληρώθηκε.\nBackup ασφαλείας:\n" + keep_as_typed(settings_native(safety)));
    // The restored settings (language, currency ...) take effect at once;
    // the page is replaced by the dashboard.
    apply_saved_settings();
}

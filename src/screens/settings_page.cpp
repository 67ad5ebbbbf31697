#include "screens/settings_page.h"

#include "core/colors.h"
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/pages.h"
#include "core/backup.h"
#include "core/settings_rules.h"
#include "core/translation.h"
#include "core/widgets/toggle_switch.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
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

const QString PAGE_TITLE = QStringLiteral("Ρυθμίσεις");
const QString BANK_LINKS_TITLE = QStringLiteral("Τραπεζικοί Σύνδεσμοι");
const QString RESTORE_TITLE = QStringLiteral("Επαναφορά");
constexpr int NOTE_WIDTH = 650;

QString font_style(int point_size, bool bold) {
    return QStringLiteral("font-family: 'Segoe UI'; font-size: %1pt; font-weight: %2;")
        .arg(point_size)
        .arg(bold ? "bold" : "normal");
}

// A label of the page's own wording, translated on its way in.
QLabel* text_label(const QString& greek, int point_size, bool bold, const QString& color_key) {
    auto* label = new QLabel(tr_text(greek));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; %2")
                             .arg(COLORS.value(color_key), font_style(point_size, bold)));
    return label;
}

// A label that shows stored text (a name, an address, a path) exactly as
// stored: never translated, never read as markup.
QLabel* stored_label(const QString& text, int point_size, bool bold, const QString& color_key) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; %2")
                             .arg(COLORS.value(color_key), font_style(point_size, bold)));
    return label;
}

QLabel* section_title(const QString& greek) { return text_label(greek, 12, true, "title"); }

// An explanatory note: muted, wrapped at 650 pixels, left-justified.
QLabel* note_label(const QString& greek) {
    QLabel* label = text_label(greek, 9, false, "muted");
    label->setWordWrap(true);
    // A wrapped label left to itself asks for a narrow column; the notes
    // read as one block 650 pixels wide.
    label->setFixedWidth(NOTE_WIDTH);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* flat_button(const QString& greek, const QString& color_key, const QString& pressed_key, int point_size,
                         bool bold) {
    auto* button = new QPushButton(tr_text(greek));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                         "padding: 7px 16px; %3 }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(COLORS.value(color_key), COLORS.value(pressed_key), font_style(point_size, bold)));
    return button;
}

// About `chars` average characters of the widget's font, as an entry
// "40 characters wide".
void fit_chars(QWidget* widget, int chars, int extra = 14) {
    widget->setFixedWidth(widget->fontMetrics().averageCharWidth() * chars + extra);
}

QLineEdit* entry(const char* name, int chars) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFont(QFont("Segoe UI", 10));
    fit_chars(edit, chars);
    return edit;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString error_text(const std::exception& e) { return keep_as_typed(QString::fromUtf8(e.what())); }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void show_settings(QWidget* content_area, std::function<void()> on_apply, const QString& edition_name) {
    clear_page_area(content_area);
    auto* layout = new QVBoxLayout(content_area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsPage(std::move(on_apply), edition_name, content_area));
}

SettingsPage::SettingsPage(std::function<void()> on_apply, const QString& edition_name, QWidget* parent)
    : QWidget(parent), on_apply_(std::move(on_apply)) {
    setObjectName("settings_page");
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#settings_page { background: %1; }").arg(COLORS.value("background")));
    setFont(QFont("Segoe UI", 10));

    // Every control starts from its setting, read once; a missing key takes
    // the control's default.
    try {
        settings_ = get_all_settings();
    } catch (const std::exception& e) {
        show_error(this, PAGE_TITLE, "Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.\n\n" + error_text(e));
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(30, 24, 30, 22);
    page->setSpacing(0);
    QLabel* title = text_label(PAGE_TITLE, 24, true, "title");
    title->setObjectName("settings_title");
    page->addWidget(title);
    page->addSpacing(4);
    page->addWidget(text_label("Γλώσσα, νόμισμα, στοιχεία ιδιοκτήτη, ειδοποιήσεις, backup και τραπεζικοί σύνδεσμοι.",
                               10, false, "muted"));
    page->addSpacing(15);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("settings_tabs");
    tabs_->setDocumentMode(false);
    tabs_->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid %1; background: %2; }"
                                        "QTabBar::tab { padding: 7px 14px; font-family: 'Segoe UI'; font-size: 10pt; }"
                                        "QTabBar::tab:selected { background: %2; color: %3; font-weight: bold; }"
                                        "QTabBar::tab:!selected { background: %1; color: %4; }")
                             .arg(COLORS.value("border"), COLORS.value("card"), COLORS.value("title"),
                                  COLORS.value("text")));
    page->addWidget(tabs_, 1);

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
    QPushButton* save_button = flat_button("Αποθήκευση και εφαρμογή", "blue", "blue_dark", 10, true);
    save_button->setObjectName("save_settings_button");
    connect(save_button, &QPushButton::clicked, this, &SettingsPage::save);
    bottom->addWidget(save_button);
    page->addLayout(bottom);
}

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
    tab->addWidget(section_title("Γλώσσα εφαρμογής"));
    tab->addSpacing(12);
    language_ = new QComboBox;
    language_->setObjectName("language_combo");
    // The item data is the stored code, so the choice reads back the same
    // whichever language the list is shown in.
    language_->addItem(tr_text("Ελληνικά"), QStringLiteral("el"));
    language_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language_->setCurrentIndex(settings_.value("language", "el") == QLatin1String("el") ? 0 : 1);
    fit_chars(language_, 24, 40);
    tab->addWidget(language_);
    tab->addStretch(1);
}

void SettingsPage::build_currency_tab() {
    QVBoxLayout* tab = add_tab("Νόμισμα");
    tab->addWidget(section_title("Νόμισμα εμφάνισης"));
    tab->addSpacing(12);
    currency_ = new QComboBox;
    currency_->setObjectName("currency_combo");
    for (const Currency& currency : CURRENCIES) currency_->addItem(tr_text(currency.label), currency.code);
    const int stored = currency_->findData(settings_.value("currency", DEFAULT_CURRENCY));
    currency_->setCurrentIndex(stored >= 0 ? stored : currency_->findData(QString(DEFAULT_CURRENCY)));
    fit_chars(currency_, 30, 40);
    tab->addWidget(currency_);
    tab->addSpacing(10);
    tab->addWidget(note_label("Αλλάζει μόνο το σύμβολο που εμφανίζεται στα ποσά (π.χ. € → $) — δεν κάνει μετατροπή "
                              "νομίσματος, ούτε επηρεάζει τους ήδη καταχωρημένους αριθμούς."));
    tab->addStretch(1);
}

void SettingsPage::build_owner_tab() {
    QVBoxLayout* tab = add_tab("Στοιχεία Ιδιοκτήτη");
    tab->addWidget(section_title("Στοιχεία Ιδιοκτήτη / Εκμισθωτή"));
    tab->addSpacing(6);
    tab->addWidget(note_label("Χρησιμοποιούνται σε αποδείξεις και στην εξαγωγή για τον Βοηθό Γραφειοκρατίας."));
    tab->addSpacing(16);

    auto* grid_holder = new QWidget;
    auto* grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->addWidget(text_label("Ονοματεπώνυμο / Επωνυμία", 9, false, "text"), 0, 0);
    grid->addWidget(text_label("ΑΦΜ", 9, false, "text"), 0, 1);
    // What the user typed goes into the entries and back unchanged: owner
    // details never pass through the translation layer.
    owner_name_ = entry("owner_name", 40);
    owner_name_->setText(settings_.value("owner_name"));
    owner_tax_number_ = entry("owner_tax_number", 20);
    owner_tax_number_->setText(settings_.value("owner_tax_number"));
    grid->addWidget(owner_name_, 1, 0);
    grid->addWidget(owner_tax_number_, 1, 1, Qt::AlignLeft);
    QLabel* address_label = text_label("Διεύθυνση", 9, false, "text");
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
    tab->addWidget(section_title("Ελληνικά Πεδία & Γραφειοκρατία"));
    tab->addSpacing(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    greek_fields_ = new ToggleSwitch(nullptr, settings_.value("greek_fields_enabled", "1") == QLatin1String("1"));
    greek_fields_->setObjectName("greek_fields_switch");
    row->addWidget(greek_fields_);
    row->addWidget(text_label(
        "Ενεργοποίηση ελληνικών πεδίων (ΑΤΑΚ, ΚΑΕΚ, ΠΕΑ, Ψηφιακό Τέλος, Βοηθός Γραφειοκρατίας)", 10, false, "text"));
    row->addStretch(1);
    tab->addLayout(row);
    tab->addSpacing(12);
    tab->addWidget(note_label("Απενεργοποίησέ τα αν διαχειρίζεσαι ακίνητα εκτός Ελλάδας — το Zelvanor θα λειτουργεί ως "
                              "γενικό πρόγραμμα διαχείρισης ακινήτων, χωρίς τα ελληνικά φορολογικά/γραφειοκρατικά "
                              "πεδία."));
    tab->addStretch(1);
}

void SettingsPage::build_notifications_tab() {
    QVBoxLayout* tab = add_tab("Ειδοποιήσεις");
    notifications_tab_ = tabs_->widget(tabs_->count() - 1);
    notifications_ = new QCheckBox(tr_text("Αυτόματες ειδοποιήσεις για λήξεις συμφωνητικών"));
    notifications_->setObjectName("expiry_notifications_check");
    notifications_->setChecked(settings_.value("expiry_notifications_enabled", "1") == QLatin1String("1"));
    tab->addWidget(notifications_);
    tab->addSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(text_label("Ειδοποίηση πριν από", 10, false, "text"));
    row->addSpacing(8);
    notification_days_ = entry("notification_days", 8);
    notification_days_->setText(settings_.value("expiry_notification_days", "30"));
    row->addWidget(notification_days_);
    row->addSpacing(8);
    row->addWidget(text_label("ημέρες", 10, false, "text"));
    row->addStretch(1);
    tab->addLayout(row);
    tab->addSpacing(14);
    tab->addWidget(note_label("Ο έλεγχος γίνεται αυτόματα κατά την εκκίνηση και εμφανίζει αναδυόμενο μήνυμα και "
                              "ειδοποίηση Windows."));
    tab->addStretch(1);
}

void SettingsPage::build_backup_tab() {
    QVBoxLayout* tab = add_tab("Backup");
    tab->addWidget(section_title("Φάκελος αντιγράφων ασφαλείας"));
    tab->addSpacing(10);
    auto* folder_row = new QHBoxLayout;
    folder_row->setSpacing(8);
    auto* folder = new QLineEdit;
    folder->setObjectName("backup_folder");
    folder->setReadOnly(true);
    folder->setText(native(get_backups_folder()));  // made if missing
    folder_row->addWidget(folder, 1);
    QPushButton* open_button = flat_button("Άνοιγμα Φακέλου Zelvanor", "blue", "blue_dark", 9, true);
    open_button->setObjectName("open_folder_button");
    connect(open_button, &QPushButton::clicked, this, &SettingsPage::open_folder);
    folder_row->addWidget(open_button);
    tab->addLayout(folder_row);
    tab->addSpacing(12);

    auto_backup_ = new QCheckBox(tr_text("Αυτόματο backup κατά την έξοδο"));
    auto_backup_->setObjectName("auto_backup_check");
    auto_backup_->setChecked(settings_.value("auto_backup", "0") == QLatin1String("1"));
    tab->addWidget(auto_backup_);
    tab->addSpacing(10);

    QLabel* database = stored_label(tr_text("Βάση:") + QLatin1Char(' ') + native(DATABASE_FILE()), 9, false, "muted");
    database->setObjectName("database_path");
    database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tab->addWidget(database);
    tab->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton* backup_button = flat_button("Δημιουργία Backup", "green", "green_dark", 10, true);
    backup_button->setObjectName("create_backup_button");
    connect(backup_button, &QPushButton::clicked, this, &SettingsPage::do_backup);
    QPushButton* restore_button = flat_button("Επαναφορά Backup", "red", "red_dark", 10, true);
    restore_button->setObjectName("restore_backup_button");
    connect(restore_button, &QPushButton::clicked, this, &SettingsPage::do_restore);
    buttons->addWidget(backup_button);
    buttons->addWidget(restore_button);
    buttons->addStretch(1);
    tab->addLayout(buttons);
    tab->addStretch(1);
}

void SettingsPage::build_bank_links_tab() {
    QVBoxLayout* tab = add_tab(BANK_LINKS_TITLE);
    tab->addWidget(section_title(BANK_LINKS_TITLE));
    tab->addSpacing(6);
    tab->addWidget(note_label("Αποθήκευσε συνδέσμους προς το e-banking της τράπεζάς σου, για γρήγορη πρόσβαση από τις "
                              "Πληρωμές."));
    tab->addSpacing(12);

    // However many links there are, the entries below stay in view.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("bank_links_scroll");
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
    list_layout->setAlignment(Qt::AlignTop);
    scroll->setWidget(bank_links_list_);
    tab->addWidget(scroll, 1);
    tab->addSpacing(14);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(text_label("Όνομα τράπεζας", 9, false, "text"), 0, 0);
    grid->addWidget(text_label("Σύνδεσμος (URL)", 9, false, "text"), 0, 1);
    bank_name_ = entry("bank_name", 22);
    bank_url_ = entry("bank_url", 40);
    grid->addWidget(bank_name_, 1, 0);
    grid->addWidget(bank_url_, 1, 1);
    QPushButton* add_button = flat_button("+ Προσθήκη", "green", "green_dark", 9, true);
    add_button->setObjectName("add_link_button");
    connect(add_button, &QPushButton::clicked, this, &SettingsPage::add_link);
    connect(bank_url_, &QLineEdit::returnPressed, this, &SettingsPage::add_link);
    grid->addWidget(add_button, 1, 2);
    grid->setColumnStretch(3, 1);
    tab->addLayout(grid);

    refresh_bank_links();
}

void SettingsPage::build_about_tab(const QString& edition_name) {
    QVBoxLayout* tab = add_tab("Σχετικά");
    QString product = APP_TITLE;
    if (!edition_name.isEmpty()) product += QLatin1Char(' ') + edition_name;
    QLabel* name = stored_label(product, 18, true, "title");
    name->setObjectName("about_product");
    tab->addWidget(name);
    tab->addSpacing(4);
    tab->addWidget(text_label("Έκδοση 1.0", 11, false, "muted"));
    tab->addSpacing(18);

    // The two captions follow the language setting read with the page, each
    // written out in that language.
    const bool greek = settings_.value("language", "el") == QLatin1String("el");
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* updates = flat_button(QString(), "blue", "blue_dark", 9, true);
    updates->setText(greek ? QStringLiteral("Έλεγχος για ενημερώσεις") : QStringLiteral("Check for updates"));
    updates->setObjectName("check_updates_button");
    auto* support = flat_button(QString(), "blue", "blue_dark", 9, true);
    support->setText(greek ? QStringLiteral("Υποστήριξη") : QStringLiteral("Support"));
    support->setObjectName("support_button");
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
    const QString language =
        language_->currentData().toString() == QLatin1String("el") ? QStringLiteral("el") : QStringLiteral("en");

    const std::optional<int> days = parse_notification_days(notification_days_->text());
    if (!days) {
        show_error(this, PAGE_TITLE, "Οι ημέρες ειδοποίησης πρέπει να είναι αριθμός.");
        tabs_->setCurrentWidget(notifications_tab_);
        notification_days_->setFocus();
        notification_days_->selectAll();
        return false;
    }

    // By position in the currency table, so the shown label's language never
    // matters.
    const int index = currency_->currentIndex();
    const QString currency =
        index >= 0 && index < int(CURRENCIES.size()) ? CURRENCIES[size_t(index)].code : QString(DEFAULT_CURRENCY);

    try {
        set_setting("language", language);
        set_setting("currency", currency);
        // For information only: backups always go to the Backups folder.
        set_setting("backup_folder", native(get_backups_folder()));
        set_setting("auto_backup", flag(auto_backup_->isChecked()));
        set_setting("expiry_notifications_enabled", flag(notifications_->isChecked()));
        set_setting("expiry_notification_days", QString::number(*days));
        set_setting("greek_fields_enabled", flag(greek_fields_->get()));
        set_setting("owner_name", owner_name_->text().trimmed());
        set_setting("owner_tax_number", owner_tax_number_->text().trimmed());
        set_setting("owner_address", owner_address_->text().trimmed());
    } catch (const std::exception& e) {
        show_error(this, PAGE_TITLE, "Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων.\n\n" + error_text(e));
        return false;
    }
    return true;
}

void SettingsPage::save() {
    if (!save_values()) return;
    show_info(this, PAGE_TITLE, "Οι ρυθμίσεις αποθηκεύτηκαν.");
    apply_saved_settings();
}

void SettingsPage::apply_saved_settings() {
    if (!on_apply_) return;
    // The main window re-reads the settings and replaces this page with the
    // dashboard (the page is deleted once this click has finished). A database
    // that cannot be read is reported here rather than escaping the click.
    try {
        on_apply_();
    } catch (const std::exception& e) {
        show_error(this, PAGE_TITLE, "Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.\n\n" + error_text(e));
    }
}

// ---- Bank links ----------------------------------------------------------

void SettingsPage::refresh_bank_links() {
    auto* layout = static_cast<QVBoxLayout*>(bank_links_list_->layout());
    // The rows go at once from the list; a row whose button is being clicked
    // is deleted only when its click has finished.
    for (QWidget* child : bank_links_list_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        layout->removeWidget(child);
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }

    std::vector<BankLink> links;
    try {
        links = get_bank_links();
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η φόρτωση των συνδέσμων.\n\n" + error_text(e));
    }
    if (links.empty()) {
        QLabel* empty = text_label("Δεν έχεις προσθέσει ακόμα κανέναν σύνδεσμο.", 9, false, "muted");
        empty->setObjectName("bank_links_empty");
        empty->setParent(bank_links_list_);
        layout->addWidget(empty);
        return;
    }
    for (const BankLink& link : links) {
        auto* row = new QFrame(bank_links_list_);
        row->setObjectName("bank_link_row");
        row->setProperty("link_id", link.id);
        row->setStyleSheet(QStringLiteral("QFrame#bank_link_row { border: 1px solid %1; background: %2; }")
                               .arg(COLORS.value("border"), COLORS.value("card")));
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(10, 6, 10, 6);
        row_layout->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* name = stored_label(link.name, 10, true, "title");
        name->setObjectName("bank_link_name");
        QLabel* address = stored_label(link.url, 8, false, "muted");
        address->setObjectName("bank_link_url");
        texts->addWidget(name);
        texts->addWidget(address);
        row_layout->addLayout(texts, 1);
        QPushButton* remove = flat_button("Διαγραφή", "red", "red_dark", 9, true);
        remove->setObjectName("bank_link_delete");
        QPushButton* open = flat_button("Άνοιγμα", "blue", "blue_dark", 9, true);
        open->setObjectName("bank_link_open");
        const qint64 id = link.id;
        const QString url = link.url;
        connect(remove, &QPushButton::clicked, this, [this, id] { delete_link(id); });
        connect(open, &QPushButton::clicked, this, [this, url] { open_link(url); });
        row_layout->addWidget(remove);
        row_layout->addWidget(open);
        layout->addWidget(row);
    }
}

void SettingsPage::add_link() {
    const QString name = bank_name_->text().trimmed();
    const QString address = bank_url_->text().trimmed();
    if (name.isEmpty() || address.isEmpty()) {
        show_warning(this, BANK_LINKS_TITLE, "Συμπλήρωσε όνομα και σύνδεσμο.");
        (name.isEmpty() ? bank_name_ : bank_url_)->setFocus();
        return;
    }
    try {
        add_bank_link(name, bank_link_address(address));
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η προσθήκη του συνδέσμου.\n\n" + error_text(e));
        return;
    }
    bank_name_->clear();
    bank_url_->clear();
    refresh_bank_links();
}

void SettingsPage::delete_link(qint64 link_id) {
    try {
        delete_bank_link(link_id);
    } catch (const std::exception& e) {
        show_error(this, BANK_LINKS_TITLE, "Δεν ήταν δυνατή η διαγραφή του συνδέσμου.\n\n" + error_text(e));
        return;
    }
    refresh_bank_links();
}

void SettingsPage::open_link(const QString& address) {
    // Only a web address (http or https) is ever opened: the desktop layer
    // refuses anything else, so a stored text can never start a program.
    const ShellResult result = open_web_address(address);
    if (!result.ok)
        show_error(this, BANK_LINKS_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:\n" + keep_as_typed(address) + "\n\n" +
                       keep_as_typed(result.error));
}

void SettingsPage::open_website() {
    const ShellResult result = open_web_address(ZELVANOR_WEBSITE);
    if (!result.ok)
        show_error(this, APP_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:\n" + keep_as_typed(ZELVANOR_WEBSITE) + "\n\n" +
                       keep_as_typed(result.error));
}

// ---- Folder, backup and restore -------------------------------------------

void SettingsPage::open_folder() {
    const QString folder = ensure_user_folders();
    const ShellResult result = open_path_or_browser(folder);
    if (!result.ok)
        show_error(this, APP_TITLE,
                   "Δεν ήταν δυνατό να ανοίξει ο φάκελος:\n" + keep_as_typed(native(folder)) + "\n\n" +
                       keep_as_typed(result.error));
}

void SettingsPage::do_backup() {
    try {
        const QString path = create_backup(get_backups_folder());
        show_info(this, "Backup", "Δημιουργήθηκε:\n" + keep_as_typed(native(path)));
    } catch (const std::exception& e) {
        show_error(this, "Backup", error_text(e));
    }
}

void SettingsPage::do_restore() {
    FileDialogOptions options;
    options.title = file_dialog_text("Επαναφορά Backup");
    options.folder = get_backups_folder();
    options.filters = {{"SQLite backup", "*.db"}, {file_dialog_text("Όλα τα αρχεία"), "*.*"}};
    const QString source = ask_open_file(this, options);
    if (source.isEmpty()) return;
    if (!ask_yes_no(this, RESTORE_TITLE, "Θα αντικατασταθεί η τρέχουσα βάση. Να συνεχίσω;")) return;

    // The restore checks that the file is a database of this program and
    // leaves the current one untouched when it is not.
    QString safety;
    try {
        safety = restore_backup(source);
    } catch (const std::exception& e) {
        show_error(this, RESTORE_TITLE, error_text(e));
        return;
    }
    // Every page opens its own connection, so the restored data is what the
    // next page reads; a backup of an older version first gets the tables and
    // columns of this one, as at start-up.
    try {
        create_database();
    } catch (const std::exception& e) {
        show_error(this, RESTORE_TITLE,
                   "Η βάση επαναφέρθηκε, αλλά δεν ήταν δυνατή η ενημέρωσή της.\nBackup ασφαλείας:\n" +
                       keep_as_typed(native(safety)) + "\n\n" + error_text(e));
        return;
    }
    show_info(this, RESTORE_TITLE, "Ολοκληρώθηκε.\nBackup ασφαλείας:\n" + keep_as_typed(native(safety)));
    // The restored settings (language, currency ...) take effect at once;
    // the page is replaced by the dashboard.
    apply_saved_settings();
}

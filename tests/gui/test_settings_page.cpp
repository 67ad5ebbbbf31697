// The settings page through its widgets: the saved values and their rules,
// the bank links, backup and restore, the About buttons, and the main window
// applying a save at once.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "app/table_look.h"
#include "core/backup.h"
#include "core/translation.h"
#include "core/widgets/toggle_switch.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/settings_page.h"
#include "screens/tenants_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

namespace {

// Matches one character from the basic Greek block or the accented Greek Extended block. The euro
// sign and the long dash lie outside both ranges, so a caption such as "USD ($) — US Dollar" does
// not count as Greek.
bool settings_has_greek(const QString& text) {
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]"));
    return text.contains(greek);
}

// Every text that a widget under `root` shows to the user, with the widget's
// name; hidden widgets and the entries (which show user data) are left out.
QStringList shown_texts(QWidget* root) {
    // Each entry has the form "object name: text". The name tells a failing test which widget to
    // look at, and it lets PageShowsNoGreekInEnglishApartFromUserData leave out the bank names by
    // their "bank_link_name:" prefix.
    QStringList texts;
    auto add = [&texts](const QWidget* widget, const QString& text) {
        if (!text.isEmpty()) texts << QStringLiteral("%1: %2").arg(widget->objectName(), text);
    };
    // The search goes down through the whole widget tree but leaves out `root` itself, so a
    // tooltip or title set on the root is not collected.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Visibility is judged relative to `root`, not to the screen. The contents of a tab that
        // is not current count as hidden, so a caller who wants the texts of a whole tabbed page
        // must make each tab current in turn.
        if (!widget->isVisibleTo(root)) continue;
        add(widget, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget)) add(widget, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(widget, button->text());
        // The captions of every tab are taken, not just the current one. They therefore turn up
        // again on each call, whichever tab is open.
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i) add(widget, bar->tabText(i));
        // Every entry of the list is taken, including those seen only when the list is dropped
        // down.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) add(widget, combo->itemText(i));
        // The placeholder belongs to the interface and is checked; what has been typed into the
        // entry belongs to the user and is not.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) add(widget, edit->placeholderText());
    }
    return texts;
}

// Keeps the "object name: text" form, so joining the result gives a readable failure message. The
// name is searched for Greek too, which makes no difference while object names are plain ASCII.
QStringList greek_texts(QWidget* root) {
    QStringList found;
    for (const QString& text : shown_texts(root))
        if (settings_has_greek(text)) found << text;
    return found;
}

// A file that cannot be opened gives an empty array, the same as an empty file. The restore tests
// compare two of these snapshots to prove that the database was left byte for byte as it was.
QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture for a settings page opened alone in the test area, without the main window. The apply
// callback just counts its calls, so a save or restore here does not rebuild the page, and one
// test can save many times on the same page.
class SettingsPageTest : public PageTest {
protected:
    // Starts the count of applied saves again and builds a page from what is stored at that
    // moment. Settings, language, clock and triggers that the page must see from the start have to
    // be set before this call.
    SettingsPage* open_page() {
        applied_ = 0;
        show_settings(area_.get(), [this] { ++applied_; }, "Orvel");
        area_->show();
        QApplication::setActiveWindow(area_.get());
        page_ = area_->findChild<SettingsPage*>();
        return page_;
    }
    // A missing button fails the test through the assertion, but that assertion leaves just this
    // helper, and the test body carries on. The button's slot runs inside click(), so the results
    // can be checked on the next line.
    void click(const char* button) {
        auto* widget = field<QPushButton>(button);
        ASSERT_NE(widget, nullptr);
        widget->click();
    }
    QComboBox* combo(const char* name) const { return field<QComboBox>(name); }
    // Reads the row straight from the table, so a test sees what was written and not a default
    // filled in by the settings functions. The key goes into the SQL text as it is, so it must be
    // a plain name without quotes.
    QString setting(const QString& key) const {
        return db_value(QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = '%1'").arg(key))
            .toString();
    }
    // Gives bare file names, not paths, so callers join them to the backups folder again. A folder
    // that does not exist yet gives an empty list.
    QStringList backups(const QString& pattern) const {
        return QDir(get_backups_folder()).entryList({pattern}, QDir::Files);
    }
    // Names come in the order of the labels in the widget tree, and the bank link test compares
    // that order with the expected sorting.
    QStringList link_names() const {
        QStringList names;
        // Rows taken off the list leave it at once, even before they are deleted.
        for (QLabel* label : area_->findChildren<QLabel*>("bank_link_name")) names << label->text();
        return names;
    }

    // Found by search and not owned: the area deletes the page, so the pointer is good only as
    // long as that page is.
    SettingsPage* page_ = nullptr;
    // How often the page has called its apply callback since open_page(). Refused or failed saves
    // must leave it unchanged.
    int applied_ = 0;
};

TEST_F(SettingsPageTest, ControlsStartFromTheStoredSettingsAndTheirDefaults) {
    // Removes the rows so that the page has to fall back on its own defaults. The two settings
    // written next are the opposite check: a stored "0" must win over whatever the page would show
    // by itself.
    exec("DELETE FROM app_settings WHERE setting_key IN "
         "('greek_fields_enabled', 'expiry_notification_days', 'auto_backup')");
    set_setting("expiry_notifications_enabled", "0");
    set_setting("owner_tax_number", "123456789");
    open_page();
    EXPECT_EQ(combo("language_combo")->currentText(), "Ελληνικά");
    EXPECT_EQ(combo("currency_combo")->currentText(), "EUR (€) — Ευρώ");
    EXPECT_TRUE(field<ToggleSwitch>("greek_fields_switch")->get());        // absent: on
    EXPECT_FALSE(field<QCheckBox>("expiry_notifications_check")->isChecked());
    EXPECT_EQ(edit("notification_days")->text(), "30");                   // absent: 30
    EXPECT_FALSE(field<QCheckBox>("auto_backup_check")->isChecked());     // absent: off
    EXPECT_EQ(edit("owner_tax_number")->text(), "123456789");
    // Paths are compared in native form because the page shows them with the platform's
    // separators, while QDir joins them with forward slashes.
    EXPECT_EQ(edit("backup_folder")->text(), QDir::toNativeSeparators(QDir(data_dir()).filePath("Backups")));
    EXPECT_EQ(field<QLabel>("database_path")->text(), "Βάση: " + QDir::toNativeSeparators(DATABASE_FILE()));
    EXPECT_EQ(field<QLabel>("about_product")->text(), "Zelvanor Orvel");

    // The order matters beyond this test: others pick a tab by its index, such as 0 for the
    // language and 6 for the bank links. A new or moved tab means changing those numbers as well.
    const QStringList tabs = {"Γλώσσα", "Νόμισμα", "Στοιχεία Ιδιοκτήτη", "Ελληνικά Πεδία", "Ειδοποιήσεις",
                              "Backup", "Τραπεζικοί Σύνδεσμοι", "Σχετικά"};
    ASSERT_EQ(page_->tabs()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(page_->tabs()->tabText(i), tabs[i]);
}

TEST_F(SettingsPageTest, SaveWritesEveryValueThenConfirmsAndApplies) {
    open_page();
    combo("language_combo")->setCurrentIndex(1);
    combo("currency_combo")->setCurrentIndex(2);
    // The owner fields get spaces at the front, at the back or on both sides. The expected values
    // below have none, so the save must trim each of the three.
    edit("owner_name")->setText("  Γιώργος Παπαδόπουλος  ");
    edit("owner_tax_number")->setText(" 099999999");
    edit("owner_address")->setText("Ερμού 10, Αθήνα ");
    field<ToggleSwitch>("greek_fields_switch")->set(false);
    field<QCheckBox>("expiry_notifications_check")->setChecked(false);
    field<QCheckBox>("auto_backup_check")->setChecked(true);
    edit("notification_days")->setText("60");
    // Starts a new list of messages, so that the count below covers this save alone.
    new_messages();
    click("save_settings_button");

    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    EXPECT_EQ(shown[0].title, "Ρυθμίσεις");
    EXPECT_EQ(shown[0].text, "Οι ρυθμίσεις αποθηκεύτηκαν.");
    EXPECT_EQ(applied_, 1);
    // Everything is stored as text: switches as "1" or "0", the currency as its code and not its
    // caption. The backup folder is in the list although the test never edits it, because a save
    // writes the value shown on the page as well.
    const QList<std::pair<QString, QString>> expected = {
        {"language", "en"},
        {"currency", "GBP"},
        {"backup_folder", QDir::toNativeSeparators(QDir(data_dir()).filePath("Backups"))},
        {"auto_backup", "1"},
        {"expiry_notifications_enabled", "0"},
        {"expiry_notification_days", "60"},
        {"greek_fields_enabled", "0"},
        {"owner_name", "Γιώργος Παπαδόπουλος"},
        {"owner_tax_number", "099999999"},
        {"owner_address", "Ερμού 10, Αθήνα"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(setting(key), value) << key.toStdString();
}

TEST_F(SettingsPageTest, DaysAreClampedOrRefusedWithNothingWritten) {
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    // Whole numbers are pulled into the range 1 to 365: "0" and "-3" become 1, "1000" becomes 365.
    // Outer spaces and a plus sign are accepted. "12.5" is refused, not rounded, and an empty or
    // blank entry is refused, not replaced by the default.
    const Case cases[] = {
        {"0", "1"}, {"-3", "1"}, {"1000", "365"}, {"  45  ", "45"}, {"+7", "7"},
        {"12.5", nullptr}, {"είκοσι", nullptr}, {"", nullptr}, {"  ", nullptr},
    };
    open_page();
    // All cases run on one page, so the page's own count keeps growing. This is the expected
    // count, raised by one for each case that should be stored and left alone for each refusal: 5
    // after the first five cases and still 5 at the end.
    int applied = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both values are read again for each case because earlier cases have changed them. When
        // the refusals begin, the stored days are 7, left by "+7", and the owner name has gained
        // five "x" characters.
        const QString days_before = setting("expiry_notification_days");
        const QString owner_before = setting("owner_name");
        edit("owner_name")->setText(owner_before + "x");  // a change that must not be written on refusal
        edit("notification_days")->setText(QString::fromUtf8(c.typed));
        // Moves away from the days entry, so that a refusal has to bring its tab back by itself
        // before the tab check below can pass.
        page_->tabs()->setCurrentIndex(0);
        new_messages();
        click("save_settings_button");
        const auto shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), 1);
        if (c.stored) {
            EXPECT_EQ(shown[0].kind, DialogKind::Information);
            EXPECT_EQ(setting("expiry_notification_days"), c.stored);
            EXPECT_EQ(applied_, ++applied);
        } else {
            EXPECT_EQ(shown[0].kind, DialogKind::Error);
            EXPECT_EQ(shown[0].title, "Ρυθμίσεις");
            EXPECT_EQ(shown[0].text, "Οι ημέρες ειδοποίησης πρέπει να είναι αριθμός.");
            EXPECT_EQ(setting("expiry_notification_days"), days_before);
            EXPECT_EQ(setting("owner_name"), owner_before);
            EXPECT_EQ(applied_, applied);
            // The search starts at the tab now open, so it finds the entry only if the refusal
            // switched to the tab that holds it. The next check asks for the focus as well,
            // leaving the user in the field to be corrected.
            EXPECT_EQ(page_->tabs()->currentWidget()->findChild<QLineEdit*>("notification_days"),
                      edit("notification_days"));
            EXPECT_EQ(area_->focusWidget(), edit("notification_days"));
        }
    }
}

// Runs the same checks in Greek and in English. Each test sets the language before open_page(),
// because a page takes its texts while it is being built.
class SettingsLanguageTest : public SettingsPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsLanguageTest, EveryCurrencyEntryStoresItsOwnCode) {
    set_language(GetParam());
    open_page();
    QComboBox* currencies = combo("currency_combo");
    // The list and CURRENCIES must run in parallel, since the loop expects entry i to store the
    // code at position i. The assertion stops the test before a shorter table could be read past
    // its end.
    ASSERT_EQ(currencies->count(), int(CURRENCIES.size()));
    for (int i = 0; i < currencies->count(); ++i) {
        SCOPED_TRACE(currencies->itemText(i).toStdString());
        if (get_language() == "en") {
            EXPECT_FALSE(settings_has_greek(currencies->itemText(i)));
        }
        currencies->setCurrentIndex(i);
        new_messages();
        click("save_settings_button");
        EXPECT_EQ(setting("currency"), CURRENCIES[size_t(i)].code);
    }
    if (get_language() == "en") {
        EXPECT_EQ(currencies->itemText(1), "USD ($) — US Dollar");
    }
}

TEST_P(SettingsLanguageTest, UnknownStoredCurrencyShowsAndSavesEuro) {
    set_language(GetParam());
    // A code the program does not know selects the first entry, euro. Opening the page does not
    // touch the stored value; it is the save that replaces "XYZ" with "EUR".
    set_setting("currency", "XYZ");
    open_page();
    EXPECT_EQ(combo("currency_combo")->currentIndex(), 0);
    EXPECT_EQ(combo("currency_combo")->currentText(), tr_text("EUR (€) — Ευρώ"));
    new_messages();
    click("save_settings_button");
    EXPECT_EQ(setting("currency"), "EUR");
}

TEST_P(SettingsLanguageTest, OwnerDetailsShowAndSaveExactlyAsTyped) {
    set_language(GetParam());
    // These values contain Greek month words, which a translation of dates could take for its own.
    // In English they must still be shown and saved letter for letter, with nothing but the outer
    // spaces of the tax entry removed.
    set_setting("owner_name", "Μαρία Ιουνίου");
    set_setting("owner_address", "Μαρ. Ιανουαρίου 3");
    open_page();
    EXPECT_EQ(edit("owner_name")->text(), "Μαρία Ιουνίου");
    EXPECT_EQ(edit("owner_address")->text(), "Μαρ. Ιανουαρίου 3");
    edit("owner_tax_number")->setText("  Σεπ 12  ");
    new_messages();
    click("save_settings_button");
    EXPECT_EQ(setting("owner_name"), "Μαρία Ιουνίου");
    EXPECT_EQ(setting("owner_address"), "Μαρ. Ιανουαρίου 3");
    EXPECT_EQ(setting("owner_tax_number"), "Σεπ 12");
}

TEST_P(SettingsLanguageTest, PageShowsNoGreekInEnglishApartFromUserData) {
    set_language(GetParam());
    set_setting("language", GetParam());
    // A Greek name entered by the user stays Greek in English, so this link is what the
    // "bank_link_name:" exception below is tried on.
    add_bank_link("Τράπεζα Πειραιώς", "https://bank.example");
    open_page();
    QStringList greek;
    // Each tab is opened in turn because shown_texts() skips hidden widgets. The tab captions are
    // found on every pass, so a text already in the list is not added twice.
    for (int i = 0; i < page_->tabs()->count(); ++i) {
        page_->tabs()->setCurrentIndex(i);
        for (const QString& text : greek_texts(area_.get()))
            if (!text.startsWith("bank_link_name:") && !greek.contains(text)) greek << text;
    }
    if (get_language() == "en") {
        EXPECT_TRUE(greek.isEmpty()) << greek.join("\n").toStdString();
        EXPECT_EQ(combo("language_combo")->itemText(0), "Greek");
        EXPECT_EQ(field<QPushButton>("check_updates_button")->text(), "Check for updates");
    } else {
        // Checks the search itself: if it found nothing on the Greek page, an empty result in
        // English would prove nothing.
        EXPECT_FALSE(greek.isEmpty());
        EXPECT_EQ(field<QPushButton>("check_updates_button")->text(), "Έλεγχος για ενημερώσεις");
    }
}

// Every TEST_P of this suite runs twice, once for each language code.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsLanguageTest, ::testing::Values("el", "en"));

TEST_F(SettingsPageTest, BankLinksAreCheckedAddedListedAndDeletedAtOnce) {
    open_page();
    // Index 6 is the bank links tab. The label for an empty list counts as visible to the area
    // only while its tab is the current one.
    page_->tabs()->setCurrentIndex(6);
    EXPECT_TRUE(field<QLabel>("bank_links_empty")->isVisibleTo(area_.get()));

    struct Missing {
        const char *name, *url, *focus;
    };
    // One case lacks the name, the other has an address of nothing but spaces, which counts as
    // empty. The focus must go to the entry that needs filling, and the spaces must still be there
    // afterwards: a refusal does not tidy up what was typed.
    for (const Missing& m : {Missing{"", "bank.example", "bank_name"}, Missing{"Alpha", "   ", "bank_url"}}) {
        SCOPED_TRACE(m.focus);
        edit("bank_name")->setText(m.name);
        edit("bank_url")->setText(m.url);
        new_messages();
        click("add_link_button");
        const auto shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, DialogKind::Warning);
        EXPECT_EQ(shown[0].title, "Τραπεζικοί Σύνδεσμοι");
        EXPECT_EQ(shown[0].text, "Συμπλήρωσε όνομα και σύνδεσμο.");
        EXPECT_EQ(edit("bank_url")->text(), m.url);  // the entries keep their text
        EXPECT_EQ(area_->focusWidget(), edit(m.focus));
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM bank_links").toInt(), 0);
    }

    struct Added {
        const char *name, *typed, *stored;
    };
    const Added added[] = {
        {" zeta ", "www.zeta.example", "https://www.zeta.example"},
        {"Alpha", "http://alpha.example/login", "http://alpha.example/login"},
        {"Εθνική", " https://ethniki.example ", "https://ethniki.example"},
    };
    new_messages();
    for (const Added& a : added) {
        edit("bank_name")->setText(QString::fromUtf8(a.name));
        edit("bank_url")->setText(QString::fromUtf8(a.typed));
        click("add_link_button");
        // Looking the row up by the trimmed name also proves that the name was stored trimmed: "
        // zeta " is found as "zeta".
        EXPECT_EQ(db_value(QStringLiteral("SELECT url FROM bank_links WHERE name = '%1'")
                               .arg(QString::fromUtf8(a.name).trimmed()))
                      .toString(),
                  QString::fromUtf8(a.stored));
        EXPECT_TRUE(edit("bank_name")->text().isEmpty());
        EXPECT_TRUE(edit("bank_url")->text().isEmpty());
    }
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // The links were added as zeta, Alpha, Εθνική but are listed by name, so the list is sorted
    // again after each addition.
    EXPECT_EQ(link_names(), QStringList({"Alpha", "zeta", "Εθνική"}));
    // The label must be gone from the widget tree, not merely hidden, and without the event loop
    // having run in between.
    EXPECT_FALSE(area_->findChild<QLabel*>("bank_links_empty"));

    // Open hands the stored address to the browser; Delete asks nothing.
    ScopedRecordingDesktop desktop;
    // Buttons are found in the order of their rows, so index 0 belongs to Alpha, and index 1 of
    // the delete buttons below belongs to zeta.
    QList<QPushButton*> opens = area_->findChildren<QPushButton*>("bank_link_open");
    ASSERT_EQ(opens.size(), 3);
    opens[0]->click();
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(desktop->calls[0], (DesktopCall{"url", "http://alpha.example/login", {}}));
    area_->findChildren<QPushButton*>("bank_link_delete")[1]->click();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(link_names(), QStringList({"Alpha", "Εθνική"}));
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM bank_links").toInt(), 2);
}

TEST_F(SettingsPageTest, OnlyWebAddressesOfStoredLinksAreOpened) {
    // Links written by an older version or another tool, never checked.
    for (const char* url : {"C:/Windows/System32/calc.exe", "file:///etc/passwd", "javascript:alert(1)"})
        add_bank_link(url, url);
    open_page();
    ScopedRecordingDesktop desktop;
    for (QPushButton* open : area_->findChildren<QPushButton*>("bank_link_open")) {
        new_messages();
        open->click();
    }
    for (const DesktopCall& call : desktop->calls) {
        EXPECT_EQ(call.operation, "url");
        EXPECT_TRUE(call.target.startsWith("https://")) << call.target.toStdString();
    }
}

TEST_F(SettingsPageTest, DatabaseErrorsShowTheDatabaseText) {
    // The triggers let the page read everything but abort its writes with a known text, which must
    // then turn up in the dialog. The settings trigger fires on UPDATE, so the save has to reach a
    // row that already exists.
    exec("CREATE TRIGGER no_settings BEFORE UPDATE ON app_settings "
         "BEGIN SELECT RAISE(ABORT, 'settings are locked'); END");
    exec("CREATE TRIGGER no_links BEFORE INSERT ON bank_links BEGIN SELECT RAISE(ABORT, 'links are locked'); END");
    open_page();
    new_messages();
    click("save_settings_button");
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Ρυθμίσεις");
    EXPECT_TRUE(shown[0].text.startsWith("Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων.")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("settings are locked")) << shown[0].text.toStdString();
    // A save that failed must not reach the callback, or the window would apply settings that were
    // never stored.
    EXPECT_EQ(applied_, 0);

    edit("bank_name")->setText("Alpha");
    edit("bank_url")->setText("alpha.example");
    new_messages();
    click("add_link_button");
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Τραπεζικοί Σύνδεσμοι");
    EXPECT_TRUE(shown[0].text.contains("links are locked")) << shown[0].text.toStdString();
    EXPECT_EQ(edit("bank_name")->text(), "Alpha");  // nothing lost on failure
}

// A page that could not read the settings shows empty fields: saving them
// would write blanks over the stored owner details, so it refuses.
TEST_F(SettingsPageTest, PageThatCouldNotReadTheSettingsDoesNotSave) {
    set_setting("owner_name", "Μαρία Παππά");
    set_setting("owner_tax_number", "123456789");
    // Renaming the table makes every read of it fail while keeping its rows, so the stored owner
    // details can be compared at the end.
    exec("ALTER TABLE app_settings RENAME TO app_settings_away");
    open_page();
    auto shown = DialogScript::messages();
    // Opening may show more than one error, so just the last is checked, and the assertion guards
    // back() against an empty list.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().text.startsWith("Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.")) << shown.back().text.toStdString();
    exec("ALTER TABLE app_settings_away RENAME TO app_settings");  // readable again, yet the page shows blanks

    // Drops the errors from opening the page, so that the single message expected next is the
    // refusal to save.
    new_messages();
    click("save_settings_button");
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_TRUE(shown[0].text.startsWith("Οι ρυθμίσεις δεν διαβάστηκαν")) << shown[0].text.toStdString();
    EXPECT_EQ(get_setting("owner_name"), "Μαρία Παππά");
    EXPECT_EQ(get_setting("owner_tax_number"), "123456789");
    EXPECT_EQ(applied_, 0);
}

TEST_F(SettingsPageTest, AboutButtonsOpenTheProductSite) {
    open_page();
    ScopedRecordingDesktop desktop;
    click("check_updates_button");
    click("support_button");
    ASSERT_EQ(desktop->calls.size(), 2);
    for (const DesktopCall& call : desktop->calls) {
        EXPECT_EQ(call.operation, "url");
        // Compared as parsed addresses, so two spellings that QUrl treats as equal pass.
        EXPECT_EQ(QUrl(call.target), QUrl(ZELVANOR_WEBSITE));
    }
}

TEST_F(SettingsPageTest, FolderAndBackupButtons) {
    open_page();
    ScopedRecordingDesktop desktop;
    new_messages();
    click("open_folder_button");
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(desktop->calls[0].operation, "open");
    // Compared as folders and not as strings, so that the kind of separators in the recorded path
    // does not matter.
    EXPECT_EQ(QDir(desktop->calls[0].target), QDir(data_dir()));
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Makes both kinds of desktop call fail, so the button cannot succeed by either way and has to
    // report the folder it could not open.
    desktop->failing_operations = {"open", "url"};
    click("open_folder_button");
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Zelvanor");
    const QString folder = QDir::toNativeSeparators(data_dir());
    EXPECT_TRUE(shown[0].text.startsWith("Δεν ήταν δυνατό να ανοίξει ο φάκελος:\n" + folder))
        << shown[0].text.toStdString();

    // The bytes must be taken before the click. The backup is a copy of the database as it stood
    // then, and the date of the last backup is written to the database afterwards, so the live
    // file no longer has to match the copy.
    const QByteArray database = file_bytes(DATABASE_FILE());
    new_messages();
    click("create_backup_button");
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    EXPECT_EQ(shown[0].title, "Backup");
    const QStringList made = backups("Zelvanor_backup_*.db");
    ASSERT_EQ(made.size(), 1);
    const QString made_path = QDir(get_backups_folder()).filePath(made[0]);
    EXPECT_EQ(shown[0].text, "Δημιουργήθηκε:\n" + QDir::toNativeSeparators(made_path));
    EXPECT_EQ(file_bytes(made_path), database);
    EXPECT_FALSE(get_setting("last_backup").isEmpty());
}

// The backup tab says when the last backup was taken, and a new one shows
// at once.
TEST_F(SettingsPageTest, BackupTabShowsTheLastBackupsDate) {
    // Fixes the time so that the label can be compared in full. The seconds are dropped: 14:05:09
    // is shown as 14:05.
    set_clock(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)));
    open_page();
    EXPECT_EQ(field<QLabel>("last_backup")->text(), "Τελευταίο backup: κανένα ακόμα");
    new_messages();
    click("create_backup_button");
    EXPECT_EQ(field<QLabel>("last_backup")->text(), "Τελευταίο backup: 03/07/2026 14:05");

    // Written behind the page's back, so the new date can appear only on a page opened afterwards.
    set_setting("last_backup", "01/02/2026 10:00");
    set_language("en");
    open_page();
    // No event loop is running, so the old page's delayed deletion has to be carried out by hand.
    // Until then, a search by object name could still find the old page's label.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the Greek page goes
    EXPECT_EQ(field<QLabel>("last_backup")->text(), "Last backup: 01/02/2026 10:00");
    // The language and the clock are shared by the whole process and must not leak into the next
    // test.
    set_language("el");
    reset_clock();
}

TEST_F(SettingsPageTest, CancelOrNoLeavesTheDatabaseAsItWas) {
    insert_tenant("Νίκος");
    const QString backup = create_backup(get_backups_folder());
    // Taken after the backup is made, so that anything the backup itself writes is already in the
    // snapshot.
    const QByteArray before = file_bytes(DATABASE_FILE());
    open_page();
    new_messages();
    DialogScript::push_cancel();
    click("restore_backup_button");
    // shown() counts file dialogs too, while messages() holds just the message boxes. One dialog
    // in all means that cancelling the choice of file ends the restore before any question is
    // asked.
    EXPECT_EQ(DialogScript::shown().size(), 1);  // the file dialog only

    new_messages();
    // The answers are used in the order they are pushed: first the file for the file dialog, then
    // the reply to the question.
    DialogScript::push_file(backup);
    DialogScript::push_no();
    click("restore_backup_button");
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::YesNo);
    EXPECT_EQ(shown[0].title, "Επαναφορά");
    EXPECT_EQ(shown[0].text, "Θα αντικατασταθεί η τρέχουσα βάση. Να συνεχίσω;");
    EXPECT_TRUE(DialogScript::problems().isEmpty());
    EXPECT_EQ(file_bytes(DATABASE_FILE()), before);
    // The safety copy belongs to a restore that goes ahead, so answering No must leave none
    // behind.
    EXPECT_TRUE(backups("Zelvanor_before_restore_*.db").isEmpty());
    EXPECT_EQ(applied_, 0);
}

TEST_F(SettingsPageTest, RestoreRefusesAFileThatIsNotThisProgramsDatabase) {
    insert_tenant("Νίκος");
    const QByteArray before = file_bytes(DATABASE_FILE());
    const QString text_file = QDir(data_dir()).filePath("notes.db");
    QFile file(text_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Not a database, just some notes.\n");
    // Closing writes the text out to disk before the restore opens the file.
    file.close();

    open_page();
    new_messages();
    DialogScript::push_file(text_file);
    DialogScript::push_yes();
    click("restore_backup_button");
    const auto shown = DialogScript::messages();
    // The first message is the question whether to replace the database, the second the refusal.
    // The file is therefore rejected after the user has agreed, yet before the database is
    // touched.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].kind, DialogKind::Error);
    EXPECT_EQ(shown[1].title, "Επαναφορά");
    EXPECT_TRUE(shown[1].text.contains(text_file)) << shown[1].text.toStdString();
    EXPECT_EQ(file_bytes(DATABASE_FILE()), before);
    EXPECT_EQ(db_value("SELECT full_name FROM tenants").toString(), "Νίκος");
    EXPECT_EQ(applied_, 0);
}

// The refusal is the program's own sentence in the interface language,
// with the chosen file's path as it is on disk.
TEST_F(SettingsPageTest, RestoreRefusalIsInTheInterfaceLanguage) {
    // The Greek file name matters in the English case: the sentence around it is translated, but
    // the path must stay as it is on disk.
    const QString text_file = QDir(data_dir()).filePath("σημειώσεις.db");
    QFile file(text_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Not a database, just some notes.\n");
    file.close();
    const QString native_path = QDir::toNativeSeparators(text_file);
    struct Case {
        const char* language;
        QString expected;
    } cases[] = {
        {"el", "Το αρχείο δεν είναι βάση δεδομένων SQLite:\n" + native_path},
        {"en", "The file is not an SQLite database:\n" + native_path},
    };
    for (const Case& c : cases) {
        set_language(c.language);
        open_page();
        // Removes the previous language's page, so that the click below reaches the button of the
        // new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        new_messages();
        DialogScript::push_file(text_file);
        DialogScript::push_yes();
        click("restore_backup_button");
        const auto shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), 2) << c.language;
        EXPECT_EQ(shown[1].kind, DialogKind::Error);
        EXPECT_EQ(shown[1].text, c.expected) << c.language;
    }
    set_language("el");
}

TEST_F(SettingsPageTest, RestoredBackupIsWhatTheNextPageReads) {
    insert_tenant("Νίκος");
    set_setting("owner_name", "Πριν");
    // The backup goes to a folder of its own, so the backups folder is left for the safety copy
    // made by the restore.
    const QString backup = create_backup(QDir(data_dir()).filePath("elsewhere"));
    insert_tenant("Ελένη");
    set_setting("owner_name", "Μετά");
    // The state just before the restore, with both tenants and the later owner name. The safety
    // copy must match it byte for byte, so that the user can go back to it.
    const QByteArray current = file_bytes(DATABASE_FILE());

    open_page();
    new_messages();
    DialogScript::push_file(backup);
    DialogScript::push_yes();
    click("restore_backup_button");
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    const QStringList safety = backups("Zelvanor_before_restore_*.db");
    ASSERT_EQ(safety.size(), 1);
    const QString safety_path = QDir::toNativeSeparators(QDir(get_backups_folder()).filePath(safety[0]));
    EXPECT_EQ(shown[1].kind, DialogKind::Information);
    EXPECT_EQ(shown[1].title, "Επαναφορά");
    EXPECT_EQ(shown[1].text, "Ολοκληρώθηκε.\nBackup ασφαλείας:\n" + safety_path);
    EXPECT_EQ(file_bytes(QDir(get_backups_folder()).filePath(safety[0])), current);
    // A restore reports through the same callback as a save, because the settings that came with
    // the backup have to be applied too.
    EXPECT_EQ(applied_, 1);

    // The next page opened reads the restored data, without a restart.
    show_tenants(area_.get());
    auto* tenants = area_->findChild<TenantsPage*>();
    ASSERT_NE(tenants, nullptr);
    // One row is left because the backup was made between the two insertions: the first tenant is
    // in it, the second is not.
    ASSERT_EQ(tenants->table()->topLevelItemCount(), 1);
    EXPECT_EQ(get_setting("owner_name"), "Πριν");
}

TEST_F(SettingsPageTest, RestoredBackupOfAnOlderVersionIsBroughtUpToDateAtOnce) {
    const QString backup = create_backup(QDir(data_dir()).filePath("elsewhere"));
    {
        // A version before bank links and expenses existed.
        SQLite::Database older(backup.toStdString(), SQLite::OPEN_READWRITE);
        // The extra block closes this connection before the restore begins, so the file is
        // complete and no longer held open when it is read.
        older.exec("DROP TABLE bank_links");
        older.exec("DROP TABLE expenses");
    }
    open_page();
    new_messages();
    DialogScript::push_file(backup);
    DialogScript::push_yes();
    click("restore_backup_button");
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(DialogScript::messages()[1].kind, DialogKind::Information);

    new_messages();
    // Building the page reads the bank links, so opening it without an error shows that the
    // dropped table was created again, with no restart in between.
    open_page();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_NE(area_->findChild<QLabel*>("bank_links_empty"), nullptr);
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM expenses").toInt(), 0);
}

TEST_F(SettingsPageTest, RestoreInEnglishShowsNoGreek) {
    set_language("en");
    const QString backup = create_backup(QDir(data_dir()).filePath("elsewhere"));
    open_page();
    new_messages();
    DialogScript::push_file(backup);
    DialogScript::push_yes();
    click("restore_backup_button");
    // Covers the question as well as the result, title and text together.
    for (const DialogRecord& message : DialogScript::messages()) {
        EXPECT_FALSE(settings_has_greek(message.title + message.text)) << message.text.toStdString();
    }
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[1].text.startsWith("Completed.\nSafety backup:\n"));
}

// ---- The main window applying a save -------------------------------------

class SettingsInWindowTest : public ::testing::Test {
protected:
    // The window goes first, while the dialog script and the temporary folder still exist. The
    // language is shared by the process, so the Greek that the other tests expect is set again
    // even when a test stopped early.
    void TearDown() override {
        window_.reset();
        set_language("el");
    }
    // Runs the program's real startup in an empty temporary folder, so each test gets its own new
    // database. The splash screen and maximising are turned off, as neither is needed here.
    MainWindow* start() {
        StartupOptions options;
        options.program_folder = dir_.path();
        options.show_splash = false;
        options.maximise = false;
        QString error;
        window_ = start_zelvanor(*static_cast<QApplication*>(QCoreApplication::instance()), options, &error);
        EXPECT_TRUE(window_) << error.toStdString();
        window_->show();
        return window_.get();
    }
    // Clicks the last row of the sidebar, which is Settings in either language, so no caption is
    // needed. The old page is then deleted at once, which keeps the search from finding a settings
    // page that is on its way out. The result is null if no such page opened.
    SettingsPage* open_settings() {
        QTest::mouseClick(window_->menu_rows().back(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_->content_area()->findChild<SettingsPage*>();
    }
    // Declared first and so destroyed last: the folder outlives the window that works in it.
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    ScopedDialogScript script_;
};

TEST_F(SettingsInWindowTest, SwitchingToEnglishRelabelsTheWholeWindowAndShowsTheDashboard) {
    MainWindow* w = start();
    SettingsPage* page = open_settings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w->active_menu_name(), "Ρυθμίσεις");
    // Shows that the search does find Greek in this window, which gives the empty result after the
    // switch its meaning.
    EXPECT_FALSE(greek_texts(w).isEmpty());

    page->findChild<QComboBox*>("language_combo")->setCurrentIndex(1);
    page->findChild<QPushButton*>("save_settings_button")->click();
    // Applying the save replaces the settings page with the dashboard, and the old page is deleted
    // here. `page` must not be used again until open_settings() has given it a new value.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(DialogScript::messages().size(), 1);
    // The confirmation comes before the window applies the new language.
    EXPECT_EQ(DialogScript::messages()[0].text, "Οι ρυθμίσεις αποθηκεύτηκαν.");
    EXPECT_EQ(get_language(), "en");
    EXPECT_EQ(w->windowTitle(), "Zelvanor Orvel");
    EXPECT_EQ(w->active_menu_name(), "Dashboard");
    EXPECT_TRUE(w->menu_row("Dashboard")->active());
    EXPECT_FALSE(w->content_area()->findChild<SettingsPage*>());
    QStringList captions;
    // Read from the rows themselves, so this checks that the existing sidebar was relabelled, and
    // in the right order.
    for (SidebarRow* row : w->menu_rows()) captions << row->caption();
    EXPECT_EQ(captions, QStringList({"Dashboard", "Properties", "Tenants", "Contracts", "Payments", "Reminders",
                                     "Reports", "Expenses", "Receipts", "Settings"}));
    const QStringList greek = greek_texts(w);
    EXPECT_TRUE(greek.isEmpty()) << greek.join("\n").toStdString();

    // The settings page opened next is in English too, starting on English.
    page = open_settings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w->active_menu_name(), "Settings");
    EXPECT_EQ(page->findChild<QComboBox*>("language_combo")->currentText(), "English");
    EXPECT_TRUE(greek_texts(w).isEmpty()) << greek_texts(w).join("\n").toStdString();
}

TEST_F(SettingsInWindowTest, GreekFieldsAndCurrencyApplyToThePagesOpenedNext) {
    MainWindow* w = start();
    // Written after startup but before the Properties page is opened, since the page looks at the
    // setting when it is built.
    set_setting("greek_fields_enabled", "1");
    QTest::mouseClick(w->menu_row("Ακίνητα"), Qt::LeftButton);
    ASSERT_NE(w->content_area()->findChild<QWidget*>("atak_row"), nullptr);
    // isHidden() tells whether the row itself was hidden, whatever the state of the widgets around
    // it. The row exists in both cases; the switch changes just whether it is shown.
    EXPECT_FALSE(w->content_area()->findChild<QWidget*>("atak_row")->isHidden());

    SettingsPage* page = open_settings();
    ASSERT_NE(page, nullptr);
    page->findChild<ToggleSwitch*>("greek_fields_switch")->set(false);
    page->findChild<QComboBox*>("currency_combo")->setCurrentIndex(2);  // GBP
    page->findChild<QPushButton*>("save_settings_button")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->active_menu_name(), "Dashboard");
    EXPECT_EQ(get_currency_symbol(), "£");

    // The language was not changed, so the row still answers to its Greek caption. The click
    // builds the page again, and the old one is deleted next so that the search finds the new row.
    QTest::mouseClick(w->menu_row("Ακίνητα"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(w->content_area()->findChild<QWidget*>("atak_row"), nullptr);
    EXPECT_TRUE(w->content_area()->findChild<QWidget*>("atak_row")->isHidden());
}

}  // namespace

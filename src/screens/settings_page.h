#pragma once
// The settings page: language, currency, the owner's details, the Greek
// fields, the expiry notices, backups and the bank links, in tabs.
//
// Two kinds of action live here. The values of the tabs are only edited on
// screen and written together by "Save and apply"; leaving the page without
// it discards them. The bank links, "Create Backup" and "Restore Backup" act
// at once.
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ToggleSwitch;

// Builds the page into the page area. `on_apply` runs after a successful save
// and after a restore (the main window re-reads the settings, relabels itself
// in the chosen language and shows the dashboard); `edition_name` follows the
// product name on the About tab.
void show_settings(QWidget* content_area, std::function<void()> on_apply = {},
                   const QString& edition_name = QString());

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(std::function<void()> on_apply, const QString& edition_name, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }

    // Validates the days and writes every value in its fixed order. A failure
    // shows its message and gives false; nothing is written when the days
    // are not a whole number.
    bool save_values();
    // save_values(), the confirmation, then the after-save operation.
    void save();

    void refresh_bank_links();
    void add_link();
    void delete_link(qint64 link_id);
    void open_link(const QString& address);

    void open_folder();
    void do_backup();
    void do_restore();
    void open_website();

private:
    void apply_saved_settings();
    QVBoxLayout* add_tab(const QString& greek_title);
    void build_language_tab();
    void build_currency_tab();
    void build_owner_tab();
    void build_greek_fields_tab();
    void build_notifications_tab();
    void build_backup_tab();
    void build_bank_links_tab();
    void build_about_tab(const QString& edition_name);

    std::function<void()> on_apply_;
    QMap<QString, QString> settings_;  // as read when the page was built
    // False when reading them failed: the fields then do not show what is
    // stored, and saving them would write blanks over it.
    bool settings_read_ = true;

    QTabWidget* tabs_ = nullptr;
    QComboBox* language_ = nullptr;
    QComboBox* currency_ = nullptr;
    QLineEdit* owner_name_ = nullptr;
    QLineEdit* owner_tax_number_ = nullptr;
    QLineEdit* owner_address_ = nullptr;
    ToggleSwitch* greek_fields_ = nullptr;
    QWidget* notifications_tab_ = nullptr;
    QCheckBox* notifications_ = nullptr;
    QLineEdit* notification_days_ = nullptr;
    QCheckBox* auto_backup_ = nullptr;
    QLabel* last_backup_ = nullptr;
    void show_last_backup();
    QWidget* bank_links_list_ = nullptr;
    QLineEdit* bank_name_ = nullptr;
    QLineEdit* bank_url_ = nullptr;
};

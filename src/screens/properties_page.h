#pragma once
// The properties page: the rental units with their Greek identifiers, the
// energy certificate and photos. Attached files are only chosen in the form;
// they are copied into "properties_files" when the property is saved, and
// copies that a save replaces or drops are deleted only after its commit.
#include "screens/record_page_look.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class DataTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
namespace SQLite {
class Database;
}

inline constexpr const char* PROPERTIES_FOLDER = "properties_files";

// Builds the page into the page area.
void show_properties(QWidget* content_area);

// ---- Pure parts of the form ----------------------------------------------

// The area field: empty is valid and stored as no value; otherwise a comma
// counts as the decimal point and the number must be finite and above 0.
struct AreaReading {
    bool valid = false;
    std::optional<double> value;
};
AreaReading read_area(const QString& text);

// A certificate date: empty, or a real DD/MM/YYYY date (one- or two-digit
// day and month).
bool certificate_date_ok(const QString& text);

// A stored area as the table and the form show it: a decimal number
// ("85.5", "100.0"), empty when there is none.
QString area_text(const std::optional<double>& value);

// The file name a stored or chosen path shows in the form, whichever
// separators it was stored with.
QString shown_file_name(const QString& path);

// ---- The page --------------------------------------------------------------

class PropertiesPage : public QWidget {
    Q_OBJECT
public:
    // A photo of the form: saved ones have their id and stored relative path,
    // new ones only the full path of their source.
    struct Photo {
        std::optional<qint64> id;
        QString path;
    };

    explicit PropertiesPage(QWidget* content_area);

    // Page state, for the page's own tests.
    std::optional<qint64> selected_id() const { return selected_id_; }
    QString stored_certificate() const { return stored_certificate_; }
    QString chosen_certificate() const { return chosen_certificate_; }
    bool certificate_removed() const { return certificate_removed_; }
    const QList<Photo>& photos() const { return photos_; }
    const QList<qint64>& removed_photo_ids() const { return removed_photo_ids_; }
    DataTable* table() const { return table_; }

    // The actions behind the buttons.
    void load_list();
    void load_selected();           // double-click on a row
    void load_property(qint64 id);  // into the form, edit mode
    void save_clicked();            // save in new mode, update in edit mode
    void save_new();
    void update_loaded();
    void delete_loaded();
    void clear_form();
    void choose_certificate();
    void open_certificate();
    void remove_certificate();
    void add_photos();
    void open_photo();
    void remove_photo();
    void open_history();

    // Validation in its order: the first failure shows its message, puts the
    // focus into its field and gives false.
    bool validate_form();

private:
    enum class Outcome { Done, NotFound, InUse, Failed };
    void refresh_certificate_label();
    void refresh_photo_list();
    void set_edit_mode(bool editing);
    void fill_status(const QString& status);
    // Removes the rows of removed photos and inserts copies of the new ones,
    // inside the caller's transaction; the removed copies' paths are added to
    // `files_to_delete` for after the commit.
    void save_photos(SQLite::Database& db, qint64 property_id, QStringList& files_to_delete);

    QWidget* content_area_ = nullptr;

    std::optional<qint64> selected_id_;
    QString stored_certificate_;
    QString chosen_certificate_;
    bool certificate_removed_ = false;
    QList<Photo> photos_;
    QList<qint64> removed_photo_ids_;

    QLabel* form_title_ = nullptr;
    bool greek_fields_shown_ = true;
    QList<QWidget*> greek_rows_;  // ATAK, KAEK and the certificate details
    QScrollArea* form_scroll_ = nullptr;
    QLineEdit* code_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* atak_ = nullptr;
    QLineEdit* kaek_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* floor_ = nullptr;
    QLineEdit* area_ = nullptr;
    QComboBox* status_ = nullptr;
    QLabel* certificate_label_ = nullptr;
    QLineEdit* issue_date_ = nullptr;
    QLineEdit* expiry_date_ = nullptr;
    QComboBox* class_ = nullptr;
    QListWidget* photo_list_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    RecordFormButtons buttons_;
    DataTable* table_ = nullptr;
};

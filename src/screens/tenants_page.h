#pragma once
// The tenants page: the people and companies who rent, in a form card and a
// table card like the properties page.
#include "screens/record_page_look.h"

#include <QWidget>
#include <optional>

class DataTable;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// Builds the page into the page area. Older databases get their
// company_name column first.
void show_tenants(QWidget* content_area);

class TenantsPage : public QWidget {
    Q_OBJECT
public:
    explicit TenantsPage(QWidget* content_area);

    std::optional<qint64> selected_id() const { return selected_id_; }
    DataTable* table() const { return table_; }

    void load_list();
    void load_selected();  // double-click on a row
    void load_tenant(qint64 id);
    void save_clicked();  // save in new mode, update in edit mode
    void save_new();
    void update_loaded();
    void delete_loaded();
    void clear_form();
    void open_history();
    // The first failure shows its warning, takes the focus and gives false.
    bool validate_form();

private:
    void set_edit_mode(bool editing);

    QWidget* content_area_ = nullptr;
    std::optional<qint64> selected_id_;

    QLabel* form_title_ = nullptr;
    QScrollArea* form_scroll_ = nullptr;
    QLineEdit* full_name_ = nullptr;
    QLineEdit* company_name_ = nullptr;
    QLineEdit* tax_number_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    RecordFormButtons buttons_;
    DataTable* table_ = nullptr;
};

#pragma once
// The contracts page: the form of a lease contract (property, tenant, dates,
// rent, deposit, digital duty, rent increases and the pre-agreed yearly
// rents), its attached files, the extension of a contract into a new one,
// the deletion, and the list of contracts with their status colours.
//
// show_contracts() builds the page into the page area; everything the page
// holds lives in its ContractsPage widget and goes when the page is left.
// The form operations are public so that tests drive them as a user would.
#include "core/contract_form_rules.h"
#include "core/rent_schedule.h"
#include "screens/contracts_page_store.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class DataTable;
class DataTableView;
class DateEntry;
class MoneyPreview;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;

void show_contracts(QWidget* content_area);

class ContractsPage : public QWidget {
    Q_OBJECT
public:
    explicit ContractsPage(QWidget* parent = nullptr);

    // ---- Form operations
    void clear_form();
    // Loads a contract into the form (edit mode); false when it no longer exists.
    bool load_contract(qint64 contract_id);
    // Validates and saves; false when a check or the save failed (the form
    // then keeps its contents and mode).
    bool save_contract();
    void refresh_duty_preview();
    void switch_increase_widgets();
    // Recomputes the rent schedule panel from the terms as typed (and, while
    // a saved contract is edited, against its saved terms).
    void refresh_rent_schedule();
    void set_rent_schedule_open(bool open);

    // ---- Pre-agreed years
    void add_year();
    void remove_year();  // the period selected in its table

    // ---- Attachments, extension, deletion
    void add_files();
    void open_selected_file();
    void remove_selected_file();
    void extend_contract();
    void delete_contract();

    // ---- The list
    void refresh_list();
    // Contract ids in the order the list shows them.
    QList<qint64> listed_contract_ids() const;

    // ---- State, for the page's own widgets and for tests
    std::optional<qint64> selected_contract_id() const { return selected_id_; }
    const QList<RentPeriodRow>& rent_periods() const { return periods_; }
    const ContractAttachments& attachments() const { return attachments_; }
    const QList<PropertyChoice>& property_choices() const { return property_choices_; }
    const QList<TenantChoice>& tenant_choices() const { return tenant_choices_; }
    // The form's contents as the checks on save read them.
    ContractFormInput form_input() const;
    // Selects the property / tenant choice of an id (none when not offered).
    void choose_property(qint64 property_id);
    void choose_tenant(qint64 tenant_id);
    QString deposit_line() const;
    const RentSchedulePreview& rent_schedule() const { return schedule_preview_; }
    // The deposit held now across the renewals ("" in new mode), and the
    // windows of the loaded contract's deposit.
    QString held_line() const;
    void open_deposit_ledger_window();
    void open_settlement_window();

private:
    void build();
    QWidget* build_title_row(QWidget* parent);
    QWidget* build_form_card(QWidget* parent);
    QWidget* build_table_card(QWidget* parent);
    QWidget* build_deposit_box(QWidget* parent);
    QWidget* build_duty_box(QWidget* parent);
    QWidget* build_increase_box(QWidget* parent);
    QWidget* build_schedule_box(QWidget* parent);
    QWidget* build_rent_schedule_panel(QWidget* parent);
    QWidget* build_files_part(QWidget* parent);
    QLabel* caption(const QString& greek, QWidget* parent);
    void read_choices();
    void set_edit_mode(bool editing);
    void refresh_file_list();
    void refresh_period_table();
    void suggest_first_increase();
    void focus_field(ContractField field);
    void set_deposit_line(const QString& text);
    void refresh_held_line();
    QString save_caption() const;

    // State
    std::optional<qint64> selected_id_;
    QList<RentPeriodRow> periods_;
    QList<PropertyChoice> property_choices_;
    QList<TenantChoice> tenant_choices_;
    ContractAttachments attachments_;
    bool greek_fields_ = true;
    // The stored terms of the contract in the form, for the schedule's comparison.
    std::optional<SavedContractTerms> saved_terms_;
    RentSchedulePreview schedule_preview_;
    bool schedule_paused_ = false;  // while the form is filled field by field
    bool schedule_fresh_ = true;    // the next schedule opens at today's month

    // Widgets
    QScrollArea* form_scroll_ = nullptr;
    QLabel* form_title_ = nullptr;
    QPushButton* extension_button_ = nullptr;
    QComboBox* property_combo_ = nullptr;
    QComboBox* tenant_combo_ = nullptr;
    DateEntry* start_date_ = nullptr;
    DateEntry* end_date_ = nullptr;
    QLabel* rent_caption_ = nullptr;
    QLineEdit* rent_entry_ = nullptr;
    QLineEdit* deposit_months_entry_ = nullptr;
    QLineEdit* deposit_paid_entry_ = nullptr;
    QLabel* deposit_paid_caption_ = nullptr;
    QCheckBox* deposit_adjusts_check_ = nullptr;
    QLabel* deposit_line_ = nullptr;
    QWidget* held_row_ = nullptr;
    QLabel* held_line_ = nullptr;
    QLabel* duty_caption_ = nullptr;
    QWidget* duty_box_ = nullptr;
    QCheckBox* duty_check_ = nullptr;
    QLineEdit* duty_rate_entry_ = nullptr;
    QLabel* duty_amount_label_ = nullptr;
    QLabel* duty_total_label_ = nullptr;
    QComboBox* increase_type_combo_ = nullptr;
    QWidget* increase_box_ = nullptr;
    QLabel* increase_value_caption_ = nullptr;
    QLineEdit* increase_value_entry_ = nullptr;
    MoneyPreview* increase_value_preview_ = nullptr;  // shown for a fixed amount only
    QLineEdit* frequency_entry_ = nullptr;
    DateEntry* first_increase_date_ = nullptr;
    QWidget* schedule_box_ = nullptr;
    DataTable* period_table_ = nullptr;
    QLineEdit* year_rent_entry_ = nullptr;
    QSplitter* schedule_splitter_ = nullptr;
    QFrame* rent_schedule_panel_ = nullptr;
    QToolButton* rent_schedule_toggle_ = nullptr;
    QWidget* rent_schedule_body_ = nullptr;
    QLabel* rent_schedule_message_ = nullptr;
    QLabel* rent_schedule_summary_ = nullptr;
    DataTableView* rent_schedule_table_ = nullptr;
    QListWidget* file_list_ = nullptr;
    QPlainTextEdit* notes_edit_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QLineEdit* search_entry_ = nullptr;
    DataTable* contracts_table_ = nullptr;
    QLabel* list_problem_label_ = nullptr;
};

#pragma once
// The payments page: summary cards, the month grid of one contract, the form
// that records, corrects and deletes a payment, and the payment history with
// what each month charged and how much of it is covered. The bulk dialog and
// the month dialogs of the grid live here too and share the page's state.
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "database/payments.h"
#include "database/settings.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class ColorDropdown;
class DataTableView;
class DateEntry;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class DataTable;

void show_payments(QWidget* content_area);

// One square of the month grid, drawn as a rounded card with the month's
// short name and its amount line.
class MonthSquare : public QWidget {
    Q_OBJECT
public:
    explicit MonthSquare(const GridSquare& square, QWidget* parent = nullptr);
    const GridSquare& square() const { return square_; }
    QSize sizeHint() const override { return {130, 105}; }

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GridSquare square_;
};

class BulkPaymentDialog;

// The payment history in the parts it is read in, side by side, newest
// first; joined they are the one list, without a copy of half a million
// rows to join them.
struct PaymentHistory {
    std::vector<std::vector<PaymentHistoryRow>> parts;
    size_t size() const {
        size_t total = 0;
        for (const auto& part : parts) total += part.size();
        return total;
    }
    const PaymentHistoryRow& operator[](size_t i) const {
        for (const auto& part : parts) {
            if (i < part.size()) return part[i];
            i -= part.size();
        }
        static const PaymentHistoryRow none;  // past the end: never asked for
        return none;
    }
};

// What a click on a month of the grid acts on, fixed when the click is
// made: the contract, the month with its charge and deposit instalment, the
// title and the payment method then chosen in the panel. A dialog opened for
// a month records for this month, whatever the panel shows by the time its
// button is pressed.
struct GridMonthTarget {
    qint64 contract_id = 0;
    GridSquare square;
    QString title;   // "Μαρ 2026", Greek
    QString method;  // stored code
};

class PaymentsPage : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsPage(QWidget* content_area);
    // The grid's month windows are top-level: they go with the page.
    ~PaymentsPage() override;

    // ---- Form and list ----
    void load_contracts();
    void update_contract_info(bool update_amount);
    // Reads the list and the summary anew.
    void load_payments();
    void apply_search();
    // Shows `history` as the list, the search applied.
    void show_history(PaymentHistory history);
    void clear_form();
    std::optional<PaymentValues> validate_form();
    void save_payment();
    void load_selected_payment();
    void load_payment(qint64 payment_id);
    void delete_payment();
    void print_selected_receipt();
    void open_selected_bank();
    void sync_body_height();

    // ---- Month grid ----
    void refresh_grid();
    void change_year(int delta);
    void on_cal_contract_change();
    void on_square_click(int index);
    // The month `index` of the grid as it stands now; nothing without a contract.
    std::optional<GridMonthTarget> grid_target(int index) const;
    void record_rent_payment(const GridMonthTarget& target);
    void record_deposit_payment(const GridMonthTarget& target);
    bool insert_payment_row(const GridMonthTarget& target, double amount, const QString& payment_type,
                            const QString& notes);
    void show_payment_choice_dialog(const GridMonthTarget& target);
    void open_month_detail_dialog(const GridMonthTarget& target);
    // Closes the month dialogs: they belong to the contract and year shown
    // when they were opened.
    void close_month_dialogs();
    bool delete_payment_row(qint64 payment_id, QDialog* dialog);
    void toggle_calendar_panel();

    // ---- Bulk entry ----
    void open_bulk_payment_dialog();

    // For tests and the bulk dialog.
    std::optional<qint64> selected_payment_id() const { return selected_payment_id_; }
    const std::vector<ContractChoice>& contract_choices() const { return contract_choices_; }
    const PaymentHistory& history() const { return history_; }
    const std::array<GridSquare, 12>& squares() const { return squares_; }
    int grid_year() const { return grid_year_; }
    ColorDropdown* grid_contract() const { return grid_contract_; }
    std::optional<qint64> grid_contract_id() const;
    DataTableView* table() const { return table_; }
    QProgressBar* busy_bar() const { return busy_; }
    BulkPaymentDialog* bulk_dialog() const { return bulk_dialog_; }
    QDialog* choice_dialog() const { return choice_dialog_; }
    QDialog* detail_dialog() const { return detail_dialog_; }

private:
    void build_header(QWidget* parent, class QVBoxLayout* layout);
    void build_cards(class QVBoxLayout* layout);
    void build_grid_panel(class QVBoxLayout* layout);
    void build_body(class QVBoxLayout* layout);
    void set_grid_choices();
    void set_edit_mode(bool editing, qint64 id = 0);
    std::optional<qint64> form_contract_id() const;
    QString month_title(int index) const;  // "Μαρ 2026", translated
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* content_area_ = nullptr;
    std::optional<qint64> selected_payment_id_;
    std::vector<ContractChoice> contract_choices_;
    PaymentHistory history_;
    std::vector<BankLink> bank_links_;
    QString currency_symbol_;

    QScrollArea* scroll_ = nullptr;
    QComboBox* bank_combo_ = nullptr;
    QLabel* count_value_ = nullptr;
    QLabel* total_value_ = nullptr;
    QLabel* month_value_ = nullptr;

    // Grid
    QFrame* grid_panel_ = nullptr;
    QWidget* grid_body_ = nullptr;
    QPushButton* grid_toggle_ = nullptr;
    ColorDropdown* grid_contract_ = nullptr;
    QComboBox* grid_method_ = nullptr;
    QLabel* year_label_ = nullptr;
    class QGridLayout* squares_layout_ = nullptr;
    int grid_year_ = 0;
    std::array<GridSquare, 12> squares_{};
    std::optional<ContractTerms> grid_terms_;
    QPointer<QDialog> choice_dialog_;  // the latest of each kind, for tests
    QPointer<QDialog> detail_dialog_;
    QList<QPointer<QDialog>> month_dialogs_;  // every month dialog still open

    // Body
    QSplitter* body_ = nullptr;
    QLabel* form_heading_ = nullptr;
    QComboBox* contract_combo_ = nullptr;
    QLabel* info_box_ = nullptr;
    QLineEdit* month_edit_ = nullptr;
    DateEntry* date_entry_ = nullptr;
    QLineEdit* amount_edit_ = nullptr;
    QComboBox* method_combo_ = nullptr;
    QLineEdit* reference_edit_ = nullptr;
    QPlainTextEdit* notes_edit_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QPushButton* receipt_button_ = nullptr;
    QLineEdit* search_edit_ = nullptr;
    DataTableView* table_ = nullptr;
    QProgressBar* busy_ = nullptr;  // shown while the history is read
    QString shown_needle_;          // the search text the list is filtered by
    // Each reading of the list and of the summary is numbered; a result that
    // arrives after a later reading began is dropped.
    int payments_generation_ = 0;
    int summary_generation_ = 0;
    bool list_pending_ = false;  // the latest reading of the list not yet shown

    QPointer<BulkPaymentDialog> bulk_dialog_;
};

// The bulk entry window: one rent payment per month of a range, months that
// already hold a payment skipped, written in one transaction.
class BulkPaymentDialog : public QDialog {
    Q_OBJECT
public:
    BulkPaymentDialog(PaymentsPage* page, QWidget* parent);
    QComboBox* contract_combo() const { return contract_; }
    QLineEdit* from_edit() const { return from_; }
    QLineEdit* to_edit() const { return to_; }
    QComboBox* method_combo() const { return method_; }
    DataTable* preview_table() const { return preview_; }
    void run_preview();
    void commit_bulk();
    void on_contract_chosen();

private:
    // The checks shared by preview and commit; the contract id when they pass.
    std::optional<qint64> checked_contract();
    PaymentsPage* page_;
    QComboBox* contract_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QComboBox* method_ = nullptr;
    DataTable* preview_ = nullptr;
};

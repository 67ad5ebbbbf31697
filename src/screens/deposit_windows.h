#pragma once
// The windows of a tenancy's deposit: its ledger (every movement, the amount
// held, and a top-up to record) and the move-out settlement (the deposit
// held, the rent still owed, the deductions entered there and the result,
// recorded in one transaction and printed for the tenant).
#include "core/deposit_ledger.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class DataTableView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DepositLedgerWindow : public QDialog {
    Q_OBJECT
public:
    DepositLedgerWindow(qint64 contract_id, QWidget* parent);
    // Reads the ledger again; false when the contract is gone.
    bool reload();
    // Records the top-up typed in the form; false (with a message) when
    // refused.
    bool add_top_up();
    const DepositLedger& ledger() const { return ledger_; }
    QLineEdit* top_up_date() const { return top_up_date_; }
    QLineEdit* top_up_amount() const { return top_up_amount_; }
    QLineEdit* top_up_notes() const { return top_up_notes_; }

signals:
    // After a movement was recorded, so the form behind shows the new figure.
    void changed();

private:
    qint64 contract_id_;
    DepositLedger ledger_;
    QLabel* parties_ = nullptr;
    QLabel* summary_ = nullptr;
    DataTableView* table_ = nullptr;
    QLineEdit* top_up_date_ = nullptr;
    QLineEdit* top_up_amount_ = nullptr;
    QLineEdit* top_up_notes_ = nullptr;
};

class SettlementWindow : public QDialog {
    Q_OBJECT
public:
    SettlementWindow(qint64 contract_id, QWidget* parent);
    bool reload();

    // The deduction form: reason, amount, notes and a chosen file.
    QComboBox* reason_combo() const { return reason_; }
    QLineEdit* deduction_amount() const { return deduction_amount_; }
    QLineEdit* deduction_notes() const { return deduction_notes_; }
    void set_deduction_file(const QString& path);
    bool add_deduction();   // from the form; false (with a message) when refused
    void remove_deduction(int index);
    const std::vector<SettlementDeduction>& deductions() const { return deductions_; }

    QCheckBox* cover_rent_check() const { return cover_rent_; }
    QCheckBox* refund_check() const { return refund_; }
    QLineEdit* refund_amount() const { return refund_amount_; }
    QComboBox* refund_method() const { return refund_method_; }
    QLineEdit* refund_reference() const { return refund_reference_; }

    const Settlement& settlement() const { return settlement_; }
    QString result_text() const;
    // Records what was entered (asks first); true when recorded.
    bool confirm();
    // Writes the settlement PDF of what the window shows into Receipts;
    // the written path, empty on failure (with a message).
    QString make_pdf();

signals:
    void changed();

private:
    void recompute();
    std::optional<SettlementRefund> entered_refund(bool* ok) const;

    qint64 contract_id_;
    std::optional<SettlementData> data_;
    Settlement settlement_;
    SettlementParties parties_;
    std::vector<SettlementDeduction> deductions_;
    QString pending_file_;

    QLabel* header_ = nullptr;
    QLabel* period_ = nullptr;
    DataTableView* ledger_table_ = nullptr;
    DataTableView* months_table_ = nullptr;
    DataTableView* deductions_table_ = nullptr;
    QComboBox* reason_ = nullptr;
    QLineEdit* deduction_amount_ = nullptr;
    QLineEdit* deduction_notes_ = nullptr;
    QLabel* file_label_ = nullptr;
    QCheckBox* cover_rent_ = nullptr;
    QCheckBox* refund_ = nullptr;
    QLineEdit* refund_amount_ = nullptr;
    QComboBox* refund_method_ = nullptr;
    QLineEdit* refund_reference_ = nullptr;
    QLabel* refund_note_ = nullptr;
    QLabel* figures_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* confirm_button_ = nullptr;
    bool refund_edited_ = false;
};

// Opens the windows over `parent` (non-modal, deleted on close).
DepositLedgerWindow* open_deposit_ledger(qint64 contract_id, QWidget* parent);
SettlementWindow* open_settlement(qint64 contract_id, QWidget* parent);

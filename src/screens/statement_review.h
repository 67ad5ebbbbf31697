#pragma once
// The review window of a bank statement: the statement's lines with what
// the matching proposes for each, where the user accepts a proposal, gives
// a line another contract and month (or splits it over several months) or
// skips it; the accepted lines are then recorded as payments together, in
// one transaction. The column mappings of banks' CSV exports are made and
// kept under a name in a small window of their own.
#include "core/bank_statement.h"
#include "core/statement_matching.h"
#include "database/overview_data.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class DataTableView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class StatementReviewDialog : public QDialog {
    Q_OBJECT
public:
    // `on_recorded` runs after payments were written (the page refreshes).
    StatementReviewDialog(QWidget* parent, std::function<void()> on_recorded);

    enum class Decision { Open, Accepted, Skipped, Recorded };
    struct LineState {
        Decision decision = Decision::Open;
        qint64 contract_id = 0;
        std::vector<MonthShare> months;
    };

    // Asks for the file, then loads it.
    void choose_file();
    // Reads and matches the file (CSV with the mapping chosen in the
    // window); false, with a message shown, when it cannot be read.
    bool load_file(const QString& path);
    void select_line(int index);  // in the statement's order
    void accept_selected();
    void skip_selected();
    // The contract and months typed in the editor, for the selected line.
    void apply_change();
    void accept_all_certain();
    void record_accepted();
    void edit_mapping();
    void reload_mapping_names();

    const std::vector<LineProposal>& proposals() const { return proposals_; }
    const std::vector<LineState>& states() const { return states_; }
    DataTableView* table() const { return table_; }
    QComboBox* mapping_combo() const { return mapping_combo_; }
    QComboBox* contract_combo() const { return contract_combo_; }
    QLineEdit* months_edit() const { return months_edit_; }

private:
    void rematch();
    void fill_table();
    void fill_editor();
    void on_contract_chosen();
    int selected_index() const;
    QString contract_text(qint64 id) const;

    std::function<void()> on_recorded_;
    QString path_;
    BankStatement statement_;
    OverviewData data_;
    std::vector<LineProposal> proposals_;
    std::vector<LineState> states_;
    int selected_ = -1;

    QLabel* file_label_ = nullptr;
    QComboBox* mapping_combo_ = nullptr;
    DataTableView* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* line_label_ = nullptr;
    QComboBox* contract_combo_ = nullptr;
    QLineEdit* months_edit_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* record_ = nullptr;
};

// A bank's CSV layout: which column holds what, the separator, decimal
// mark, date order, encoding and the lines before the table.
class StatementMappingDialog : public QDialog {
    Q_OBJECT
public:
    StatementMappingDialog(QWidget* parent, const std::optional<CsvMapping>& start);
    // The mapping as filled in, when it is complete (else a warning shown).
    std::optional<CsvMapping> checked_mapping();
    void save();
    QLineEdit* field(const QString& key) const;
    const CsvMapping& saved() const { return saved_; }

private:
    std::vector<std::pair<QString, QLineEdit*>> fields_;
    QComboBox* separator_ = nullptr;
    QComboBox* decimal_ = nullptr;
    QComboBox* order_ = nullptr;
    QComboBox* encoding_ = nullptr;
    QSpinBox* skip_ = nullptr;
    CsvMapping saved_;
};

// Opens the review window (not modal) over `parent`.
StatementReviewDialog* open_statement_review(QWidget* parent, std::function<void()> on_recorded);

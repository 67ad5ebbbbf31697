/*
 * Matches the lines of a bank statement to rent contracts and records the ones the user accepts as
 * payments. Loading a file fills statement_, and rematch() turns it into proposals_ (what the
 * matcher found) and states_ (what the user decided). The two vectors run in parallel: index i is
 * the same line in both and in the table, and selected_ is such an index. The buttons change only
 * states_, after which the table and the editor are filled again from both vectors; the payments
 * are written in record_accepted() alone, which then matches again. A second window edits the
 * named column mappings that a CSV file needs before it can be loaded.
 */
#include "screens/statement_review.h"

#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/table_view.h"
#include "core/contract_form_rules.h"
#include "core/payment_rules.h"
#include "core/statement_recording.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "screens/payments_look.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString REVIEW_TITLE = QStringLiteral("Αντιστοίχιση κίνησης λογαριασμού");
const QString MAPPING_TITLE = QStringLiteral("Αντιστοίχιση στηλών CSV");

// The words of the outcomes and reasons, as the window shows them.
QString outcome_text(MatchOutcome o) {
    // There is no default label, so a compiler that checks switches can report an outcome added
    // without its words. The return after the switch then gives an empty cell.
    switch (o) {
    case MatchOutcome::Certain: return QStringLiteral("Βέβαιη");
    case MatchOutcome::Likely: return QStringLiteral("Πιθανή");
    case MatchOutcome::Possible: return QStringLiteral("Ενδεχόμενη");
    case MatchOutcome::None: return QStringLiteral("Καμία");
    case MatchOutcome::Recorded: return QStringLiteral("Ήδη καταχωρημένη");
    case MatchOutcome::Skipped: return QStringLiteral("Εξαιρείται");
    }
    return QString();
}

// fill_table() translates each reason by itself and then joins them into one cell, so each text
// here has to stand alone as an entry for translation and read well in a comma-separated list.
QString reason_text(MatchReason r) {
    switch (r) {
    case MatchReason::ContractId: return QStringLiteral("αριθμός συμφωνητικού");
    case MatchReason::PropertyCode: return QStringLiteral("κωδικός ακινήτου");
    case MatchReason::TenantName: return QStringLiteral("όνομα ενοικιαστή");
    case MatchReason::TenantSurname: return QStringLiteral("μέρος ονόματος");
    case MatchReason::CompanyName: return QStringLiteral("επωνυμία εταιρείας");
    case MatchReason::DebtorName: return QStringLiteral("όνομα εντολέα");
    case MatchReason::StoredReference: return QStringLiteral("γνωστή αιτιολογία");
    case MatchReason::DebtorIban: return QStringLiteral("γνωστό IBAN εντολέα");
    case MatchReason::AmountExact: return QStringLiteral("ακριβές ποσό");
    case MatchReason::AmountMonths: return QStringLiteral("ποσό διαδοχικών μηνών");
    case MatchReason::AmountPartial: return QStringLiteral("μερική πληρωμή");
    case MatchReason::AmountSpread: return QStringLiteral("ποσό σε περισσότερους μήνες");
    case MatchReason::AmountShared: return QStringLiteral("ίδιο ποσό σε άλλα συμφωνητικά");
    case MatchReason::NoOpenMonth: return QStringLiteral("χωρίς οφειλή, επόμενος μήνας");
    case MatchReason::Debit: return QStringLiteral("χρέωση, όχι ενοίκιο");
    case MatchReason::OtherCurrency: return QStringLiteral("άλλο νόμισμα");
    case MatchReason::RecordedBefore: return QStringLiteral("καταχωρήθηκε από προηγούμενο αρχείο");
    }
    return QString();
}

// The decision is the user's side of a line, the outcome the matcher's. They are shown in separate
// columns and can differ: a line with a certain match may still be set to be left out.
QString decision_text(StatementReviewDialog::Decision d) {
    switch (d) {
    case StatementReviewDialog::Decision::Open: return QStringLiteral("Εκκρεμεί");
    case StatementReviewDialog::Decision::Accepted: return QStringLiteral("Αποδεκτή");
    case StatementReviewDialog::Decision::Skipped: return QStringLiteral("Παραλείπεται");
    case StatementReviewDialog::Decision::Recorded: return QStringLiteral("Καταχωρημένη");
    }
    return QString();
}

// Ties a row to its colours. The constructor configures the colours under these names and
// fill_table() puts the same names on the rows, so both have to go through this function.
QString outcome_tag(MatchOutcome o) { return QStringLiteral("statement_") + outcome_code(o); }

// Decides whether the editor and both accept actions work on a line. An outcome of None passes,
// because the user may still pick a contract by hand; a debit of -450.00 or a zero amount does
// not.
bool can_be_paid(const LineProposal& p) {
    return p.outcome != MatchOutcome::Recorded && p.outcome != MatchOutcome::Skipped && p.line.amount > 0.0;
}

// What the bank says of the line: who paid, when the file names them, and
// the line's text.
QString shown_text(const StatementLine& line) {
    // The name is left out when the text already holds it in any letter case. With the name
    // "Tenant A", the text "RENT TENANT A" is shown as it is, while "Rent" becomes "Tenant A ·
    // Rent"; without a text the name stands alone.
    const QString name = line.debtor_name.trimmed();
    if (name.isEmpty() || line.text.contains(name, Qt::CaseInsensitive)) return line.text;
    return line.text.isEmpty() ? name : name + QStringLiteral(" · ") + line.text;
}

QLabel* review_caption(const char* greek) {
    return make_label(tr_text(QString::fromUtf8(greek)), 10, false, COLORS.value("text"));
}

}  // namespace

// The window is shown without blocking, so this returns while it is still open. It deletes itself
// on closing: the returned pointer is valid only until then, and whatever on_recorded captures
// must live at least as long as the window.
StatementReviewDialog* open_statement_review(QWidget* parent, std::function<void()> on_recorded) {
    auto* dialog = new StatementReviewDialog(parent, std::move(on_recorded));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

StatementReviewDialog::StatementReviewDialog(QWidget* parent, std::function<void()> on_recorded)
    : QDialog(parent), on_recorded_(std::move(on_recorded)) {
    setObjectName("statement_review");
    setWindowTitle(tr_text(REVIEW_TITLE));
    setMinimumSize(900, 600);
    center_window(this, 1240, 720);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->addWidget(make_label(tr_text(REVIEW_TITLE), 13, true, COLORS.value("title")));
    layout->addWidget(wrapped(make_label(
        tr_text("Άνοιξε το αρχείο κινήσεων που κατέβασες από την τράπεζα (CSV, OFX/QFX ή camt XML). Κάθε πίστωση "
                "συγκρίνεται με τους απλήρωτους μήνες των συμφωνητικών· έλεγξε τις προτάσεις, άλλαξε ή παράλειψε "
                "όσες δεν ισχύουν και καταχώρησε τις αποδεκτές ως πληρωμές με έμβασμα."),
        9, false, COLORS.value("muted"))));

    auto* file_row = new QHBoxLayout;
    auto* open_button = make_flat_button("Άνοιγμα αρχείου…", BLUE_BUTTON, 10, true);
    open_button->setObjectName("statement_open_button");
    file_label_ = make_label(tr_text("Κανένα αρχείο"), 10, false, COLORS.value("text"));
    file_label_->setObjectName("statement_file_label");
    mapping_combo_ = new QComboBox;
    mapping_combo_->setObjectName("statement_mapping_combo");
    mapping_combo_->setFont(page_font(10));
    set_choice_width_chars(mapping_combo_, 18);
    auto* mapping_button = make_flat_button("Στήλες CSV…", GREY_BUTTON, 10, false);
    mapping_button->setObjectName("statement_mapping_button");
    file_row->addWidget(open_button);
    file_row->addWidget(file_label_, 1);
    file_row->addWidget(review_caption("Αντιστοίχιση στηλών CSV"));
    file_row->addWidget(mapping_combo_);
    file_row->addWidget(mapping_button);
    layout->addLayout(file_row);

    // The nine headers, the column numbers set below and the order of row.values in fill_table()
    // belong together; a column added or moved here must change in all three places.
    table_ = new DataTableView({"Γρ.", "Ημερομηνία", "Ποσό", "Κείμενο", "Πρόταση", "Συμφωνητικό", "Μήνες",
                                "Αιτίες", "Απόφαση"});
    table_->setObjectName("statement_table");
    table_->set_column(0, 44, false);
    table_->set_column(1, 92, false);
    table_->set_column(2, 100, false, Qt::AlignRight);
    table_->set_column(3, 220, true, Qt::AlignLeft);
    table_->set_column(4, 112, false);
    table_->set_column(5, 200, true, Qt::AlignLeft);
    table_->set_column(6, 110, true);
    table_->set_column(7, 230, true, Qt::AlignLeft);
    table_->set_column(8, 104, false);
    table_->tag_configure(outcome_tag(MatchOutcome::Certain), QColor(COLORS.value("green_bg")));
    table_->tag_configure(outcome_tag(MatchOutcome::Likely), QColor(COLORS.value("blue_bg")));
    table_->tag_configure(outcome_tag(MatchOutcome::Possible), QColor(COLORS.value("yellow_bg")));
    // None shares its background with Recorded and Skipped but keeps the normal text colour, since
    // such a line can still be given a contract. The muted text marks the two outcomes that
    // can_be_paid() refuses.
    table_->tag_configure(outcome_tag(MatchOutcome::None), QColor(COLORS.value("card")));
    table_->tag_configure(outcome_tag(MatchOutcome::Recorded), QColor(COLORS.value("card")), QColor(COLORS.value("muted")));
    table_->tag_configure(outcome_tag(MatchOutcome::Skipped), QColor(COLORS.value("card")), QColor(COLORS.value("muted")));
    layout->addWidget(table_, 1);

    summary_ = make_label(QString(), 10, false, COLORS.value("text"));
    summary_->setObjectName("statement_summary");
    layout->addWidget(summary_);

    auto* editor = new QGridLayout;
    line_label_ = make_label(tr_text("Επίλεξε μια γραμμή του πίνακα."), 10, true, COLORS.value("title"));
    line_label_->setObjectName("statement_line_label");
    editor->addWidget(line_label_, 0, 0, 1, 4);
    contract_combo_ = new QComboBox;
    contract_combo_->setObjectName("statement_contract_combo");
    contract_combo_->setFont(page_font(10));
    set_choice_width_chars(contract_combo_, 36);
    months_edit_ = new QLineEdit;
    months_edit_->setObjectName("statement_months_edit");
    months_edit_->setFont(page_font(10));
    months_edit_->setPlaceholderText(tr_text("π.χ. 12/2026=450,00; 01/2027=450,00"));
    editor->addWidget(review_caption("Συμφωνητικό"), 1, 0);
    editor->addWidget(contract_combo_, 1, 1);
    editor->addWidget(review_caption("Μήνες (ΜΜ/ΕΕΕΕ=ποσό)"), 1, 2);
    editor->addWidget(months_edit_, 1, 3);
    editor->setColumnStretch(1, 1);
    editor->setColumnStretch(3, 1);
    layout->addLayout(editor);

    auto* buttons = new QHBoxLayout;
    accept_ = make_flat_button("Αποδοχή", GREEN_BUTTON, 10, true);
    accept_->setObjectName("statement_accept_button");
    change_ = make_flat_button("Αποδοχή με αλλαγή", BLUE_BUTTON, 10, true);
    change_->setObjectName("statement_change_button");
    skip_ = make_flat_button("Παράλειψη", GREY_BUTTON, 10, false);
    skip_->setObjectName("statement_skip_button");
    auto* all_certain = make_flat_button("Αποδοχή όλων των βέβαιων", GREY_BUTTON, 10, false);
    all_certain->setObjectName("statement_accept_certain_button");
    record_ = make_flat_button("Καταχώρηση αποδεκτών", GREEN_BUTTON, 10, true);
    record_->setObjectName("statement_record_button");
    buttons->addWidget(accept_);
    buttons->addWidget(change_);
    buttons->addWidget(skip_);
    buttons->addSpacing(18);
    buttons->addWidget(all_certain);
    buttons->addStretch(1);
    buttons->addWidget(record_);
    layout->addLayout(buttons);

    connect(open_button, &QPushButton::clicked, this, &StatementReviewDialog::choose_file);
    connect(mapping_button, &QPushButton::clicked, this, &StatementReviewDialog::edit_mapping);
    connect(accept_, &QPushButton::clicked, this, &StatementReviewDialog::accept_selected);
    connect(change_, &QPushButton::clicked, this, &StatementReviewDialog::apply_change);
    connect(skip_, &QPushButton::clicked, this, &StatementReviewDialog::skip_selected);
    connect(all_certain, &QPushButton::clicked, this, &StatementReviewDialog::accept_all_certain);
    connect(record_, &QPushButton::clicked, this, &StatementReviewDialog::record_accepted);
    // The activated signal comes only from a choice by the user. With a signal for every index
    // change, the setCurrentIndex() calls in rematch() and fill_editor() would also run
    // on_contract_chosen() and work out months nobody asked for.
    connect(contract_combo_, qOverload<int>(&QComboBox::activated), this, [this](int) { on_contract_chosen(); });
    // Follows the current row however it changes, by mouse, keyboard or setCurrentIndex(). The
    // connection is made to the selection model the table has now, so it would have to be made
    // again if the table were given another one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // An invalid index means that the table has no current row, as can happen while
                // its rows are replaced. Keeping selected_ as it is lets fill_table() put the same
                // line back afterwards.
                if (!current.isValid()) return;
                selected_ = table_->row(current.row()).row_data.toInt();
                fill_editor();
            });

    // With no statement loaded yet, these calls produce the empty state: no line selected, the
    // editor disabled, all counts zero and the record button off.
    reload_mapping_names();
    fill_editor();
    fill_table();
}

void StatementReviewDialog::reload_mapping_names() {
    // The chosen name is remembered because clear() loses it. If it no longer exists, the first
    // name stays chosen, as a combo box selects the first item added to an empty list.
    const QString current = mapping_combo_->currentText();
    mapping_combo_->clear();
    try {
        SQLite::Database db = get_connection();
        for (const QString& name : statement_mapping_names(db)) mapping_combo_->addItem(name);
    } catch (const std::exception&) {
        // No mappings to offer; a CSV file then asks for one.
    }
    const int at = mapping_combo_->findText(current);
    if (at >= 0) mapping_combo_->setCurrentIndex(at);
}

void StatementReviewDialog::choose_file() {
    FileDialogOptions options;
    options.title = tr_text("Άνοιγμα αρχείου κινήσεων");
    options.filters = {{tr_text("Κινήσεις τράπεζας"), "*.csv *.txt *.ofx *.qfx *.xml"},
                       {"CSV", "*.csv *.txt"},
                       {"OFX/QFX", "*.ofx *.qfx"},
                       {"camt XML", "*.xml"}};
    const QString path = ask_open_file(this, options);
    // An empty path means the user cancelled, and the statement on screen stays. The filters only
    // narrow the file list; load_file() tells the format from the content and not from the
    // extension.
    if (!path.isEmpty()) load_file(path);
}

// Every check that can fail comes before the first member is changed. A false result therefore
// leaves the statement on screen, its proposals and the user's choices as they were.
bool StatementReviewDialog::load_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        show_error(this, REVIEW_TITLE,
                   tr_text("Δεν ήταν δυνατό να ανοίξει το αρχείο:") + "\n" + QDir::toNativeSeparators(path));
        return false;
    }
    // The first 4096 bytes are enough to tell the format. The file is closed again here because
    // read_statement_file() gets the path and not this open file.
    const QString format = detect_statement_format(file.read(4096));
    file.close();
    std::optional<CsvMapping> mapping;
    try {
        SQLite::Database db = get_connection();
        // Only CSV needs the user to say which column is which, so for the other formats the
        // mapping stays empty. The connection is opened for every format, though, and a database
        // error ends the loading whatever the file is.
        if (format == QLatin1String("csv")) {
            if (mapping_combo_->currentText().isEmpty()) {
                show_warning(this, MAPPING_TITLE,
                             "Για αρχείο CSV όρισε πρώτα ποια στήλη έχει την ημερομηνία, το ποσό και την περιγραφή "
                             "(κουμπί «Στήλες CSV…»).");
                return false;
            }
            mapping = load_statement_mapping(db, mapping_combo_->currentText());
        }
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        return false;
    }
    const StatementReadResult read = read_statement_file(path, format, mapping);
    if (!read.ok()) {
        show_error(this, REVIEW_TITLE,
                   tr_text("Το αρχείο δεν διαβάζεται") + QStringLiteral(" (%1 %2): ").arg(tr_text("γραμμή")).arg(read.error.line) +
                       keep_as_typed(read.error.reason));
        return false;
    }
    path_ = path;
    statement_ = *read.statement;
    file_label_->setText(QDir::toNativeSeparators(QFileInfo(path).fileName()) + "  (" + format.toUpper() + ")");
    selected_ = -1;
    states_.clear();  // the choices made on another file do not carry over
    rematch();
    return true;
}

// Reads the data and the history again and matches the whole statement;
// the choices the user made on lines not yet recorded are kept.
void StatementReviewDialog::rematch() {
    // The old states are moved aside so that states_ can be rebuilt at the new length. Taking them
    // over by index is right only while statement_ is unchanged, which holds when this runs again
    // after recording.
    std::vector<LineState> before = std::move(states_);
    try {
        SQLite::Database db = get_connection();
        data_ = load_overview_data(db);
        MatchSettings settings;
        settings.today = clock_today();
        settings.currency = portfolio_currency(db);
        // The history is read anew on each run. This is how lines just recorded come back with the
        // outcome Recorded instead of being proposed once more.
        proposals_ = match_statement(statement_, data_, load_match_history(db), settings);
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        // An empty list is still a consistent state: states_ gets the same length of zero below,
        // the table is emptied and selected_index() gives -1, so nothing refers to a line that is
        // gone.
        proposals_.clear();
    }
    states_.assign(proposals_.size(), LineState{});
    for (size_t i = 0; i < proposals_.size(); ++i) {
        const LineProposal& p = proposals_[i];
        LineState& s = states_[i];
        s.contract_id = p.contract_id;
        s.months = p.months;
        // This test has to come first. A line recorded a moment ago still has Accepted in its
        // earlier state; were that taken over, the line would count as accepted again and go into
        // the next recording.
        if (p.outcome == MatchOutcome::Recorded) {
            s.decision = Decision::Recorded;
        } else if (p.outcome == MatchOutcome::Skipped) {
            s.decision = Decision::Skipped;
        } else if (i < before.size() && before[i].decision != Decision::Recorded) {
            // Takes over the contract and months along with the decision, also for a line left
            // open, so a new proposal does not replace what the line had before. A line that was
            // Recorded but no longer comes back as such starts from the fresh proposal instead.
            s = before[i];
        } else if (p.outcome == MatchOutcome::Certain) {
            s.decision = Decision::Accepted;  // a certain proposal stands until the user says otherwise
        }
    }

    contract_combo_->clear();
    // The id is stored as the item's data, by which fill_editor() finds the entry. The visible
    // text matters too: the contract is read back from it through resolve_contract_id(), so the
    // format of contract_text() cannot be changed alone.
    for (const ContractTerms& c : data_.portfolio.contracts) contract_combo_->addItem(contract_text(c.id), c.id);
    // Adding the first item to an empty combo box selects it; without this reset a line with no
    // contract could seem to have the first one.
    contract_combo_->setCurrentIndex(-1);
    fill_table();
    fill_editor();
}

QString StatementReviewDialog::contract_text(qint64 id) const {
    // An id of zero or less stands for "no contract" and gives an empty text. An id that is not in
    // the loaded data still shows its number, for example "#12", so the line does not look
    // unassigned.
    if (id <= 0) return QString();
    for (const ContractTerms& c : data_.portfolio.contracts) {
        if (c.id != id) continue;
        const PropertyRecord* p = data_.property(c.property_id);
        const TenantRecord* t = data_.tenant(c.tenant_id);
        // Code and tenant are filled in by one arg() call with two values, which replaces both
        // places in a single pass. A percent sign followed by a digit inside a property code is
        // then not taken for a place to fill.
        return QStringLiteral("#%1 | %2 | %3")
            .arg(id)
            .arg(p ? p->code : QString(), t ? tenant_description(t->full_name, t->company_name) : QString());
    }
    return QStringLiteral("#%1").arg(id);
}

// Rebuilds all rows and totals from proposals_ and states_, so every change of a decision has to
// be followed by this call. Contract and months come from the state, the outcome and its reasons
// from the proposal; after a change by the user the reasons still describe the original match.
void StatementReviewDialog::fill_table() {
    QVector<TableRow> rows;
    rows.reserve(static_cast<int>(proposals_.size()));
    int accepted = 0, open = 0, recorded = 0;
    double accepted_total = 0.0;
    for (size_t i = 0; i < proposals_.size(); ++i) {
        const LineProposal& p = proposals_[i];
        const LineState& s = states_[i];
        QStringList months, reasons;
        for (const MonthShare& m : s.months) months << m.month;
        for (const MatchReason r : p.reasons) reasons << tr_text(reason_text(r));
        const QString currency = p.line.currency.isEmpty() ? QString() : QStringLiteral(" ") + p.line.currency;
        TableRow row;
        row.values = {p.line.line,
                      stored_text(date_text(p.line.date)),
                      stored_text(format_amount(p.line.amount) + currency),
                      stored_text(shown_text(p.line)),
                      outcome_text(p.outcome),
                      stored_text(contract_text(s.contract_id)),
                      stored_text(months.join(QStringLiteral(", "))),
                      stored_text(reasons.join(QStringLiteral(", "))),
                      decision_text(s.decision)};
        row.tags = {outcome_tag(p.outcome)};
        // The row carries its index into proposals_, which the selection handler reads back into
        // selected_.
        row.row_data = static_cast<int>(i);
        rows.push_back(row);
        if (s.decision == Decision::Accepted) ++accepted, accepted_total += p.line.amount;
        // Skipped lines get no count of their own, so the figures need not add up to the number of
        // lines: with 10 lines, 4 accepted, 3 open and 1 recorded, the other 2 are skipped.
        if (s.decision == Decision::Open) ++open;
        if (s.decision == Decision::Recorded) ++recorded;
    }
    table_->set_rows(rows);
    // Each arg() fills the lowest numbered place still left, so the calls have to stay in the
    // order of %1 to %9.
    summary_->setText(QStringLiteral("%1: %2   ·   %3: %4 (%5)   ·   %6: %7   ·   %8: %9")
                          .arg(tr_text("Γραμμές"))
                          .arg(proposals_.size())
                          .arg(tr_text("Αποδεκτές"))
                          .arg(accepted)
                          .arg(format_money(accepted_total))
                          .arg(tr_text("Εκκρεμούν"))
                          .arg(open)
                          .arg(tr_text("Ήδη καταχωρημένες"))
                          .arg(recorded));
    record_->setEnabled(accepted > 0);
    // Replacing the rows can lose the current one, so it is set again from selected_. The upper
    // bound matters after a rematch that returned fewer lines or none.
    if (selected_ >= 0 && selected_ < table_->row_count())
        table_->setCurrentIndex(table_->table_model()->index(selected_, 0));
}

// selected_ is kept across rematch(), which may leave a shorter list. Methods that act on the
// selected line go through this check and treat -1 as "nothing selected".
int StatementReviewDialog::selected_index() const {
    return selected_ >= 0 && selected_ < static_cast<int>(proposals_.size()) ? selected_ : -1;
}

// Sets selected_ and fills the editor itself, because setCurrentIndex() sends no signal when the
// row is already the current one. An index outside the table is ignored.
void StatementReviewDialog::select_line(int index) {
    if (index < 0 || index >= table_->row_count()) return;
    table_->setCurrentIndex(table_->table_model()->index(index, 0));
    selected_ = index;
    fill_editor();
}

void StatementReviewDialog::fill_editor() {
    const int i = selected_index();
    const bool editable = i >= 0 && can_be_paid(proposals_[static_cast<size_t>(i)]);
    for (QWidget* w : std::initializer_list<QWidget*>{contract_combo_, months_edit_, accept_, change_})
        w->setEnabled(editable);
    // Skipping is open to more lines than accepting: a debit cannot be paid but can be marked as
    // skipped. Only a line already recorded is locked.
    skip_->setEnabled(i >= 0 && states_[static_cast<size_t>(i)].decision != Decision::Recorded);
    if (i < 0) {
        line_label_->setText(tr_text("Επίλεξε μια γραμμή του πίνακα."));
        months_edit_->clear();
        contract_combo_->setCurrentIndex(-1);
        return;
    }
    const LineProposal& p = proposals_[static_cast<size_t>(i)];
    const LineState& s = states_[static_cast<size_t>(i)];
    line_label_->setText(QStringLiteral("%1 %2 · %3 · %4")
                             .arg(tr_text("Γραμμή"))
                             .arg(p.line.line)
                             .arg(date_text(p.line.date), format_money(p.line.amount)));
    // findData() gives -1 for a line without a contract, which leaves the combo box empty rather
    // than showing the previous line's contract.
    contract_combo_->setCurrentIndex(contract_combo_->findData(s.contract_id));
    months_edit_->setText(month_shares_text(s.months));
    // Narrows what the loop above allowed. Plain acceptance needs a stored contract and months,
    // while the change button stays on so that a line without a proposal can be given both.
    accept_->setEnabled(editable && s.contract_id > 0 && !s.months.empty());
}

// A contract chosen for the line: its open months from the oldest, as many
// as the line's amount reaches, with what each still owes.
void StatementReviewDialog::on_contract_chosen() {
    // Only fills in the months field. The line's state stays as it was until apply_change() reads
    // the editor, so trying out several contracts changes nothing.
    const int i = selected_index();
    if (i < 0) return;
    const std::optional<qint64> id = resolve_contract_id(contract_combo_->currentText());
    if (!id) return;
    const double amount = proposals_[static_cast<size_t>(i)].line.amount;
    QStringList months;
    double covered = 0.0;
    for (const MonthShare& m : open_months_of(data_, *id, clock_today())) {
        // The half cent absorbs rounding in the sum of doubles. For 900.00 against months owing
        // 450.00 each, 450 is below 899.995 and 900 is not, so two months are taken; 700.00 also
        // takes two, the second one only in part.
        if (covered >= amount - 0.005) break;
        months << m.month;
        covered += m.amount;
    }
    // A contract that owes nothing gets the month after the current one, so the payment is offered
    // as an advance.
    if (months.isEmpty()) months << month_text(add_months(clock_today(), 1));
    const MonthSharesResult shares = read_month_shares(months.join(QLatin1Char(' ')), amount,
                                                       open_months_of(data_, *id, clock_today()));
    // When the amount cannot be shared out, the bare months are shown without a message. The user
    // can complete them, and apply_change() checks the text in any case.
    months_edit_->setText(shares.ok() ? month_shares_text(shares.months) : months.join(QStringLiteral("; ")));
}

// Accepts the contract and months stored in the line's state and does not read the editor. Edits
// made there count only through apply_change(), and the fill_editor() call at the end replaces
// them with the stored values.
void StatementReviewDialog::accept_selected() {
    const int i = selected_index();
    if (i < 0 || !can_be_paid(proposals_[static_cast<size_t>(i)])) return;
    LineState& s = states_[static_cast<size_t>(i)];
    if (s.contract_id <= 0 || s.months.empty()) {
        show_warning(this, REVIEW_TITLE, "Η γραμμή δεν έχει πρόταση· διάλεξε συμφωνητικό και μήνες.");
        return;
    }
    s.decision = Decision::Accepted;
    fill_table();
    fill_editor();
}

// Takes the contract and months from the editor. The state is written only after both have been
// read successfully, so a refused entry leaves the line's earlier decision in force and the typed
// text in place for correction.
void StatementReviewDialog::apply_change() {
    const int i = selected_index();
    if (i < 0 || !can_be_paid(proposals_[static_cast<size_t>(i)])) return;
    const std::optional<qint64> id = resolve_contract_id(contract_combo_->currentText());
    if (!id) {
        show_warning(this, REVIEW_TITLE, "Επίλεξε πρώτα συμφωνητικό.");
        contract_combo_->setFocus();
        return;
    }
    const LineProposal& p = proposals_[static_cast<size_t>(i)];
    // The typed months are checked against the line's full amount and the chosen contract's open
    // months, which are worked out again for today because the contract may differ from the
    // proposed one.
    const MonthSharesResult shares = read_month_shares(months_edit_->text(), p.line.amount,
                                                       open_months_of(data_, *id, clock_today()));
    if (!shares.ok()) {
        show_error(this, REVIEW_TITLE, shares.error);
        months_edit_->setFocus();
        return;
    }
    LineState& s = states_[static_cast<size_t>(i)];
    s.contract_id = *id;
    s.months = shares.months;
    s.decision = Decision::Accepted;
    fill_table();
    fill_editor();
}

// Contract and months are kept, so a line skipped by mistake can be accepted again without
// entering them anew.
void StatementReviewDialog::skip_selected() {
    const int i = selected_index();
    if (i < 0 || states_[static_cast<size_t>(i)].decision == Decision::Recorded) return;
    states_[static_cast<size_t>(i)].decision = Decision::Skipped;
    fill_table();
    fill_editor();
}

// rematch() already accepts certain lines it meets for the first time. What is left for this
// button are lines that were open and became certain in a later match. A line the user skipped is
// not open and stays skipped.
void StatementReviewDialog::accept_all_certain() {
    for (size_t i = 0; i < proposals_.size(); ++i)
        if (proposals_[i].outcome == MatchOutcome::Certain && states_[i].decision == Decision::Open)
            states_[i].decision = Decision::Accepted;
    fill_table();
    fill_editor();
}

// Collects contract and months from states_, so the user's changes are what gets recorded and not
// the original proposal. Nothing is written before the user confirms the count.
void StatementReviewDialog::record_accepted() {
    std::vector<AcceptedLine> accepted;
    for (size_t i = 0; i < proposals_.size(); ++i)
        if (states_[i].decision == Decision::Accepted)
            accepted.push_back({proposals_[i].line, proposals_[i].fingerprint, states_[i].contract_id, states_[i].months});
    if (accepted.empty()) {
        show_info(this, REVIEW_TITLE, "Δεν υπάρχουν αποδεκτές γραμμές για καταχώρηση.");
        return;
    }
    if (!ask_yes_no(this, "Επιβεβαίωση",
                    QStringLiteral("%1 %2. %3").arg(tr_text("Κινήσεις που θα καταχωρηθούν ως πληρωμές:")).arg(accepted.size()).arg(tr_text("Συνέχεια;"))))
        return;
    RecordResult result;
    try {
        SQLite::Database db = get_connection();
        // All lines go in one call, and the error message below says that no payment was recorded.
        // That message is true only as long as this call writes either all of them or none.
        result = record_statement_lines(db, accepted, QFileInfo(path_).fileName());
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης",
                   tr_text("Δεν καταχωρήθηκε καμία πληρωμή.") + "\n" + keep_as_typed(QString::fromUtf8(e.what())));
        return;
    }
    // The callback is optional, and calling an empty std::function throws. It runs before the
    // message box, so the caller is told of the new payments while the user is still reading the
    // result.
    if (on_recorded_) on_recorded_();
    show_info(this, "Επιτυχία",
              QStringLiteral("%1 %2, %3 %4.")
                  .arg(tr_text("Καταχωρήθηκαν κινήσεις:"))
                  .arg(result.lines)
                  .arg(tr_text("πληρωμές:"))
                  .arg(result.payments));
    // Marks the recorded lines from the history just written and keeps the choices on the others,
    // so the user can go on with the rest of the same file.
    rematch();
}

// Opens the chosen mapping for editing, or blank fields when none is chosen or it cannot be read.
// A statement already on screen is not read again: the edited mapping takes effect the next time a
// CSV file is loaded.
void StatementReviewDialog::edit_mapping() {
    std::optional<CsvMapping> start;
    try {
        SQLite::Database db = get_connection();
        if (!mapping_combo_->currentText().isEmpty()) start = load_statement_mapping(db, mapping_combo_->currentText());
    } catch (const std::exception&) {
    }
    StatementMappingDialog dialog(this, start);
    if (dialog.exec() != QDialog::Accepted) return;
    reload_mapping_names();
    // reload_mapping_names() brings back the name chosen before, so the mapping just saved, which
    // may be a new one, has to be selected afterwards.
    mapping_combo_->setCurrentIndex(mapping_combo_->findText(dialog.saved().name));
}

// ---------------------------------------------------------------- mapping window

namespace {

// Describes one text field of the mapping window. The pointer to member lets the constructor read
// a value and checked_mapping() write it back through the same table, so a new text field needs
// only a new row here.
struct MappingFieldRow {
    const char* key;
    const char* caption;
    QString CsvMapping::*member;
};

// The order of the rows is the order on the form and also the order of fields_, which
// checked_mapping() relies on. The key names the field for field() and, after "mapping_", as the
// object name.
const MappingFieldRow MAPPING_ROWS[] = {
    {"name", "Όνομα (π.χ. η τράπεζα)", &CsvMapping::name},
    {"date", "Στήλη ημερομηνίας", &CsvMapping::date_column},
    {"description", "Στήλη περιγραφής", &CsvMapping::description_column},
    {"amount", "Στήλη ποσού (με πρόσημο)", &CsvMapping::amount_column},
    {"credit", "Στήλη πίστωσης", &CsvMapping::credit_column},
    {"debit", "Στήλη χρέωσης", &CsvMapping::debit_column},
    {"reference", "Στήλη αιτιολογίας/αναφοράς", &CsvMapping::reference_column},
    {"balance", "Στήλη υπολοίπου", &CsvMapping::balance_column},
    {"currency", "Στήλη νομίσματος", &CsvMapping::currency_column},
    {"debtor_name", "Στήλη ονόματος εντολέα", &CsvMapping::debtor_name_column},
    {"debtor_iban", "Στήλη IBAN εντολέα", &CsvMapping::debtor_iban_column},
    {"account", "Λογαριασμός (IBAN)", &CsvMapping::account},
};

// The value goes into the item's data, so what is stored does not depend on the language shown. A
// current value that is not among the choices selects the first entry, which makes the first one
// the default.
void add_choices(QComboBox* combo, const std::vector<std::pair<const char*, QString>>& choices, const QString& current) {
    for (const auto& [greek, value] : choices) combo->addItem(tr_text(QString::fromUtf8(greek)), value);
    const int at = combo->findData(current);
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

StatementMappingDialog::StatementMappingDialog(QWidget* parent, const std::optional<CsvMapping>& start)
    : QDialog(parent) {
    setObjectName("statement_mapping");
    setWindowTitle(tr_text(MAPPING_TITLE));
    const CsvMapping m = start.value_or(CsvMapping{});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->addWidget(make_label(tr_text(MAPPING_TITLE), 13, true, COLORS.value("title")));
    layout->addWidget(wrapped(make_label(
        tr_text("Γράψε κάθε στήλη με την επικεφαλίδα της όπως είναι στο αρχείο ή με τον αριθμό της (1 η πρώτη). "
                "Δώσε είτε στήλη ποσού με πρόσημο είτε στήλες πίστωσης και χρέωσης."),
        9, false, COLORS.value("muted")), 520));
    auto* form = new QFormLayout;
    for (const MappingFieldRow& row : MAPPING_ROWS) {
        auto* edit = new QLineEdit(m.*row.member);
        edit->setObjectName(QStringLiteral("mapping_") + QLatin1String(row.key));
        edit->setFont(page_font(10));
        fields_.push_back({QLatin1String(row.key), edit});
        form->addRow(review_caption(row.caption), edit);
    }
    separator_ = new QComboBox;
    add_choices(separator_, {{"Αυτόματα", QString()}, {";", ";"}, {",", ","}, {"Tab", "\t"}}, m.separator);
    decimal_ = new QComboBox;
    add_choices(decimal_, {{"Κόμμα (1.234,56)", ","}, {"Τελεία (1,234.56)", "."}}, m.decimal_mark);
    order_ = new QComboBox;
    add_choices(order_, {{"ΗΗ/ΜΜ/ΕΕΕΕ", "dmy"}, {"ΜΜ/ΗΗ/ΕΕΕΕ", "mdy"}, {"ΕΕΕΕ-ΜΜ-ΗΗ", "ymd"}}, m.date_order);
    encoding_ = new QComboBox;
    add_choices(encoding_, {{"Αυτόματα", QString()}, {"UTF-8", "utf-8"}, {"Windows-1253", "windows-1253"}}, m.encoding);
    skip_ = new QSpinBox;
    // The spin box limits what it is given: a stored value of 150 would appear as 100 and be saved
    // as such.
    skip_->setRange(0, 100);
    skip_->setValue(m.skip_lines);
    for (QWidget* w : std::initializer_list<QWidget*>{separator_, decimal_, order_, encoding_, skip_}) w->setFont(page_font(10));
    form->addRow(review_caption("Διαχωριστικό"), separator_);
    form->addRow(review_caption("Υποδιαστολή"), decimal_);
    form->addRow(review_caption("Μορφή ημερομηνίας"), order_);
    form->addRow(review_caption("Κωδικοποίηση"), encoding_);
    form->addRow(review_caption("Γραμμές πριν τον πίνακα"), skip_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* cancel = make_flat_button("Άκυρο", GREY_BUTTON, 10, false);
    auto* save_button = make_flat_button("Αποθήκευση", GREEN_BUTTON, 10, true);
    save_button->setObjectName("mapping_save_button");
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(save_button);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_button, &QPushButton::clicked, this, &StatementMappingDialog::save);
}

// Gives null for an unknown key, so callers have to test the result before using it.
QLineEdit* StatementMappingDialog::field(const QString& key) const {
    for (const auto& [k, edit] : fields_)
        if (k == key) return edit;
    return nullptr;
}

std::optional<CsvMapping> StatementMappingDialog::checked_mapping() {
    CsvMapping m;
    // Position i must mean the same field in both lists. That holds because the constructor fills
    // fields_ by walking MAPPING_ROWS once; an entry added to fields_ in any other way would shift
    // values into the wrong members.
    for (size_t i = 0; i < fields_.size(); ++i) m.*MAPPING_ROWS[i].member = fields_[i].second->text().trimmed();
    m.separator = separator_->currentData().toString();
    m.decimal_mark = decimal_->currentData().toString();
    m.date_order = order_->currentData().toString();
    m.encoding = encoding_->currentData().toString();
    m.skip_lines = skip_->value();
    // Shows the message, puts the cursor in the field concerned and gives back "no mapping", so
    // each check below can warn and leave in one return statement.
    auto refuse = [&](const char* key, const char* message) {
        show_warning(this, MAPPING_TITLE, QString::fromUtf8(message));
        if (QLineEdit* edit = field(QLatin1String(key))) edit->setFocus();
        return std::nullopt;
    };
    if (m.name.isEmpty()) return refuse("name", "Δώσε ένα όνομα στην αντιστοίχιση.");
    if (m.date_column.isEmpty()) return refuse("date", "Γράψε τη στήλη της ημερομηνίας.");
    // Either column will do: a credit column without a signed amount passes, but a debit column
    // alone is refused, since it would tell nothing about money coming in.
    if (m.amount_column.isEmpty() && m.credit_column.isEmpty())
        return refuse("amount", "Γράψε τη στήλη του ποσού ή της πίστωσης.");
    return m;
}

// The window closes only after the commit. On a refused entry or a database error it stays open
// with everything the user typed.
void StatementMappingDialog::save() {
    const std::optional<CsvMapping> m = checked_mapping();
    if (!m) return;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        save_statement_mapping(db, *m);
        tx.commit();
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        return;
    }
    // Set after the commit, so the name edit_mapping() looks up through saved() belongs to a
    // mapping that is really stored.
    saved_ = *m;
    accept();
}

// The bulk entry window of the payments page: one rent payment for each month
// of a range that has none yet, at the month's exact charge, all written in
// one transaction.
#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/table_look.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"
#include "screens/payments_look.h"
#include "screens/payments_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The window works in two passes over the same calculation: load_schedule, the month range in the
// two text fields and the months already paid go into bulk_preview, which yields one row per
// month. run_preview only displays those rows, while commit_bulk works them out again, keeps the
// ones to create and writes them after a question. Both start with checked_contract, which has to
// accept the fields before the range is built. The page supplies the contract choices and is told
// to reload its list and its grid after a successful write.
const QString BULK_TITLE = QStringLiteral("Μαζική Καταχώρηση");
const QString CREATE_TAG = QStringLiteral("bulk_create");
const QString RECORDED_TAG = QStringLiteral("bulk_recorded");
const QString OUTSIDE_TAG = QStringLiteral("bulk_outside");

// The charge schedule of a contract; a contract that is gone charges nothing.
ChargeSchedule load_schedule(SQLite::Database& db, qint64 contract_id) {
    const std::optional<ContractTerms> terms = load_contract_terms(db, contract_id);
    // A missing contract gives a schedule with blank terms and no rent periods instead of an
    // error, so the callers pass the result to bulk_preview without a branch of their own.
    if (!terms) {
        ContractTerms none;
        none.id = contract_id;
        return ChargeSchedule(none, {});
    }
    return ChargeSchedule(*terms, load_rent_periods(db, contract_id));
}
}  // namespace

void PaymentsPage::open_bulk_payment_dialog() {
    // This comes before the window is built, because the constructor fills its contract list from
    // the page's contract choices and does not update the list later.
    load_contracts();
    auto* dialog = new BulkPaymentDialog(this, window());
    // The window is not modal and nobody deletes it by hand: closing it frees it, so code that
    // keeps a pointer to it must expect it to go away.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    bulk_dialog_ = dialog;
    dialog->show();
}

BulkPaymentDialog::BulkPaymentDialog(PaymentsPage* page, QWidget* parent) : QDialog(parent), page_(page) {
    setObjectName("bulk_dialog");
    setWindowTitle(tr_text("Μαζική Καταχώρηση Πληρωμών"));
    setMinimumSize(680, 560);
    center_window(this, 680, 640);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->addWidget(make_label(tr_text("Μαζική Καταχώρηση Πληρωμών"), 13, true, COLORS.value("title")));
    auto* explanation = make_label(
        tr_text(
            "Για συμφωνητικά που ήδη τρέχουν εδώ και καιρό: επίλεξε συμφωνητικό και εύρος μηνών, και θα δημιουργηθεί "
            "μία πληρωμή για κάθε μήνα με το ακριβές αναμενόμενο ποσό (ενοίκιο + Ψηφιακό Τέλος). Μήνες που έχουν ήδη "
            "πληρωμή παραλείπονται αυτόματα, δεν διπλοκαταχωρούνται."),
        9, false, COLORS.value("muted"));
    explanation->setWordWrap(true);
    explanation->setMaximumWidth(640);
    layout->addWidget(explanation);
    layout->addSpacing(8);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    auto caption = [](const char* greek) {
        return make_label(tr_text(QString::fromUtf8(greek)), 10, false, COLORS.value("text"));
    };
    contract_ = new QComboBox;
    contract_->setObjectName("bulk_contract");
    contract_->setFont(page_font(10));
    set_choice_width_chars(contract_, 30);
    for (const ContractChoice& choice : page_->contract_choices())
        contract_->addItem(payments_choice_shown_text(choice.text), choice.id);
    // Nothing is selected at first, so the first contract of the list is not mistaken for a choice
    // the user made.
    contract_->setCurrentIndex(-1);
    form->addWidget(caption("Συμφωνητικό"), 0, 0);
    form->addWidget(contract_, 0, 1, 1, 3);

    // This field starts empty and is filled by on_contract_chosen or by hand, while the end month
    // starts as the current month.
    from_ = new QLineEdit;
    from_->setObjectName("bulk_from");
    to_ = new QLineEdit(month_text(clock_today()));
    to_->setObjectName("bulk_to");
    for (QLineEdit* edit : {from_, to_}) {
        edit->setFont(page_font(10));
        set_width_chars(edit, 12);
    }
    form->addWidget(caption("Από μήνα (ΜΜ/ΕΕΕΕ)"), 1, 0);
    form->addWidget(from_, 1, 1);
    form->addWidget(caption("Έως μήνα (ΜΜ/ΕΕΕΕ)"), 1, 2);
    form->addWidget(to_, 1, 3);

    method_ = new QComboBox;
    method_->setObjectName("bulk_method");
    method_->setFont(page_font(10));
    set_combo_codes(method_, payment_method_codes());
    set_combo_code(method_, DEFAULT_PAYMENT_METHOD);
    form->addWidget(caption("Μέθοδος πληρωμής"), 2, 0);
    form->addWidget(method_, 2, 1);
    layout->addLayout(form);
    layout->addSpacing(8);

    preview_ = new DataTable({"Μήνας", "Ποσό", "Κατάσταση"});
    preview_->setObjectName("bulk_preview");
    preview_->set_column(0, 100, true, Qt::AlignCenter);
    preview_->set_column(1, 120, true, Qt::AlignRight);
    preview_->set_column(2, 200, true, Qt::AlignCenter);
    // The tag names link these colours to the rows: run_preview passes the same constants to
    // insert_row, so a new kind of row needs its tag configured here too.
    preview_->tag_configure(CREATE_TAG, QColor(), QColor(COLORS.value("green_dark")));
    preview_->tag_configure(RECORDED_TAG, QColor(), QColor(COLORS.value("muted")));
    preview_->tag_configure(OUTSIDE_TAG, QColor(), QColor(COLORS.value("red")));
    // With the scroll bar permanently shown, the width left for the columns stays the same whether
    // the range gives three rows or a hundred.
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview_->setMinimumHeight(DataTable::ROW_HEIGHT * 9);
    layout->addWidget(preview_, 1);

    auto* buttons = new QHBoxLayout;
    auto* preview_button =
        make_flat_button("Προεπισκόπηση", {COLORS.value("border"), SLATE_300, COLORS.value("text")}, 10, false);
    preview_button->setObjectName("bulk_preview_button");
    auto* commit_button = make_flat_button("Καταχώρηση όλων", GREEN_BUTTON, 10, true);
    commit_button->setObjectName("bulk_commit_button");
    buttons->addWidget(preview_button);
    buttons->addStretch(1);
    buttons->addWidget(commit_button);
    layout->addLayout(buttons);

    // The activated signal comes from the user's pick, not from setCurrentIndex, and it comes
    // again when the same entry is picked twice. Picking the contract again therefore restores its
    // default months over typed ones.
    connect(contract_, qOverload<int>(&QComboBox::activated), this, [this](int) { on_contract_chosen(); });
    connect(preview_button, &QPushButton::clicked, this, &BulkPaymentDialog::run_preview);
    connect(commit_button, &QPushButton::clicked, this, &BulkPaymentDialog::commit_bulk);
}

void BulkPaymentDialog::on_contract_chosen() {
    // The id is read back out of the shown text, so payments_choice_shown_text and
    // resolve_contract_id have to agree on the format of an entry.
    const std::optional<qint64> id = resolve_contract_id(contract_->currentText());
    if (!id) return;
    for (const ContractChoice& choice : page_->contract_choices()) {
        if (choice.id != *id) continue;
        // The contract's own months, up to this month.
        if (const std::optional<BulkRange> range = bulk_default_range(choice.start_date, choice.end_date, clock_today())) {
            from_->setText(range->from);
            to_->setText(range->to);
        }
        return;
    }
}

// Gives the contract id only when all the input can be used; otherwise it has already told the
// user why, and the caller just returns. The checks go from the contract to the month format to
// the length, and the first failure ends them, so at most one message appears.
std::optional<qint64> BulkPaymentDialog::checked_contract() {
    const std::optional<qint64> id = resolve_contract_id(contract_->currentText());
    if (!id) {
        show_warning(this, BULK_TITLE, "Επίλεξε πρώτα συμφωνητικό.");
        return std::nullopt;
    }
    if (!valid_month(from_->text().trimmed()) || !valid_month(to_->text().trimmed())) {
        show_error(this, BULK_TITLE, "Οι μήνες πρέπει να είναι σε μορφή ΜΜ/ΕΕΕΕ.");
        return std::nullopt;
    }
    // The length is computed only from text that has passed valid_month. A range of exactly
    // BULK_MAX_MONTHS is accepted. The message spells out the limit as 120 months, so it must be
    // changed together with the constant.
    if (bulk_range_months(from_->text().trimmed(), to_->text().trimmed()) > BULK_MAX_MONTHS) {
        show_error(this, BULK_TITLE, "Το εύρος μηνών δεν μπορεί να ξεπερνά τα 10 έτη (120 μήνες).");
        return std::nullopt;
    }
    return id;
}

void BulkPaymentDialog::run_preview() {
    // The old rows go before the checks, so after a refused input or a database error the table is
    // empty and does not show the result of an earlier range.
    preview_->clear_rows();
    const std::optional<qint64> id = checked_contract();
    if (!id) return;
    std::vector<BulkPreviewRow> rows;
    try {
        // The connection lives only inside the try block and is closed before the table is filled;
        // the rows carry all that the display needs.
        SQLite::Database db = get_connection();
        rows = bulk_preview(load_schedule(db, *id), bulk_month_range(from_->text().trimmed(), to_->text().trimmed()),
                            load_paid_months(db, *id));
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        return;
    }
    // The symbol read once for the whole preview, not from the settings per row.
    const QString symbol = get_currency_symbol();
    for (const BulkPreviewRow& row : rows) {
        // The recorded state is tested first, so a month that is both paid and outside the
        // contract is shown as recorded. commit_bulk follows the same order when it counts the
        // months outside.
        if (row.already_recorded)
            preview_->insert_row({stored_text(row.month), format_money(row.amount, symbol), "Ήδη καταχωρημένη"},
                                 {RECORDED_TAG});
        else if (row.outside)  // no charge is shown: nothing will be recorded for it
            preview_->insert_row({stored_text(row.month), QStringLiteral("—"), "Εκτός συμβολαίου"}, {OUTSIDE_TAG});
        else
            preview_->insert_row({stored_text(row.month), format_money(row.amount, symbol), "Θα δημιουργηθεί"}, {CREATE_TAG});
    }
}

void BulkPaymentDialog::commit_bulk() {
    const std::optional<qint64> id = checked_contract();
    if (!id) return;
    // The rows are computed afresh and not taken from the preview table, so the button works
    // without a preview and follows fields edited since the last one.
    std::vector<BulkPreviewRow> to_create;
    int outside = 0;  // months of the range the contract does not owe: left out, and said so
    try {
        SQLite::Database db = get_connection();
        for (const BulkPreviewRow& row :
             bulk_preview(load_schedule(db, *id), bulk_month_range(from_->text().trimmed(), to_->text().trimmed()),
                          load_paid_months(db, *id))) {
            // For a range of 12 months with 5 already paid and 2 outside the contract, to_create
            // ends with 5 rows and outside is 2. The paid months are skipped without being
            // counted.
            if (row.will_create())
                to_create.push_back(row);
            else if (!row.already_recorded)
                ++outside;
        }
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        return;
    }
    // Nothing to create ends here, before the question, so the user is not asked to confirm zero
    // payments. The text mentions months outside the contract only if some were found.
    if (to_create.empty()) {
        show_info(this, BULK_TITLE,
                  outside > 0 ? "Δεν υπάρχει κάτι να καταχωρηθεί — οι μήνες του εύρους έχουν ήδη πληρωμή ή είναι "
                                "εκτός συμβολαίου."
                              : "Δεν υπάρχει κάτι να καταχωρηθεί — όλοι οι μήνες έχουν ήδη πληρωμή.");
        return;
    }
    // The first connection has been closed by now, so none is held open while the question waits
    // for an answer. The writing below opens its own.
    if (!ask_yes_no(this, "Επιβεβαίωση", bulk_confirm_text(static_cast<int>(to_create.size()), outside))) return;
    QString method = combo_code(method_);
    // An empty code from the combo is replaced here, so the payments are not stored without a
    // method.
    if (method.isEmpty()) method = DEFAULT_PAYMENT_METHOD;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction transaction(db);  // all months or none
        // If add_payment throws on the eighth month, commit is never reached and the seven before
        // it are not kept; the window stays open with the fields as they were.
        for (const BulkPreviewRow& row : to_create) {
            PaymentValues values;
            values.contract_id = *id;
            values.payment_month = row.month;
            values.payment_date = payment_date_for_month(row.month);
            values.amount = row.amount;
            values.payment_method = method;
            values.notes = BULK_PAYMENT_NOTES;
            add_payment(db, values);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", QString::fromUtf8(e.what()));
        return;
    }
    show_info(this, "Επιτυχία", bulk_done_text(static_cast<int>(to_create.size())));
    // The list and the grid are separate views of the payments, so both are reloaded. Closing
    // comes last because it gives up the window these lines run in.
    page_->load_payments();
    page_->refresh_grid();
    close();
}

/*
 * Builds a one-page form for a simple receipt and turns its values into a PDF. The constructor
 * lays out the fields and then loads the contracts, which fill the drop-down and a hash by
 * contract id side by side. Pressing the button resolves the chosen text back to an id, checks the
 * fields from top to bottom, and takes the tenant and property from the hash without another
 * database read. The finished file's path goes into the status label before the file is opened.
 */
#include "screens/receipts_page.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/simple_receipt_pdf.h"
#include "core/expense_records.h"
#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "core/widgets/money_preview.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString RECEIPTS_PAGE_TITLE = QStringLiteral("Αποδείξεις");
// In pixels. The status label shows a full file path, and this cap keeps a long one from
// stretching the card.
constexpr int STATUS_WRAP_WIDTH = 700;
}  // namespace

// The old content goes first, because the constructor builds the new page into the same area at
// once.
void show_receipts(QWidget* content_area) {
    clear_page_area(content_area);
    new ReceiptsPage(content_area);  // owned by the area from here on
}

ReceiptsPage::ReceiptsPage(QWidget* content_area) : QWidget(content_area) {
    setObjectName("receipts_page");
    FormPageFrame frame =
        build_form_page(content_area, this, RECEIPTS_PAGE_TITLE,
                        "Δημιουργία απλής απόδειξης (π.χ. αναδρομή ρεύματος/κοινοχρήστων) με τα στοιχεία "
                        "ενοικιαστή και ιδιοκτήτη συμπληρωμένα αυτόματα.");

    QVBoxLayout* card = nullptr;
    QGridLayout* grid = add_form_card(frame.body, "receipt_form_card", &card);

    contract_ = new QComboBox;
    contract_->setObjectName("contract");
    contract_->setEditable(false);
    set_width_chars(contract_, 60);
    add_form_row(grid, "Συμφωνητικό", contract_);

    description_ = new QLineEdit;
    description_->setObjectName("description");
    set_width_chars(description_, 50);
    add_form_row(grid, "Περιγραφή", description_);

    amount_ = new QLineEdit;
    amount_->setObjectName("amount");
    set_width_chars(amount_, 20);
    // The row holds the wrapper made by with_money_preview, so the caption's buddy is set by hand
    // to the edit inside it.
    add_form_row(grid, "Ποσό (" + get_currency_symbol() + ")", with_money_preview(amount_, get_currency_symbol()))
        ->setBuddy(amount_);

    date_ = new DateEntry;
    date_->setObjectName("date");
    date_->set_width_chars(15);
    date_->setText(date_text(clock_today()));
    add_form_row(grid, "Ημερομηνία", date_);

    notes_ = new QPlainTextEdit;
    notes_->setObjectName("notes");
    notes_->setFont(page_font(10));
    // Tab moves on to the next control instead of typing a tab character into the notes.
    notes_->setTabChangesFocus(true);
    set_width_chars(notes_, 50);
    set_height_lines(notes_, 3);
    add_form_row(grid, "Παρατηρήσεις", notes_);

    status_ = wrapped(make_label(QString(), 9, false, color("muted")));
    status_->setObjectName("status");
    status_->setMaximumWidth(STATUS_WRAP_WIDTH);
    // Lets the user select and copy the path of the created file.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->addSpacing(4);
    card->addWidget(status_);

    auto* generate = make_flat_button("Δημιουργία & Εκτύπωση Απόδειξης (PDF)", BLUE_BUTTON, 10, true, FORM_BUTTON);
    generate->setObjectName("generate_button");
    card->addWidget(generate, 0, Qt::AlignLeft);
    connect(generate, &QPushButton::clicked, this, &ReceiptsPage::generate_receipt);
    frame.body->addStretch(1);

    // Needs contract_ to exist, so it comes after the fields are built. A database error is
    // reported there and the page still opens, with whatever choices were read.
    load_contract_choices();
}

void ReceiptsPage::load_contract_choices() {
    // Both are emptied together: an id resolved from the drop-down must have its entry in
    // contracts_.
    contract_->clear();
    contracts_.clear();
    try {
        SQLite::Database db = get_connection();
        for (const ReceiptContractChoice& choice : load_receipt_contract_choices(db)) {
            contract_->addItem(choice.text());  // names and addresses as typed
            contracts_.insert(choice.id, choice);
        }
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", keep_as_typed(QString::fromUtf8(e.what())));
    }
    // QComboBox selects the first item added to an empty list. Dropping that selection makes the
    // user pick a contract instead of getting the first one unnoticed.
    contract_->setCurrentIndex(-1);
}

// Each failed check shows its message, moves the focus to its field and returns before anything is
// written.
void ReceiptsPage::generate_receipt() {
    // The id is read back from the item's text, not from its index, so choice.text() must keep a
    // form that resolve_choice_id understands.
    const std::optional<qint64> contract_id = resolve_choice_id(contract_->currentText());
    if (!contract_id || !contracts_.contains(*contract_id)) {
        show_warning(this, RECEIPTS_PAGE_TITLE, "Επίλεξε συμφωνητικό.");
        contract_->setFocus();
        return;
    }
    const QString description = description_->text().trimmed();
    if (description.isEmpty()) {
        show_warning(this, RECEIPTS_PAGE_TITLE, "Συμπλήρωσε περιγραφή.");
        description_->setFocus();
        return;
    }
    std::optional<double> amount = parse_money(amount_->text());
    if (!amount) {
        show_warning(this, RECEIPTS_PAGE_TITLE, "Το ποσό πρέπει να είναι αριθμός.");
        amount_->setFocus();
        return;
    }
    // Rounding comes before the test for zero: 0.004 is positive as typed but becomes 0.00 here
    // and is refused.
    amount = round_money(*amount);  // the receipt states the amount to the cent
    if (*amount <= 0) {
        show_warning(this, RECEIPTS_PAGE_TITLE, "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
        amount_->setFocus();
        return;
    }

    // The contains() check above matters here too, since operator[] on a non-const QHash would
    // insert an empty entry for an unknown id.
    const ReceiptContractChoice& contract = contracts_[*contract_id];
    const DocumentResult result = build_simple_receipt_pdf({.description = description,
                                                            .amount = *amount,
                                                            .receipt_date = date_->text(),
                                                            .tenant_name = contract.tenant,
                                                            .property_label = contract.property_label,
                                                            .notes = notes_->toPlainText().trimmed(),
                                                            .destination = QString()});
    if (!result) {
        show_error(this, RECEIPTS_PAGE_TITLE, result.error);
        return;
    }
    status_->setText(tr_text("Η απόδειξη (PDF) δημιουργήθηκε: ") + QDir::toNativeSeparators(result.path));
    // The PDF already exists at this point, so a failure to open it is only a warning and the path
    // stays in the status label.
    const ShellResult opened = open_path_or_browser(result.path);
    if (!opened) show_warning(this, RECEIPTS_PAGE_TITLE, opened.error);
}

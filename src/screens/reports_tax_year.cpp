/*
 * Builds the year-end view and keeps one computed summary, summary_, behind what it offers.
 * compute() loads the data, replaces summary_ and then calls render(), which refills the cards,
 * the attention list and the table from it. The two exports and the print action take their
 * figures from that same summary_, so a file matches the year on screen; before a first successful
 * compute() they show a warning and stop. Their writers run inside with_progress(), which carries
 * the progress out to a dialog and the user's cancel back in.
 */
#include "screens/reports_tax_year.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/table_look.h"
#include "app/tax_year_pdf.h"
#include "core/expense_records.h"
#include "core/tax_year_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/money.h"
#include "screens/reports_page.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace {

const QString TAX_YEAR_ERROR_TITLE = QStringLiteral("Σφάλμα αναφοράς");
const QString TAX_YEAR_EXPORT_TITLE = QStringLiteral("Εξαγωγή");
const QString TAX_YEAR_EXPORT_PDF_TITLE = QStringLiteral("Εξαγωγή PDF");
const QString TAX_YEAR_PRINT_TITLE = QStringLiteral("Εκτύπωση");
// The two tags link rows to their colours: the constructor configures a look under each name and
// render() puts the name on the rows.
const QString TOTALS_TAG = QStringLiteral("tax_year_totals");
const QString TENANCY_TAG = QStringLiteral("tax_year_tenancy");
// Sets the height of the table, not a limit on its rows: a longer list scrolls.
constexpr int TAX_YEAR_ROWS_SHOWN = 14;

// The screen's columns: the first two hold the property and its type on a
// property's row, the tenant and the tax number on a tenancy's row.
QStringList screen_columns(bool greek_fields) {
    // The order here is the contract for property_cells(), tenancy_cells() and the totals row,
    // which fill cells by position. With the Greek fields there are 14 columns, without them 12,
    // so a column added here needs a cell in the same place in those three.
    QStringList columns = {"Ακίνητο / Ενοικιαστής", "Τύπος / ΑΦΜ"};
    if (greek_fields) columns += QStringList{"ΑΤΑΚ", "ΚΑΕΚ"};
    columns += QStringList{"Τ.μ.", "Μήνες μίσθωσης", "Μίσθωμα έτους", "Ψηφιακό τέλος", "Σύνολο χρεώσεων",
                           "Εισπράξεις εντός έτους", "Εισπράξεις για το έτος", "Σύνολο εξόδων", "Καθαρό ταμειακό",
                           "Ανοιχτό στο τέλος έτους"};
    return columns;
}

// Gives the nine cells under the last nine headings: the months, then eight amounts in heading
// order. Property rows and the totals row share it, which keeps their figures aligned.
QVariantList figure_cells(const TaxYearFigures& f, const QString& symbol) {
    QVariantList cells = {QString::number(f.months_let)};
    for (double amount : {f.rent_charged, f.duty_charged, f.total_charged, f.received_in_year, f.received_for_year,
                          f.expenses_total, f.net_cash, f.open_at_year_end})
        cells << format_money(amount, symbol);
    return cells;
}

// Two leading cells, two optional Greek codes, the area and the nine figures make 14 cells, or 12
// without the codes, matching screen_columns() for the same flag.
QVariantList property_cells(const TaxYearProperty& p, bool greek_fields, const QString& symbol) {
    QVariantList cells = {stored_text(property_choice_label(p.property.code, p.property.address)),
                          QVariant(p.property.property_type)};
    if (greek_fields) cells << stored_text(p.property.atak_code) << stored_text(p.property.kaek_code);
    // A property without a stored area gets an empty cell rather than a zero.
    cells << (p.property.square_meters ? QVariant(format_amount(*p.property.square_meters)) : QVariant(QString()));
    return cells + figure_cells(p.figures, symbol);
}

// Stops after the months column, giving 6 cells with the Greek fields and 4 without: the amounts
// are shown per property, not per tenancy.
QVariantList tenancy_cells(const TaxYearTenancy& t, bool greek_fields) {
    QString tenant = tax_year_tenant_text(t);
    // The company is added when it is filled in and differs from the tenant text, so a tenant
    // already shown by the company name does not appear twice.
    if (!t.company.trimmed().isEmpty() && t.company != tenant) tenant += QStringLiteral(" · ") + t.company;
    // The contract number tells apart two tenancies of the same tenant under one property.
    QVariantList cells = {stored_text(QStringLiteral("%1 (#%2)").arg(tenant).arg(t.contract_id)),
                          t.tax_number.trimmed().isEmpty() ? QVariant(QStringLiteral("Χωρίς ΑΦΜ"))
                                                           : stored_text(t.tax_number)};
    // Blank cells stand under the two code columns and the area, so that the months land under
    // their own heading.
    if (greek_fields) cells << QString() << QString();
    cells << QString();
    cells << QStringLiteral("%1 (%2 - %3)")
                 .arg(t.months)
                 .arg(tax_year_month_text(t.first_month), tax_year_month_text(t.last_month));
    return cells;
}

// Runs a file writer with a progress bar that shows only when it takes
// longer than a second; the bar's cancel stops the writer, which then leaves
// nothing behind.
ReportFileResult with_progress(QWidget* parent, const QString& title,
                               const std::function<ReportFileResult(const TaxYearProgress&)>& write) {
    QProgressDialog bar(tr_text(QStringLiteral("Εγγραφή αρχείου...")), tr_text(QStringLiteral("Ακύρωση")), 0, 100,
                        parent);
    bar.setWindowTitle(tr_text(title));
    bar.setWindowModality(Qt::WindowModal);
    bar.setMinimumDuration(1000);
    // Reaching 100 does not close the dialog; it goes away when this function returns and bar is
    // destroyed.
    bar.setAutoClose(false);
    bar.setValue(0);
    // The callback holds a reference to the local bar, so a writer may call it only while write()
    // is running. Its return value is the writer's permission to go on: false means the user
    // cancelled.
    const ReportFileResult result = write([&bar](int done, int total) {
        // Whole-number percent: 3 of 12 gives 25, 1 of 3 gives 33. A total of 0 shows 100 instead
        // of dividing by zero.
        bar.setValue(total > 0 ? done * 100 / total : 100);
        // The writer keeps this thread busy, so events are handled here; without this a click on
        // cancel would not be noticed. The dialog's window modality keeps the window behind it
        // from taking input meanwhile.
        QApplication::processEvents();
        return !bar.wasCanceled();
    });
    bar.reset();
    return result;
}

}  // namespace

// Creates the widgets empty; texts, rows and column widths come with the first render().
TaxYearView::TaxYearView(QWidget* parent) : QWidget(parent) {
    setObjectName("tax_year_view");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    count_label_ = make_label(QString(), 9, false, color("muted"));
    count_label_->setObjectName("tax_year_count");
    count_label_->setAlignment(Qt::AlignRight);
    layout->addWidget(count_label_);
    layout->addSpacing(6);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(6);
    charged_value_ = report_summary_card(cards, "tax_charged_card", "Σύνολο χρεώσεων", "purple");
    received_value_ = report_summary_card(cards, "tax_received_card", "Εισπράξεις εντός έτους", "green");
    expenses_value_ = report_summary_card(cards, "tax_expenses_card", "Σύνολο εξόδων", "red");
    net_value_ = report_summary_card(cards, "tax_net_card", "Καθαρό ταμειακό", "cyan");
    layout->addLayout(cards);
    layout->addSpacing(12);

    // What to check before filing, above the figures.
    QFrame* attention_card = make_card("tax_attention_card");
    auto* attention_layout = new QVBoxLayout(attention_card);
    attention_layout->setContentsMargins(14, 10, 14, 10);
    attention_layout->setSpacing(6);
    attention_title_ = make_label(QString(), 10, true, color("title"));
    attention_title_->setObjectName("tax_attention_title");
    attention_layout->addWidget(attention_title_);
    attention_ = new QListWidget;
    attention_->setObjectName("tax_attention_list");
    attention_->setFrameShape(QFrame::NoFrame);
    // The height is fixed, so a long list scrolls inside the card instead of pushing the table
    // down.
    attention_->setFixedHeight(92);
    attention_->setSelectionMode(QAbstractItemView::NoSelection);
    attention_->setFocusPolicy(Qt::NoFocus);
    attention_layout->addWidget(attention_);
    layout->addWidget(attention_card);
    layout->addSpacing(12);

    QFrame* table_card = make_card("tax_table_card");
    auto* table_layout = new QVBoxLayout(table_card);
    table_layout->setContentsMargins(1, 1, 1, 1);
    // Starts with the longer column set; render() sets the headings again to suit the computed
    // summary.
    table_ = new DataTable(screen_columns(true));
    table_->setObjectName("tax_year_table");
    // Each property's row opens to its tenancies.
    table_->setRootIsDecorated(true);
    table_->setIndentation(16);
    table_->setItemsExpandable(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Otherwise the last column would take the spare width that render() means for the first one.
    table_->header()->setStretchLastSection(false);
    table_->tag_configure(TOTALS_TAG, color("blue_bg"), color("title"));
    table_->tag_configure(TENANCY_TAG, color("background"), color("muted"));
    table_->setFixedHeight(table_->header()->sizeHint().height() + TAX_YEAR_ROWS_SHOWN * DataTable::ROW_HEIGHT + 2 + 16);
    table_layout->addWidget(table_);
    layout->addWidget(table_card);
}

// A year out of range, a failed read or a failed computation returns false before render(),
// leaving summary_ and the screen on the previous year.
bool TaxYearView::compute(int year) {
    if (year < TAX_YEAR_FIRST || year > TAX_YEAR_LAST) {
        show_error(this, TAX_YEAR_ERROR_TITLE, QStringLiteral("Το φορολογικό έτος πρέπει να είναι τετραψήφιο."));
        return false;
    }
    try {
        TaxYearData data;
        {
            // The inner scope closes the connection as soon as the data is loaded; data is
            // declared outside it because the computation needs it afterwards.
            SQLite::Database db = get_connection();
            data = load_tax_year_data(db);
        }
        // The state changes only once the whole summary is computed.
        summary_ = compute_tax_year(data, year);
    } catch (const SQLite::Exception& e) {
        // SQLite::Exception is itself a std::exception, so its handler has to come first; it shows
        // the database's message without the introductory sentence used below.
        show_error(this, TAX_YEAR_ERROR_TITLE, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        show_error(this, TAX_YEAR_ERROR_TITLE,
                   QStringLiteral("Δεν δημιουργήθηκε η αναφορά.") + "\n\n" + QString::fromUtf8(e.what()));
        return false;
    }
    render();
    return true;
}

// Rebuilds the whole view from summary_ and adds nothing to what was there, so it can run again
// after each compute().
void TaxYearView::render() {
    const TaxYearSummary& s = summary_;
    const QString& symbol = s.currency_symbol;
    count_label_->setText(tr_text(QStringLiteral("%1 ακίνητα, %2 μήνες μίσθωσης").arg(s.properties.size()).arg(s.totals.months_let)));
    charged_value_->setText(format_money(s.totals.total_charged, symbol));
    received_value_->setText(format_money(s.totals.received_in_year, symbol));
    expenses_value_->setText(format_money(s.totals.expenses_total, symbol));
    net_value_->setText(format_money(s.totals.net_cash, symbol));

    attention_title_->setText(
        tr_text(QStringLiteral("Προς έλεγχο πριν την υποβολή: %1").arg(s.attention.size())));
    attention_->clear();
    if (s.attention.empty())
        attention_->addItem(tr_text(QStringLiteral("Τίποτα προς έλεγχο.")));
    for (const TaxYearAttention& item : s.attention) attention_->addItem(tr_text(tax_year_attention_text(item)));

    // Many properties: built with updates off, then shown once.
    table_->setUpdatesEnabled(false);
    // The rows go before the headings change, because the column count can differ from the last
    // summary's, 14 against 12, when the Greek fields were switched.
    table_->clear_rows();
    const QStringList columns = screen_columns(s.greek_fields);
    table_->set_headings(columns);
    // Each column as wide as its heading in the current language (the
    // tenancy's months under "Μήνες μίσθωσης" need 170 px), the first one
    // taking what is left.
    const int months_column = columns.indexOf(QStringLiteral("Μήνες μίσθωσης"));
    QFont heading_font = table_->header()->font();
    heading_font.setBold(true);
    const QFontMetrics heading(heading_font);
    for (int c = 0; c < columns.size(); ++c) {
        // A heading 70 px wide gives 102 and is raised to 110; one of 150 px gives 182.
        const int fitted = std::max(110, heading.horizontalAdvance(tr_text(columns.at(c))) + 32);
        // For the months column a fitted width of 110 becomes 170, while 182 stays as it is.
        table_->set_column(c, c == 0 ? 260 : c == months_column ? std::max(170, fitted) : fitted, c == 0,
                           Qt::AlignLeft);
    }
    for (const TaxYearProperty& p : s.properties) {
        // The returned item is the parent under which the property's tenancies are inserted.
        QTreeWidgetItem* row = table_->insert_row(property_cells(p, s.greek_fields, symbol), {}, p.property.id);
        for (const TaxYearTenancy& t : p.tenancies)
            table_->insert_row_at(row, -1, tenancy_cells(t, s.greek_fields), {TENANCY_TAG}, t.contract_id);
    }
    // Blank cells under the type, the codes and the area bring the nine totals under the same
    // headings as the property rows; no total is shown for the area.
    QVariantList totals = {QStringLiteral("Σύνολα"), QString()};
    if (s.greek_fields) totals << QString() << QString();
    totals << QString();
    table_->insert_row(totals + figure_cells(s.totals, symbol), {TOTALS_TAG});
    table_->setUpdatesEnabled(true);
}

void TaxYearView::export_excel() {
    if (!computed()) {
        show_warning(this, TAX_YEAR_EXPORT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    FileDialogOptions options;
    options.title = TAX_YEAR_EXPORT_TITLE;
    options.folder = ReportsPage::default_reports_folder();
    options.suggested_name = tax_year_file_name(summary_.year) + ".xlsx";
    options.default_suffix = ".xlsx";
    options.filters = {{"Excel", "*.xlsx"}};
    const QString path = ask_save_file(this, options);
    // An empty path means that no file was chosen, so the action ends without a message.
    if (path.isEmpty()) return;
    const ReportFileResult written = with_progress(
        this, TAX_YEAR_EXPORT_TITLE, [&](const TaxYearProgress& progress) { return write_tax_year_xlsx(summary_, path, progress); });
    if (!written) {
        // A cancel comes back as a failed result carrying this particular text. The user asked for
        // it, so no error is shown.
        if (written.error != TAX_YEAR_CANCELLED_TEXT)
            show_error(this, TAX_YEAR_EXPORT_TITLE, REPORT_XLSX_FAILED_TEXT + "\n\n" + written.error);
        return;
    }
    show_info(this, TAX_YEAR_EXPORT_TITLE,
              QStringLiteral("Το Excel αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

// Follows the same steps as export_excel(), but then also opens the finished file.
void TaxYearView::export_pdf() {
    if (!computed()) {
        show_warning(this, TAX_YEAR_EXPORT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    FileDialogOptions options;
    options.title = TAX_YEAR_EXPORT_PDF_TITLE;
    options.folder = ReportsPage::default_reports_folder();
    options.suggested_name = tax_year_file_name(summary_.year) + ".pdf";
    options.default_suffix = ".pdf";
    options.filters = {{"PDF", "*.pdf"}};
    const QString path = ask_save_file(this, options);
    if (path.isEmpty()) return;
    const ReportFileResult written = with_progress(
        this, TAX_YEAR_EXPORT_PDF_TITLE, [&](const TaxYearProgress& progress) { return create_tax_year_pdf(summary_, path, progress); });
    if (!written) {
        if (written.error != TAX_YEAR_CANCELLED_TEXT) show_error(this, TAX_YEAR_EXPORT_PDF_TITLE, written.error);
        return;
    }
    show_info(this, TAX_YEAR_EXPORT_PDF_TITLE,
              QStringLiteral("Το PDF αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
    // The file is already saved and reported at this point, so a failure here concerns the opening
    // alone.
    if (const ShellResult opened = open_path_or_browser(path); !opened) show_error(this, TAX_YEAR_EXPORT_PDF_TITLE, opened.error);
}

// Asks for no file name: the PDF goes into the Reports folder and is opened in another program,
// from which the user prints it.
void TaxYearView::print_summary() {
    if (!computed()) {
        show_warning(this, TAX_YEAR_PRINT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    // The time down to the second keeps prints made at different moments in separate files;
    // hyphens stand in for colons, which Windows does not allow in file names.
    const QString stamp = clock_now().toString("yyyy-MM-dd_HH-mm-ss");
    const QString path =
        QDir(ReportsPage::default_reports_folder()).filePath(tax_year_file_name(summary_.year) + "_" + stamp + ".pdf");
    const ReportFileResult written = with_progress(
        this, TAX_YEAR_PRINT_TITLE, [&](const TaxYearProgress& progress) { return create_tax_year_pdf(summary_, path, progress); });
    if (!written) {
        if (written.error != TAX_YEAR_CANCELLED_TEXT) show_error(this, TAX_YEAR_PRINT_TITLE, written.error);
        return;
    }
    if (const ShellResult opened = open_path_or_browser(path); !opened) {
        // The PDF exists although it did not open, so the message says where to find it.
        show_error(this, TAX_YEAR_PRINT_TITLE,
                   QStringLiteral("Η αναφορά αποθηκεύτηκε ως PDF, αλλά δεν άνοιξε για εκτύπωση.") + "\n\n" +
                       opened.error + "\n\n" + QStringLiteral("Αποθηκεύτηκε εδώ:") + "\n" +
                       keep_as_typed(QDir::toNativeSeparators(path)));
        return;
    }
    show_info(this, TAX_YEAR_PRINT_TITLE,
              QStringLiteral("Η αναφορά δημιουργήθηκε ως PDF και άνοιξε για εκτύπωση.") + "\n\n" +
                  QStringLiteral("Αποθηκεύτηκε εδώ:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

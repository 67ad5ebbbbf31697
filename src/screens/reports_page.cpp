#include "screens/reports_page.h"

#include "screens/reports_tax_year.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/page_work.h"
#include "app/report_pdf.h"
#include "app/table_view.h"
#include "core/report_files.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/queries.h"
#include "database/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString ERROR_TITLE = QStringLiteral("Σφάλμα αναφοράς");
const QString NOT_GENERATED = QStringLiteral("Δεν δημιουργήθηκε η αναφορά.");
const QString REPORT_EXPORT_TITLE = QStringLiteral("Εξαγωγή");
const QString EXPORT_PDF_TITLE = QStringLiteral("Εξαγωγή PDF");
const QString REPORT_PRINT_TITLE = QStringLiteral("Εκτύπωση");
constexpr int TABLE_ROWS_SHOWN = 18;
constexpr int COLUMN_WIDTH = 145;

}  // namespace

QLabel* report_summary_card(QHBoxLayout* row, const QString& name, const QString& greek_title, const QString& accent) {
    // Made inside the widget the row belongs to, when it belongs to one
    // already, so it is styled once in its place.
    QFrame* card = make_card(name, CardLook(), row->parentWidget());
    row->addWidget(card, 1);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(1, 1, 12, 1);
    layout->setSpacing(12);
    QFrame* bar = make_swatch(color(accent), card);
    bar->setFixedWidth(5);
    layout->addWidget(bar);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 10, 0, 10);
    texts->setSpacing(4);
    layout->addLayout(texts, 1);
    texts->addWidget(make_label(tr_text(greek_title), 8, false, color("muted"), FontFamily::Page, card));
    QLabel* value =
        make_label(tr_text(format_money(0.0, QString())), 15, true, color("title"), FontFamily::Page, card);
    value->setObjectName(name + "_value");
    texts->addWidget(value);
    return value;
}

namespace {

// The filter lists, read once when the page is built. Each entry keeps its
// record's id as item data, so the choice never depends on the shown text.
void fill_property_choice(QComboBox* combo) {
    // The first entry has no item data, and chosen_id reads that as no filter. It is added before
    // the database is opened, so it is there even when the query fails.
    combo->addItem(tr_text("Όλα"));
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT id, code, address FROM properties ORDER BY code");
    while (q.executeStep())
        combo->addItem(tr_stored_text(report_property_text(column_text(q.getColumn(1)), column_text(q.getColumn(2)))),
                       QVariant::fromValue<qint64>(q.getColumn(0).getInt64()));
}

void fill_tenant_choice(QComboBox* combo) {
    combo->addItem(tr_text("Όλοι"));
    SQLite::Database db = get_connection();
    // The "t" handed to tenant_company_expression has to match the alias in the FROM clause, since
    // the returned piece of SQL is pasted into this query.
    SQLite::Statement q(db, ("SELECT id, full_name, " + tenant_company_expression(db, "t") +
                             " FROM tenants t ORDER BY full_name")
                                .toStdString());
    while (q.executeStep())
        combo->addItem(tr_stored_text(report_tenant_text(column_text(q.getColumn(1)), column_text(q.getColumn(2)))),
                       QVariant::fromValue<qint64>(q.getColumn(0).getInt64()));
}

// Turns the current entry into a filter value. The leading entry for no restriction has no data
// and gives nullopt, as does a list with nothing selected; an entry whose record id is 7 gives 7.
std::optional<qint64> chosen_id(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
}

// Columns whose texts the user typed: shown as typed, never translated
// piece by piece.
bool typed_text_column(const QString& column) {
    // The match is exact and against the Greek headings, so a heading reworded in the report
    // definitions must be reworded here too, or its cells lose the as-typed treatment.
    static const QStringList typed = {"Ακίνητο", "Ενοικιαστής", "Έναρξη", "Λήξη"};
    return typed.contains(column);
}

}  // namespace

namespace {
// One read of the report's data, then the report: the button's path and
// the opening report's alike. Throws on a failed read.
ReportResult read_and_compute(ReportKind kind, const ReportDates& dates, const ReportFilter& filter,
                              const QDate& today) {
    ReportData data;
    {
        SQLite::Database db = get_connection();
        data = load_report_data(db, kind);
    }
    return compute_report(kind, data, filter, dates.from, dates.to, today);
}

struct ComputedReport {
    ReportResult report;
    QString error;  // the error box's text; empty when computed
};
}  // namespace

namespace {
// The report the page opens with: the first of the list over the year so
// far, for every property and tenant, as the filters start.
QFuture<ComputedReport> start_opening_report(const ReportDates& dates, const QDate& today) {
    const ReportKind kind = report_definitions().front().kind;
    return start_page_work([kind, dates, today] {
        ComputedReport computed;
        try {
            computed.report = read_and_compute(kind, dates, ReportFilter(), today);
        } catch (const SQLite::Exception& e) {
            computed.error = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            computed.error = NOT_GENERATED + "\n\n" + QString::fromUtf8(e.what());
        }
        return computed;
    });
}
}  // namespace

// Clearing comes first because the constructor installs a new layout on the area, and Qt does not
// replace a layout that a widget already has.
void show_reports(QWidget* content_area) {
    clear_page_area(content_area);
    new ReportsPage(content_area);  // owned by the area from here on
}

ReportsPage::ReportsPage(QWidget* content_area) {
    setObjectName("reports_page");
    // The opening report is read and computed on a worker thread while the
    // page is built: the first of the list over the year so far, as the
    // filters start.
    const QDate today = clock_today();
    const QString first_day = date_text(QDate(today.year(), 1, 1));
    const QString last_day = date_text(today);
    const ReportDates opening_dates = read_report_dates(first_day, last_day);
    QFuture<ComputedReport> opening;
    if (opening_dates.ok()) opening = start_opening_report(opening_dates, today);

    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(this);
    setFont(page_font(9));

    // Every widget is made inside its final place, top down: a widget that
    // carries a style sheet is styled again each time it is moved to a new
    // parent, and the drop-downs lay out their lists anew.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("reports_scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    body->setObjectName("reports_body");
    body->setStyleSheet(
        QStringLiteral("QWidget#reports_body { background-color: %1; }").arg(color("background").name()));
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(0);

    // Header.
    QLabel* title = make_label(tr_text("Αναφορές"), 25, true, color("title"), FontFamily::Page, body);
    title->setObjectName("page_title");
    layout->addWidget(title);
    layout->addSpacing(4);
    layout->addWidget(make_label(tr_text("Οικονομικές και διαχειριστικές αναφορές με εξαγωγή σε Excel και PDF."), 11,
                                 false, color("muted"), FontFamily::Page, body));
    layout->addSpacing(18);

    // Filter card: five columns of equal weight.
    QFrame* filters = make_card("filter_card", CardLook(), body);
    layout->addWidget(filters);
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const QStringList captions = {"Αναφορά", "Από", "Έως", "Ακίνητο", "Ενοικιαστής"};
    for (int c = 0; c < captions.size(); ++c) {
        QLabel* caption = make_label(tr_text(captions[c]), 8, true, color("muted"), FontFamily::Page, filters);
        grid->addWidget(caption, 0, c);
        grid->setColumnStretch(c, 1);
        if (c > 0) range_filters_.append(caption);
    }
    report_choice_ = new QComboBox(filters);
    report_choice_->setObjectName("report_choice");
    QStringList titles;
    for (const ReportDefinition& d : report_definitions()) titles.append(d.title);
    titles.append(TAX_YEAR_TITLE);
    set_combo_codes(report_choice_, titles);
    from_ = new DateEntry(filters);
    from_->setObjectName("date_from");
    from_->set_width_chars(13);
    from_->setText(first_day);
    to_ = new DateEntry(filters);
    to_->setObjectName("date_to");
    to_->set_width_chars(13);
    to_->setText(last_day);
    property_choice_ = new QComboBox(filters);
    property_choice_->setObjectName("property_choice");
    tenant_choice_ = new QComboBox(filters);
    tenant_choice_->setObjectName("tenant_choice");
    try {
        fill_property_choice(property_choice_);
        fill_tenant_choice(tenant_choice_);
    } catch (const std::exception&) {
        // The page still opens; the report itself will name the failure.
        if (property_choice_->count() == 0) property_choice_->addItem(tr_text("Όλα"));
        if (tenant_choice_->count() == 0) tenant_choice_->addItem(tr_text("Όλοι"));
    }
    const int wide = fontMetrics().averageCharWidth() * 24 + 30;
    for (QComboBox* combo : {report_choice_, property_choice_, tenant_choice_}) {
        combo->setMinimumWidth(wide);
        set_choice_width_chars(combo, 24);
    }
    // The longest report name, "Στοιχεία φορολογικής δήλωσης", shown whole.
    report_choice_->setMinimumContentsLength(28);
    grid->addWidget(report_choice_, 1, 0);
    grid->addWidget(from_, 1, 1, Qt::AlignLeft);
    grid->addWidget(to_, 1, 2, Qt::AlignLeft);
    grid->addWidget(property_choice_, 1, 3);
    grid->addWidget(tenant_choice_, 1, 4);
    range_filters_ << from_ << to_ << property_choice_ << tenant_choice_;
    // The tax year takes the place of the range while the year-end figures
    // are chosen.
    year_caption_ = make_label(tr_text("Φορολογικό έτος"), 8, true, color("muted"), FontFamily::Page, filters);
    grid->addWidget(year_caption_, 0, 1);
    year_choice_ = new QSpinBox(filters);
    year_choice_->setObjectName("tax_year_choice");
    year_choice_->setRange(TAX_YEAR_FIRST, TAX_YEAR_LAST);
    year_choice_->setValue(default_tax_year(today));
    year_choice_->setMinimumWidth(fontMetrics().averageCharWidth() * 13 + 30);
    grid->addWidget(year_choice_, 1, 1, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    grid->addLayout(buttons, 2, 0, 1, 5);
    buttons->addStretch(1);
    QPushButton* generate = make_flat_button("Δημιουργία αναφοράς", BLUE_BUTTON, 9, true);
    generate->setObjectName("generate_button");
    QPushButton* excel = make_flat_button("Excel", GREEN_BUTTON, 9, true);
    excel->setObjectName("excel_button");
    QPushButton* pdf = make_flat_button("PDF", RED_BUTTON, 9, true);
    pdf->setObjectName("pdf_button");
    QPushButton* print = make_flat_button("Εκτύπωση", SLATE_BUTTON, 9, true);
    print->setObjectName("print_button");
    for (QPushButton* b : {generate, excel, pdf, print}) buttons->addWidget(b);
    connect(generate, &QPushButton::clicked, this, [this] { build_report(); });
    connect(excel, &QPushButton::clicked, this, &ReportsPage::export_excel);
    connect(pdf, &QPushButton::clicked, this, &ReportsPage::export_pdf);
    connect(print, &QPushButton::clicked, this, &ReportsPage::print_current_report);
    connect(report_choice_, &QComboBox::currentIndexChanged, this, [this] { show_chosen_report(); });

    // The results: the report's count, cards and table, or the year-end
    // figures (made when they are first chosen).
    layout->addSpacing(10);
    results_ = new QStackedWidget(body);
    results_->setObjectName("report_results");
    layout->addWidget(results_);
    layout->addStretch(1);
    auto* report_results = new QWidget(results_);
    results_->addWidget(report_results);
    auto* report_layout = new QVBoxLayout(report_results);
    report_layout->setContentsMargins(0, 0, 0, 0);
    report_layout->setSpacing(0);
    layout = report_layout;

    // Count line.
    auto* count_row = new QHBoxLayout;
    layout->addLayout(count_row);
    busy_ = make_busy_bar("report_busy", report_results);
    busy_->hide();
    count_row->addWidget(busy_, 0, Qt::AlignVCenter);
    count_label_ = make_label(QString(), 9, false, color("muted"), FontFamily::Page, report_results);
    count_label_->setObjectName("count_label");
    count_label_->setAlignment(Qt::AlignRight);
    count_row->addWidget(count_label_, 1);
    layout->addSpacing(6);

    // Summary cards.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(6);
    layout->addLayout(cards);
    expected_value_ = report_summary_card(cards, "expected_card", "Αναμενόμενα", "purple");
    received_value_ = report_summary_card(cards, "received_card", "Εισπράξεις", "green");
    balance_value_ = report_summary_card(cards, "balance_card", "Υπόλοιπο", "red");
    duty_value_ = report_summary_card(cards, "duty_card", "Ψηφιακό τέλος", "cyan");
    layout->addSpacing(12);

    // Result table.
    QFrame* table_card = make_card("table_card", CardLook(), report_results);
    layout->addWidget(table_card);
    auto* table_layout = new QVBoxLayout(table_card);
    table_layout->setContentsMargins(1, 1, 1, 1);
    table_ = new DataTableView(QStringList(), table_card);
    table_->setObjectName("report_table");
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->header()->setStretchLastSection(false);
    table_->setFixedHeight(table_->header()->sizeHint().height() + TABLE_ROWS_SHOWN * 30 + 2 +
                           table_->horizontalScrollBar()->sizeHint().height());
    table_layout->addWidget(table_);

    show_chosen_report();
    if (!opening.isValid()) {
        build_report();  // refused with the error box, as the button would
        return;
    }
    // On an agency's portfolio the opening report reads every payment: the
    // page shows at once with a busy bar and the report fills in.
    first_report_pending_ = true;
    busy_->show();
    watch_page_work(this, opening, [this](ComputedReport computed) {
        busy_->hide();
        // A report asked for with the button meanwhile is the one shown.
        if (!std::exchange(first_report_pending_, false)) return;
        if (!computed.error.isEmpty()) {
            show_error(this, ERROR_TITLE, computed.error);
            return;
        }
        report_ = std::move(computed.report);
        render_results();
    });
}

bool ReportsPage::showing_tax_year() const { return combo_code(report_choice_) == TAX_YEAR_TITLE; }

void ReportsPage::show_chosen_report() {
    const bool tax_year = showing_tax_year();
    for (QWidget* w : range_filters_) w->setVisible(!tax_year);
    year_caption_->setVisible(tax_year);
    year_choice_->setVisible(tax_year);
    results_->setCurrentWidget(tax_year ? static_cast<QWidget*>(year_view()) : results_->widget(0));
    // The stack is as tall as its shown page, not its tallest.
    for (int i = 0; i < results_->count(); ++i)
        results_->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                           results_->widget(i) == results_->currentWidget() ? QSizePolicy::Preferred
                                                                                            : QSizePolicy::Ignored);
    // The figures of the year are there as soon as they are chosen.
    if (tax_year && !tax_year_->computed()) tax_year_->compute(year_choice_->value());
}

TaxYearView* ReportsPage::year_view() {
    if (!tax_year_) {
        tax_year_ = new TaxYearView(results_);
        results_->addWidget(tax_year_);
    }
    return tax_year_;
}

// mkpath also creates missing parent folders and accepts a folder that already exists, so calling
// this before each PDF costs nothing.
QString ReportsPage::default_reports_folder() {
    const QString folder = get_reports_folder();
    QDir().mkpath(folder);
    return folder;
}

bool ReportsPage::build_report() {
    first_report_pending_ = false;  // this report supersedes the opening one
    busy_->hide();
    if (showing_tax_year()) return year_view()->compute(year_choice_->value());
    const ReportDefinition* definition = report_by_title(combo_code(report_choice_));
    if (!definition) definition = &report_definitions().front();
    const ReportDates dates = read_report_dates(from_->text(), to_->text());
    if (!dates.ok()) {
        show_error(this, ERROR_TITLE, dates.error);
        return false;
    }
    ReportFilter filter;
    filter.property_id = chosen_id(property_choice_);
    filter.tenant_id = chosen_id(tenant_choice_);
    try {
        compute(definition->kind, dates, filter);
    } catch (const SQLite::Exception& e) {
        show_error(this, ERROR_TITLE, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        show_error(this, ERROR_TITLE, NOT_GENERATED + "\n\n" + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void ReportsPage::compute(ReportKind kind, const ReportDates& dates, const ReportFilter& filter) {
    // The state changes only once the whole report is computed.
    report_ = read_and_compute(kind, dates, filter, clock_today());
    render_results();
}

// Redraws the count, the cards and the table from report_ alone, without looking at the filter
// fields, so what is shown always belongs to the report that was computed.
void ReportsPage::render_results() {
    // The number is put in before translation, so tr_text receives a whole phrase such as "12
    // εγγραφές".
    count_label_->setText(tr_text(QStringLiteral("%1 εγγραφές").arg(report_.rows.size())));
    const QString symbol = report_.currency_symbol;
    expected_value_->setText(format_money(report_.summary.expected, symbol));
    received_value_->setText(format_money(report_.summary.received, symbol));
    balance_value_->setText(format_money(report_.summary.balance, symbol));
    duty_value_->setText(format_money(report_.summary.digital_duty, symbol));

    // Headings come before the widths, because the number of columns is set by the report.
    table_->set_headings(report_.columns);
    for (int c = 0; c < report_.columns.size(); ++c) table_->set_column(c, COLUMN_WIDTH, false, Qt::AlignLeft);
    QVector<TableRow> rows;
    rows.reserve(report_.rows.size());
    for (const QVariantList& values : report_.rows) {
        TableRow row;
        row.values.reserve(report_.columns.size());
        for (int c = 0; c < report_.columns.size(); ++c) {
            const QString& column = report_.columns.at(c);
            // A row may hold fewer values than there are columns. With 9 columns and 7 values, the
            // last two cells get an invalid QVariant instead of reading past the end.
            const QVariant value = c < values.size() ? values.at(c) : QVariant();
            const QString text = report_cell_text(column, value, symbol);
            // Cells of the typed columns go through stored_text, while the others are stored as
            // plain text.
            row.values.append(typed_text_column(column) ? stored_text(text) : QVariant(text));
        }
        rows.append(std::move(row));
    }
    table_->set_rows(std::move(rows));
}

void ReportsPage::export_excel() {
    if (showing_tax_year()) return year_view()->export_excel();
    if (report_.empty()) {
        show_warning(this, REPORT_EXPORT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    FileDialogOptions options;
    options.title = REPORT_EXPORT_TITLE;
    options.suggested_name = report_.title + ".xlsx";
    options.default_suffix = ".xlsx";
    options.filters = {{"Excel", "*.xlsx"}};
    const QString path = ask_save_file(this, options);
    if (path.isEmpty()) return;
    const ReportFileResult written = write_report_xlsx(report_, path);
    if (!written) {
        show_error(this, REPORT_EXPORT_TITLE, REPORT_XLSX_FAILED_TEXT + "\n\n" + written.error);
        return;
    }
    show_info(this, REPORT_EXPORT_TITLE,
              QStringLiteral("Το Excel αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

void ReportsPage::export_pdf() {
    if (showing_tax_year()) return year_view()->export_pdf();
    if (report_.empty()) {
        show_warning(this, REPORT_EXPORT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    FileDialogOptions options;
    options.title = EXPORT_PDF_TITLE;
    options.folder = default_reports_folder();
    options.suggested_name = report_safe_filename(report_.title) + ".pdf";
    options.default_suffix = ".pdf";
    options.filters = {{"PDF", "*.pdf"}};
    const QString path = ask_save_file(this, options);
    if (path.isEmpty()) return;
    // The period line carries what the date fields hold now, while the rows
    // stay those of the report computed last.
    const ReportFileResult written = create_report_pdf(report_, from_->text(), to_->text(), path);
    if (!written) {
        show_error(this, EXPORT_PDF_TITLE, written.error);
        return;
    }
    show_info(this, EXPORT_PDF_TITLE,
              QStringLiteral("Το PDF αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
    if (const ShellResult opened = open_path_or_browser(path); !opened)
        show_error(this, EXPORT_PDF_TITLE, opened.error);
}

void ReportsPage::print_current_report() {
    if (showing_tax_year()) return year_view()->print_summary();
    if (report_.empty()) {
        show_warning(this, REPORT_PRINT_TITLE, REPORT_MISSING_TEXT);
        return;
    }
    const QString stamp = clock_now().toString("yyyy-MM-dd_HH-mm-ss");
    const QString path =
        QDir(default_reports_folder()).filePath(report_safe_filename(report_.title) + "_" + stamp + ".pdf");
    const ReportFileResult written = create_report_pdf(report_, from_->text(), to_->text(), path);
    if (!written) {
        show_error(this, REPORT_PRINT_TITLE, written.error);
        return;
    }
    // The user prints from the viewer; nothing goes to a printer directly.
    // A file that was written is always named, even when it did not open.
    if (const ShellResult opened = open_path_or_browser(path); !opened) {
        show_error(this, REPORT_PRINT_TITLE,
                   QStringLiteral("Η αναφορά αποθηκεύτηκε ως PDF, αλλά δεν άνοιξε για εκτύπωση.") + "\n\n" +
                       opened.error + "\n\n" + QStringLiteral("Αποθηκεύτηκε εδώ:") + "\n" +
                       keep_as_typed(QDir::toNativeSeparators(path)));
        return;
    }
    show_info(this, REPORT_PRINT_TITLE,
              QStringLiteral("Η αναφορά δημιουργήθηκε ως PDF και άνοιξε για εκτύπωση.") + "\n\n" +
                  QStringLiteral("Αποθηκεύτηκε εδώ:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

#pragma once
// The reports page: one of seven reports over a date range, optionally for
// one property and/or one tenant, shown as four summary cards and a table,
// and the last report computed exported to a spreadsheet, a PDF or a PDF
// opened for printing. The figures come from core/report_rows.h, the files
// from core/report_files.h and app/report_pdf.h; this page only gathers the
// filters, shows the result and reports failures.
#include "core/report_rows.h"

#include <QString>
#include <QWidget>
#include <optional>

class DataTableView;
class DateEntry;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TaxYearView;

// Builds the page into the page area and computes the default report.
void show_reports(QWidget* content_area);

// A summary card of the page added to `row`: the accent bar down its left
// side, the translated title and the value label (named "{name}_value"),
// which is returned.
QLabel* report_summary_card(QHBoxLayout* row, const QString& name, const QString& greek_title, const QString& accent);

class ReportsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPage(QWidget* content_area);

    // The last report computed successfully (the exports' source).
    const ReportResult& report() const { return report_; }
    DataTableView* table() const { return table_; }
    // The year-end figures, shown in place of the report's cards and table
    // while "Στοιχεία φορολογικής δήλωσης" is the chosen report; made when
    // they are first chosen (nullptr until then).
    TaxYearView* tax_year() const { return tax_year_; }
    bool showing_tax_year() const;

    // The buttons' actions.
    // Computes the chosen report; on any failure shows the report error box
    // and keeps the previous report and results. Returns whether it computed.
    bool build_report();
    void export_excel();
    void export_pdf();
    void print_current_report();

    // The Reports folder of the data folder, made when missing.
    static QString default_reports_folder();

    // Whether the report the page opens with is still being computed.
    bool first_report_pending() const { return first_report_pending_; }

private:
    void render_results();
    void compute(ReportKind kind, const ReportDates& dates, const ReportFilter& filter);
    // The year-end figures' view, made on first use.
    TaxYearView* year_view();
    // Shows the filters and results of the chosen report: the date range,
    // property and tenant, or the tax year.
    void show_chosen_report();

    ReportResult report_;
    bool first_report_pending_ = false;
    QProgressBar* busy_ = nullptr;
    QComboBox* report_choice_ = nullptr;
    DateEntry* from_ = nullptr;
    DateEntry* to_ = nullptr;
    QComboBox* property_choice_ = nullptr;
    QComboBox* tenant_choice_ = nullptr;
    QLabel* count_label_ = nullptr;
    QLabel* expected_value_ = nullptr;
    QLabel* received_value_ = nullptr;
    QLabel* balance_value_ = nullptr;
    QLabel* duty_value_ = nullptr;
    DataTableView* table_ = nullptr;
    QList<QWidget*> range_filters_;  // captions and fields of the date range, property and tenant
    QLabel* year_caption_ = nullptr;
    QSpinBox* year_choice_ = nullptr;
    QStackedWidget* results_ = nullptr;
    TaxYearView* tax_year_ = nullptr;
};

#pragma once
// The year-end figures on the reports page: four cards of the totals, the
// list of what needs attention before filing, and one row per property with
// its figures that opens to its tenancies; the last summary computed is the
// source of the spreadsheet, the PDF and the print action. The figures come
// from core/tax_year.h, the files from core/tax_year_files.h and
// app/tax_year_pdf.h.
#include "core/tax_year.h"

#include <QWidget>

class DataTable;
class QLabel;
class QListWidget;

class TaxYearView : public QWidget {
    Q_OBJECT
public:
    explicit TaxYearView(QWidget* parent = nullptr);

    // Reads the data once and computes `year`; on failure shows the report
    // error box and keeps what was shown. Returns whether it computed.
    bool compute(int year);
    bool computed() const { return summary_.year != 0; }
    const TaxYearSummary& summary() const { return summary_; }
    DataTable* table() const { return table_; }

    // The exports of the last summary computed.
    void export_excel();
    void export_pdf();
    void print_summary();

private:
    void render();

    TaxYearSummary summary_;
    QLabel* count_label_ = nullptr;
    QLabel* charged_value_ = nullptr;
    QLabel* received_value_ = nullptr;
    QLabel* expenses_value_ = nullptr;
    QLabel* net_value_ = nullptr;
    QLabel* attention_title_ = nullptr;
    QListWidget* attention_ = nullptr;
    DataTable* table_ = nullptr;
};

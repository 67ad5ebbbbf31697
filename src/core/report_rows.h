#pragma once
// The seven reports of the reports page, computed without any widget from
// one read of the data: every contract with its charge schedule and labels,
// and the payments summed by contract and month. The page, the spreadsheet
// and PDF exports and the dump tool all take their rows from here, so the
// figures can never differ between them.
//
// Report texts (title, column titles, words inside the rows such as
// "Ενεργό" or "12 μήνες") are the Greek source texts; the screen translates
// them on the way into the table, the exported files keep them in Greek.
#include "database/charges.h"
#include "database/payment_totals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace SQLite { class Database; }

enum class ReportKind {
    IncomeByMonth,
    IncomeByProperty,
    Outstanding,
    Contracts,
    Deposits,
    DigitalDuty,
    UpcomingIncreases,
};

struct ReportDefinition {
    ReportKind kind;
    QString key;    // the dump tool's name: "income_by_month" ...
    QString title;  // the Greek name of the report list
    QStringList columns;
};

// The seven reports in the order of the report list.
const std::vector<ReportDefinition>& report_definitions();
const ReportDefinition& report_definition(ReportKind kind);
// nullptr when no report has that key or Greek title.
const ReportDefinition* report_by_key(const QString& key);
const ReportDefinition* report_by_title(const QString& title);

// The title of the report state before the first report is computed.
inline const QString REPORT_PLACEHOLDER_TITLE = QStringLiteral("Αναφορά");

struct ReportSummary {
    double expected = 0.0;
    double received = 0.0;
    double balance = 0.0;
    double digital_duty = 0.0;
};

// A computed report. Each row holds one value per column: numbers as double
// (the contract id as qint64), texts as QString.
struct ReportResult {
    QString title = REPORT_PLACEHOLDER_TITLE;
    QStringList columns;
    QList<QVariantList> rows;
    ReportSummary summary;
    QString currency_symbol;  // the symbol of the money texts, as when computed
    bool empty() const { return columns.isEmpty(); }
};

// The texts that a contract shows in the reports.
struct ContractLabels {
    qint64 contract_id = 0;
    QString property_text;  // "{code} - {address}"
    QString tenant_text;    // full name, " - {company}" when there is one
};

// Everything a report reads, loaded once. `labels` runs parallel to
// `portfolio.contracts` (both by contract id).
struct ReportData {
    Portfolio portfolio;
    std::vector<ContractLabels> labels;
    PaymentTotals payments;
    QString currency_symbol;  // for the amount of a fixed increase
};

struct ReportFilter {
    std::optional<qint64> property_id;  // empty: every property
    std::optional<qint64> tenant_id;    // empty: every tenant
};

// One read: the portfolio, the labels (one joined query), the payment sums
// (one grouped query) and the currency symbol. Throws SQLite::Exception.
ReportData load_report_data(SQLite::Database& db);
// The same read for one report: the payment sums, the costliest part, only
// when the report shows payments.
ReportData load_report_data(SQLite::Database& db, ReportKind kind);
bool report_reads_payments(ReportKind kind);

// "{code} - {address}" and the tenant's text, each part empty when missing.
QString report_property_text(const QString& code, const QString& address);
QString report_tenant_text(const QString& full_name, const QString& company_name);

// The period of a report read from the two date fields (DD/MM/YYYY).
struct ReportDates {
    QDate from;
    QDate to;
    QString error;  // the Greek message when refused, empty when readable
    bool ok() const { return error.isEmpty(); }
};
inline const QString REPORT_DATE_FORMAT_ERROR = QStringLiteral("Οι ημερομηνίες πρέπει να είναι στη μορφή ΗΗ/ΜΜ/ΕΕΕΕ.");
inline const QString REPORT_DATE_ORDER_ERROR = QStringLiteral("Η ημερομηνία Από δεν μπορεί να είναι μετά την Έως.");
ReportDates read_report_dates(const QString& from_text, const QString& to_text);

// The first days of the months from `from`'s month to `to`'s month.
std::vector<QDate> report_months(const QDate& from, const QDate& to);

// Computes one report over the contract set of the filter (contract id
// order). `today` decides the current month of the outstanding balances and
// the contracts' status. The dates must have been read by read_report_dates.
ReportResult compute_report(ReportKind kind, const ReportData& data, const ReportFilter& filter,
                            const QDate& from, const QDate& to, const QDate& today);

// ---- Showing values -----------------------------------------------------

// Column titles whose numbers are amounts of money.
bool is_money_column(const QString& column);
inline const QString RATE_COLUMN = QStringLiteral("Συντελεστής");

// A value as the screen and the PDF show it: a number under a money title as
// a money text with `currency_symbol`, a number under the rate title with two
// decimals, a point and "%", anything else as plain text.
QString report_cell_text(const QString& column, const QVariant& value, const QString& currency_symbol);

// A value written as plain text: texts as they are, numbers in their
// shortest decimal form (1234.5, 12), nothing as empty text.
QString report_plain_text(const QVariant& value);

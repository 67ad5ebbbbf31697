#pragma once
// The statement as a table: the lines that the window, the PDF and the
// spreadsheet all show (one per month, one per payment under its month, the
// unassigned payments at the end), the parties it is written for, and the
// spreadsheet itself. Texts are the Greek source texts; the window
// translates them, the files keep them in Greek.
#include "core/report_files.h"
#include "core/statement.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

enum class StatementLineKind { Month, Payment, UnassignedHeading, Unassigned };

struct StatementRow {
    StatementLineKind kind = StatementLineKind::Month;
    QString month;     // MM/YYYY, or the stored text of an unassigned payment
    QString contract;  // "#2"
    bool owed = true;  // false: a month the contract does not owe, only paid for
    const StatementPayment* payment = nullptr;  // into the statement
    std::optional<double> rent, increase, duty, charge, paid, balance, running;
};

// The column headings, Greek.
QStringList statement_headings();
// The lines in the order they are shown. They point into `statement`.
std::vector<StatementRow> statement_lines(const Statement& statement);
// "05/03/2026 · Μετρητά · Εγγύηση · TX-1": date, method, the type when not
// rent, the reference when there is one. `greek` translates each Greek part
// on its way into the text (identity for files).
QString statement_payment_details(const StatementPayment& payment,
                                  const std::function<QString(const QString&)>& greek);
// The Greek display text of a stored payment method code (the code itself
// when it is not one of the program's).
QString payment_method_greek(const QString& code);

inline const QString STATEMENT_UNASSIGNED_HEADING =
    QStringLiteral("Πληρωμές με μήνα που δεν διαβάζεται (δεν μετρούν στο υπόλοιπο)");
inline const QString STATEMENT_NOT_OWED = QStringLiteral("εκτός συμφωνητικού");

// Who and what the statement is about, as typed in the records.
struct StatementParties {
    QString tenant;    // "{full name}" or the company alone, or both
    QString property;  // "{code} - {address}"
};
// Throws SQLite::Exception on database errors; empty texts when missing.
StatementParties load_statement_parties(qint64 contract_id);

// "Καρτέλα ενοικιαστή" with its period and parties: the title line of the files.
inline const QString STATEMENT_TITLE = QStringLiteral("Καρτέλα ενοικιαστή");

// One sheet: the header row first (bold white on the report blue, frozen),
// then the lines with money as numbers, then the summary, the deposit held,
// the period and the parties under the table. The file is written elsewhere
// and put into place complete (move_into_place).
ReportFileResult write_statement_xlsx(const Statement& statement, const StatementParties& parties,
                                      const QString& path);

// A file name for the statement: "Καρτέλα_{contract}_{from}-{to}" made safe.
QString statement_file_name(const Statement& statement, const QString& extension);

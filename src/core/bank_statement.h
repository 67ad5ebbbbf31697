#pragma once
// Bank statements as the banks give them, read into plain lines: CSV exports
// (columns mapped once per bank and remembered under a name), OFX/QFX files
// and ISO 20022 camt.053/camt.054 XML. The matching (statement_matching.h)
// works on these lines only and never sees the file's format.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

struct StatementLine {
    int line = 0;          // where it stands in the file: the line of a CSV row or of a camt entry, the OFX transaction's number (from 1)
    QDate date;            // booking date
    double amount = 0.0;   // credits above 0, debits below
    QString currency;      // ISO 4217 code; empty when the file gives none
    QString text;          // description or unstructured remittance information
    QString reference;     // the bank's reference: structured reference, else the entry's own id
    QString debtor_name;
    QString debtor_iban;   // upper case, without spaces
};

struct BankStatement {
    QString format;    // "csv", "ofx" or "camt"
    QString account;   // the account the statement is of (IBAN or the bank's id); may be empty
    QString currency;  // the statement's currency when it names one
    std::vector<StatementLine> lines;
};

// An unreadable file: the line (of the file, 0 when it is the whole file)
// and what is wrong there.
struct StatementError {
    int line = 0;
    QString reason;
};

struct StatementReadResult {
    std::optional<BankStatement> statement;
    StatementError error;
    bool ok() const { return statement.has_value(); }
};

// How a bank's CSV export is laid out. A column is named by its heading in
// the file (compared without accents and case) or by its number from 1.
struct CsvMapping {
    QString name;
    QString separator;        // ",", ";", "\t", or empty: found from the file
    QString decimal_mark = QStringLiteral(",");  // "," or "."
    QString date_order = QStringLiteral("dmy");  // "dmy", "mdy" or "ymd" (a four-digit first part is always ymd)
    QString encoding;         // "utf-8", "windows-1253", or empty: UTF-8 when the bytes are valid UTF-8
    int skip_lines = 0;       // lines before the table, always skipped
    QString date_column;
    QString description_column;
    QString amount_column;    // signed amount; or the two below
    QString credit_column;
    QString debit_column;
    QString reference_column;
    QString balance_column;   // read for completeness, not used in matching
    QString currency_column;
    QString debtor_name_column;
    QString debtor_iban_column;
    QString account;          // the account the bank's files are of, for the fingerprints

    bool valid(QString* why = nullptr) const;
};

// The mapping as a JSON object and back (the stored form).
QByteArray mapping_to_json(const CsvMapping& mapping);
std::optional<CsvMapping> mapping_from_json(const QByteArray& json);

// The bytes of a text file as text: a UTF-8 byte-order mark or valid UTF-8
// reads as UTF-8, anything else as Windows-1253 (Greek banks' older
// exports), unless `encoding` names one of the two.
QString decode_statement_text(const QByteArray& bytes, const QString& encoding = QString());

// Dates as banks write them: day, month and year separated by "/", "-", "." or
// spaces in the mapping's order, a two-digit year meaning 20YY, a four-digit
// first part meaning year-month-day, and a time after the date ignored.
QDate parse_statement_date(const QString& text, const QString& order = QStringLiteral("dmy"));
// An amount with a known decimal mark: the other mark, spaces and apostrophes
// group thousands; a sign before or after, or brackets, make it negative;
// currency codes and symbols around it are dropped. The digits are read by
// the program's one amount reader.
std::optional<double> parse_statement_amount(const QString& text, QChar decimal_mark);

StatementReadResult read_csv_statement(const QByteArray& bytes, const CsvMapping& mapping);
StatementReadResult read_camt_statement(const QByteArray& bytes);
// libofx reads from a file; `path` is the statement file.
StatementReadResult read_ofx_statement(const QString& path);

// "csv", "ofx" or "camt" from the file's first bytes (XML with a camt
// namespace, OFX headers or an <OFX> tag); "csv" otherwise.
QString detect_statement_format(const QByteArray& head);

// Reads the file in `format` (empty: detected). CSV needs a mapping.
StatementReadResult read_statement_file(const QString& path, const QString& format,
                                        const std::optional<CsvMapping>& mapping);

#pragma once
// Reads the rows of a spreadsheet as the user saved it: an xlsx or ods
// workbook (zip files of XML, opened with minizip and read with
// QXmlStreamReader), a CSV text file, or a folder of CSV files.
//
// Cells come back as typed as the file holds them: text (QString), numbers
// (double; xlsx dates are numbers too, the spreadsheet's day count), dates
// (QDate, from ods) and booleans. Empty cells are null QVariants; trailing
// empty cells and rows are dropped.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct Sheet {
    QString name;
    std::vector<QVariantList> rows;
};

struct SheetFile {
    bool ok = false;
    QString error;  // Greek, for tr_text; empty when ok
    std::vector<Sheet> sheets;
};

// By the file's extension: .xlsx, .ods, anything else is read as CSV; a
// folder gives one sheet per .csv file in it.
SheetFile read_sheet_file(const QString& path);
SheetFile read_xlsx_bytes(const QByteArray& bytes);
SheetFile read_ods_bytes(const QByteArray& bytes);
// One sheet named `name`.
SheetFile read_csv_bytes(const QByteArray& bytes, const QString& name);

// The text of a CSV file: UTF-8 with or without a byte-order mark, UTF-16
// with one, else Windows-1253 Greek.
QString decode_csv_text(const QByteArray& bytes);
// Windows-1253 Greek bytes as text, through Qt's converter where it has
// one, else through the program's own table (unassigned bytes read as the
// replacement sign). Shared by the spreadsheet and bank-statement readers.
QString decode_windows_1253(const QByteArray& bytes);
// The separator of a CSV text: of tab, semicolon and comma, the one that
// splits most of its first lines (after `skip_lines`) into the same number of
// fields, counted outside quotes; tab or ";" wins a tie over ",", which is
// also a decimal mark.
QChar detect_csv_separator(const QString& text, int skip_lines = 0);
// One record of a CSV text: its fields, the text line it starts on (from 1)
// and whether its line was empty.
struct CsvRecord {
    int line = 0;
    QStringList fields;
    bool blank = false;
};
// RFC 4180 fields: quoted fields may hold separators, doubled quotes and
// line breaks, and a quote opens after blanks only (which are dropped);
// lines end with CRLF, LF or a lone CR. An empty line is a record of one
// empty field, marked blank.
std::vector<CsvRecord> parse_csv_records(const QString& text, QChar separator);
// The fields of parse_csv_records, record by record.
std::vector<QStringList> parse_csv(const QString& text, QChar separator);

// A spreadsheet's day number (1900 system, day 1 = 01/01/1900 counting
// the spreadsheet's 29/02/1900) as a date; invalid outside 1..2958465.
QDate spreadsheet_serial_date(double serial);

inline const QString SHEET_UNREADABLE_TEXT = QStringLiteral("Το αρχείο δεν διαβάστηκε:");
inline const QString SHEET_NOT_SPREADSHEET_TEXT =
    QStringLiteral("Το αρχείο δεν είναι λογιστικό φύλλο xlsx, ods ή CSV.");

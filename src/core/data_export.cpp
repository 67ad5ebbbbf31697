/*
 * Reads the landlord's tables from the database into rows of typed cells and writes them as one
 * workbook or as one CSV file per table. Both exports take the same path: read_export_tables opens
 * a connection and calls collect_export_data, the connection closes before writing begins, and the
 * output is built in a temporary directory and then moved to its destination. Cells and columns
 * are matched by position alone, so each query must select the columns of its data_table entry in
 * that order. The charge rows are computed, one for each contract month.
 */
#include "core/data_export.h"

#include "core/colors.h"
#include "core/translation.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payment_totals.h"
#include "database/schema.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <xlsxwriter.h>

namespace {

// Picks the cell type from the column's declared type, but falls back to the stored text when the
// value does not fit it, so an odd value is exported and not lost. NULL and an empty text both
// become a null cell, so the export does not tell them apart.
QVariant stored_value(const SQLite::Column& column, ValueType type) {
    if (column.isNull()) return {};
    switch (type) {
    case ValueType::Text:
    case ValueType::Month: {
        const QString text = column_text(column);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ValueType::Integer:
        if (column.isInteger()) return QVariant(static_cast<qint64>(column.getInt64()));
        // A number that is not stored as an integer still counts as one when nothing is cut off:
        // 3.0 becomes 3, while 3.5 fails the comparison and is written as its stored text.
        if (const auto n = column_number(column); n && *n == static_cast<double>(static_cast<qint64>(*n)))
            return QVariant(static_cast<qint64>(*n));
        break;
    case ValueType::Number:
    case ValueType::Money:
        if (const auto n = column_number(column)) return QVariant(*n);
        break;
    case ValueType::Date: {
        // A real date only where it gives back the stored text: "7/4/2012"
        // stays a text, so that the import stores it as it was.
        const QString text = column_text(column);
        if (const QDate d = parse_stored_date(text); d.isValid() && date_text(d) == text) return QVariant(d);
        break;
    }
    }
    const QString text = column_text(column);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Types each result column by the table entry at the same index. A column selected in the wrong
// place would be written under another column's heading and code, and the import reads by that
// code. An empty result gives a table without rows, which still gets its sheet or file.
ExportTable read_table(SQLite::Database& db, DataKind kind, const char* sql) {
    ExportTable out;
    out.table = &data_table(kind);
    SQLite::Statement q(db, sql);
    const auto& columns = out.table->columns;
    while (q.executeStep()) {
        QVariantList row;
        row.reserve(static_cast<qsizetype>(columns.size()));
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) row << stored_value(q.getColumn(c), columns[c].type);
        out.rows.push_back(std::move(row));
    }
    return out;
}

QString tenant_label(const QString& name, const QString& company) {
    if (name.trimmed().isEmpty()) return company.trimmed();
    return name.trimmed();
}

ExportTable charges_table(SQLite::Database& db) {
    ExportTable out;
    out.table = &data_table(DataKind::Charges);
    QHash<qint64, QString> property_codes;
    QHash<qint64, QString> tenant_names;
    {
        SQLite::Statement q(db, "SELECT id, code FROM properties");
        while (q.executeStep()) property_codes.insert(q.getColumn(0).getInt64(), column_text(q.getColumn(1)));
        SQLite::Statement t(db, "SELECT id, full_name, company_name FROM tenants");
        while (t.executeStep())
            tenant_names.insert(t.getColumn(0).getInt64(),
                                tenant_label(column_text(t.getColumn(1)), column_text(t.getColumn(2))));
    }
    const Portfolio portfolio = load_portfolio(db);
    const PaymentTotals totals = load_payment_totals(db);
    const QDate this_month = clock_current_month();
    for (const ContractTerms& contract : portfolio.contracts) {
        const ContractMonths months =
            contract_months(parse_stored_date(contract.start_date), parse_stored_date(contract.end_date));
        if (!months.valid()) continue;
        // An open-ended contract has no last month to stop at, so it is cut at the current month.
        // The others run to their own last month, even when that lies in the future.
        const QDate last = months.open_ended() ? months.last_until(this_month) : months.last;
        if (!last.isValid()) continue;
        const ChargeSchedule schedule(contract, portfolio.periods_of(contract.id));
        for (QDate month = months.first; month <= last; month = add_months(month, 1)) {
            const Charge charge = schedule.charge(month);
            const QString text = month_text(month);
            const double paid = totals.total(contract.id, text);
            // The ten cells follow the column order of the charges entry. The last is what is
            // still owed: a total of 500.00 with 520.00 paid gives -20.00, so an overpaid month
            // shows a negative balance. Rounding removes the tiny remainders that subtracting
            // doubles leaves.
            out.rows.push_back({QVariant(contract.id), property_codes.value(contract.property_id),
                                tenant_names.value(contract.tenant_id), text, charge.base_rent,
                                charge.increase_amount, charge.digital_duty, charge.total, paid,
                                round_money(charge.total - paid)});
        }
    }
    return out;
}

QString shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

// The joins fill helper columns, such as the property's code beside its id; they are LEFT JOINs so
// that a contract or payment pointing at a missing record is still exported. The order by id
// matters on the way back: the import pairs the n-th row of a repeated key with the n-th stored
// record, which it also loads by id.
std::vector<ExportTable> collect_export_data(SQLite::Database& db) {
    std::vector<ExportTable> tables;
    tables.push_back(read_table(db, DataKind::Properties,
        "SELECT id, code, property_type, address, floor, square_meters, status, atak_code, kaek_code, "
        "energy_certificate_class, energy_certificate_issue_date, energy_certificate_expiry_date, "
        "energy_certificate_path, notes FROM properties ORDER BY id"));
    tables.push_back(read_table(db, DataKind::Tenants,
        "SELECT id, full_name, company_name, tax_number, phone, email, address, notes FROM tenants ORDER BY id"));
    tables.push_back(read_table(db, DataKind::Contracts,
        "SELECT c.id, c.property_id, p.code, c.tenant_id, "
        "CASE WHEN TRIM(COALESCE(t.full_name, '')) = '' THEN t.company_name ELSE t.full_name END, "
        "c.start_date, c.end_date, c.monthly_rent, c.deposit, c.deposit_months, c.deposit_paid, "
        "c.deposit_adjusts_with_rent, c.increase_type, c.increase_value, c.increase_frequency_months, "
        "c.first_increase_date, c.digital_duty_enabled, c.digital_duty_rate, c.attachment_path, c.notes "
        "FROM contracts c LEFT JOIN properties p ON p.id = c.property_id "
        "LEFT JOIN tenants t ON t.id = c.tenant_id ORDER BY c.id"));
    if (table_exists(db, "contract_rent_periods"))
        tables.push_back(read_table(db, DataKind::RentPeriods,
            "SELECT contract_id, period_number, start_date, end_date, monthly_rent "
            "FROM contract_rent_periods ORDER BY contract_id, period_number, id"));
    else
        tables.push_back({&data_table(DataKind::RentPeriods), {}});
    tables.push_back(read_table(db, DataKind::Payments,
        "SELECT pay.id, pay.contract_id, p.code, "
        "CASE WHEN TRIM(COALESCE(t.full_name, '')) = '' THEN t.company_name ELSE t.full_name END, "
        "pay.payment_date, pay.payment_month, pay.amount, pay.payment_type, pay.payment_method, "
        "pay.reference_number, pay.notes FROM payments pay "
        "LEFT JOIN contracts c ON c.id = pay.contract_id "
        "LEFT JOIN properties p ON p.id = c.property_id "
        "LEFT JOIN tenants t ON t.id = c.tenant_id ORDER BY pay.id"));
    tables.push_back(read_table(db, DataKind::Expenses,
        "SELECT e.id, e.property_id, p.code, e.expense_date, e.category, e.amount, e.notes "
        "FROM expenses e LEFT JOIN properties p ON p.id = e.property_id ORDER BY e.id"));
    tables.push_back(read_table(db, DataKind::BankLinks, "SELECT id, name, url FROM bank_links ORDER BY id"));
    tables.push_back(charges_table(db));
    return tables;
}

// Gives a cell its text for CSV files and for measuring column widths. Money gets two decimals
// only when rounding leaves it unchanged: 450.5 becomes 450.50, but a stored 450.505 keeps its
// digits, as a cut figure would come back as another amount.
QString export_cell_text(const QVariant& value, ValueType type) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return date_text(value.toDate());
    case QMetaType::Double: {
        const double v = value.toDouble();
        if (type == ValueType::Money && round_money(v) == v) return QString::number(v, 'f', 2);
        return shortest(v);
    }
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

// Doubles each quote inside a quoted field, which is how CSV tells it from the closing one: the
// text 5" pipe, old becomes "5"" pipe, old".
QString csv_field(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// Measures the heading, the code and each cell as text and adds three characters of room. Dates
// take 10 characters, so they need a width of 13; the cap of 50 is reached from 47 characters on
// and keeps long notes from stretching the sheet.
double column_width(const ExportTable& t, int c, const QString& heading) {
    qsizetype longest = std::max(heading.size(), static_cast<qsizetype>(qstrlen(t.table->columns[c].code)));
    const ValueType type = t.table->columns[c].type;
    for (const QVariantList& row : t.rows) longest = std::max(longest, export_cell_text(row.at(c), type).size());
    return std::min<double>(static_cast<double>(longest) + 3.0, 50.0);
}

// Every table the exports write, read on one connection; the reason when
// the reading failed.
std::optional<QString> read_export_tables(std::vector<ExportTable>& tables) {
    // An exception from opening or reading becomes a text here, since both exports report failure
    // through their result. The returned optional is filled on failure and empty on success, the
    // reverse of the usual reading.
    try {
        SQLite::Database db = get_connection();
        tables = collect_export_data(db);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

}  // namespace

// Moves the finished workbook to path as the last step. An early return leaves an existing file at
// path as it was, and the partial workbook is deleted with the temporary directory when work goes
// out of scope.
ReportFileResult export_all_xlsx(const QString& path) {
    std::vector<ExportTable> tables;
    if (const std::optional<QString> failed = read_export_tables(tables)) return ReportFileResult::failure(*failed);
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("export.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(written).constData(), &options);
    if (!workbook) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)));

    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_font_color(header, LXW_COLOR_WHITE);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    // QRgb holds alpha in its top byte, which the mask clears to leave the plain RRGGBB value the
    // library takes: 0xFF336699 becomes 0x336699.
    format_set_bg_color(header, QColor(DOCUMENT_COLORS.header).rgb() & 0xFFFFFF);
    lxw_format* code_row = workbook_add_format(workbook);
    format_set_italic(code_row);
    format_set_font_color(code_row, LXW_COLOR_GRAY);
    lxw_format* date_format = workbook_add_format(workbook);
    format_set_num_format(date_format, "dd/mm/yyyy");
    lxw_format* money_format = workbook_add_format(workbook);
    format_set_num_format(money_format, "#,##0.00");

    for (const ExportTable& t : tables) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, tr_text(t.table->heading).toUtf8().constData());
        if (!sheet) {
            // workbook_close also frees the workbook, so it is called on this path too; what it
            // writes stays in the temporary directory.
            workbook_close(workbook);
            return ReportFileResult::failure(EXPORT_FAILED_TEXT);
        }
        const auto& columns = t.table->columns;
        const auto column_count = static_cast<lxw_col_t>(columns.size());
        for (lxw_col_t c = 0; c < column_count; ++c) {
            const QString heading = tr_text(columns[c].heading);
            worksheet_write_string(sheet, 0, c, heading.toUtf8().constData(), header);
            worksheet_write_string(sheet, 1, c, columns[c].code, code_row);
            worksheet_set_column(sheet, c, c, column_width(t, static_cast<int>(c), heading), nullptr);
        }
        // Rows 0 and 1 hold the headings and the codes. The import recognises the sheet by the
        // code row directly below the headings, so the data must start at row 2.
        lxw_row_t r = 2;
        for (const QVariantList& row : t.rows) {
            for (lxw_col_t c = 0; c < column_count; ++c) {
                const QVariant& v = row.at(c);
                switch (v.typeId()) {
                case QMetaType::QDate: {
                    const QDate d = v.toDate();
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, r, c, &when, date_format);
                    break;
                }
                case QMetaType::Double:
                    worksheet_write_number(sheet, r, c, v.toDouble(),
                                           columns[c].type == ValueType::Money ? money_format : nullptr);
                    break;
                case QMetaType::LongLong:
                    worksheet_write_number(sheet, r, c, static_cast<double>(v.toLongLong()), nullptr);
                    break;
                default:
                    if (!v.isNull()) worksheet_write_string(sheet, r, c, v.toString().toUtf8().constData(), nullptr);
                }
            }
            ++r;
        }
        worksheet_freeze_panes(sheet, 2, 0);
        // The filter starts at the code row, so its buttons do not cover the headings. With no
        // data r is still 2 and the range ends at row 1, the code row itself.
        worksheet_autofilter(sheet, 1, 0, r - 1, column_count - 1);
    }
    // The file is written out here, so a full disk shows up only in this return value.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    return move_into_place(written, path);
}

// Writes all files in the temporary directory first and touches folder only after the last one
// succeeded. A failure while writing leaves the folder unchanged; a failed move stops there, and
// the files moved before it stay in place.
ReportFileResult export_all_csv(const QString& folder) {
    std::vector<ExportTable> tables;
    if (const std::optional<QString> failed = read_export_tables(tables)) return ReportFileResult::failure(*failed);
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    QStringList written;
    for (const ExportTable& t : tables) {
        const QString name = QString::fromLatin1(t.table->code) + QStringLiteral(".csv");
        QFile file(work.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return ReportFileResult::failure(file.errorString());
        QString text;
        const auto& columns = t.table->columns;
        QStringList headings, codes;
        for (const DataColumn& c : columns) {
            headings << csv_field(tr_text(c.heading));
            codes << csv_field(QString::fromLatin1(c.code));
        }
        text += headings.join(QLatin1Char(',')) + QStringLiteral("\r\n") + codes.join(QLatin1Char(',')) +
                QStringLiteral("\r\n");
        for (const QVariantList& row : t.rows) {
            QStringList cells;
            for (std::size_t c = 0; c < columns.size(); ++c)
                cells << csv_field(export_cell_text(row.at(static_cast<qsizetype>(c)), columns[c].type));
            text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        if (file.write(bytes) != bytes.size()) return ReportFileResult::failure(file.errorString());
        file.close();
        written << name;
    }
    if (!QDir().mkpath(folder))
        return ReportFileResult::failure(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος:\n") +
                                         keep_as_typed(QDir::toNativeSeparators(folder)));
    for (const QString& name : written)
        if (ReportFileResult r = move_into_place(work.filePath(name), QDir(folder).filePath(name)); !r) return r;
    return ReportFileResult::success();
}

/*
 * Lays a computed statement out as table lines and writes them to a spreadsheet. statement_lines()
 * flattens months, payments and unassigned payments into rows, and write_statement_xlsx() puts
 * these under the headings, followed by the summary, the period and the parties from
 * load_statement_parties(). The rows hold pointers into the statement, which must therefore
 * outlive them. The workbook is built in a temporary directory and moved to its target only after
 * it has closed without error.
 */
#include "core/statement_files.h"

#include "core/contract_form_rules.h"
#include "core/payment_rules.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/payments.h"
#include "database/queries.h"

#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

// The order is tied to write_statement_xlsx(): month, contract and payment text take columns 0 to
// 2, and the seven amounts follow from column 3. A heading added or moved here needs the same
// change in the values and widths there.
QStringList statement_headings() {
    return {"Μήνας",         "Συμφωνητικό", "Πληρωμή",  "Ενοίκιο",        "Αύξηση",
            "Ψηφιακό τέλος", "Χρέωση",      "Πληρώθηκε", "Υπόλοιπο μήνα", "Τρέχον υπόλοιπο"};
}

// Don't pass a temporary statement and keep the result: `payment` in the rows points at its
// elements, and changing its vectors can leave those pointers dangling.
std::vector<StatementRow> statement_lines(const Statement& statement) {
    std::vector<StatementRow> lines;
    for (const StatementMonth& m : statement.months) {
        StatementRow line;
        line.kind = StatementLineKind::Month;
        line.month = month_text(m.month);
        line.contract = QStringLiteral("#%1").arg(m.contract_id);
        line.owed = m.owed;
        // Without a charge the three parts stay unset rather than zero, so their cells are blank.
        // The total is still shown, as 0.
        if (m.owed) {
            line.rent = m.charge.base_rent;
            line.increase = m.charge.increase_amount;
            line.duty = m.charge.digital_duty;
        }
        line.charge = m.charge.total;
        line.paid = m.paid;
        line.balance = m.balance;
        line.running = m.running;
        lines.push_back(line);
        // A payment line fills only the paid column and leaves month and contract empty, because
        // the month line above it already names them.
        for (const StatementPayment& p : m.payments) {
            StatementRow paid;
            paid.kind = StatementLineKind::Payment;
            paid.payment = &p;
            paid.paid = p.amount;
            lines.push_back(paid);
        }
    }
    if (!statement.unassigned.empty()) {
        StatementRow heading;
        heading.kind = StatementLineKind::UnassignedHeading;
        lines.push_back(heading);
        for (const StatementPayment& p : statement.unassigned) {
            StatementRow line;
            line.kind = StatementLineKind::Unassigned;
            // The month is shown as it was stored, since no date could be read from it and the
            // text is what a person needs to find the entry.
            line.month = p.stored_month;
            line.contract = QStringLiteral("#%1").arg(p.contract_id);
            line.payment = &p;
            line.paid = p.amount;
            lines.push_back(line);
        }
    }
    return lines;
}

// A code missing from the table comes back unchanged, so the payment still shows something
// readable.
QString payment_method_greek(const QString& code) {
    for (const CanonicalValue& value : CANONICAL_VALUES)
        if (value.code == code) return value.el;
    return code;
}

QString statement_payment_details(const StatementPayment& payment,
                                  const std::function<QString(const QString&)>& greek) {
    // Empty parts are left out together with their separator. A rent payment dated 05/03/2026
    // without a method and with the reference " TX-1 " gives "05/03/2026 · TX-1". Rent goes
    // unmentioned, and a type other than rent or deposit is shown as stored, without passing
    // through `greek`.
    QStringList parts;
    if (!payment.date.isEmpty()) parts << payment.date;
    if (!payment.method.isEmpty()) parts << greek(payment_method_greek(payment.method));
    if (payment.payment_type == QLatin1String("deposit"))
        parts << greek(QStringLiteral("Εγγύηση"));
    else if (!payment.payment_type.isEmpty() && payment.payment_type != QLatin1String("rent"))
        parts << payment.payment_type;
    if (!payment.reference.trimmed().isEmpty()) parts << payment.reference.trimmed();
    return parts.join(QStringLiteral(" · "));
}

StatementParties load_statement_parties(qint64 contract_id) {
    SQLite::Database db = get_connection();
    // The left joins keep the contract's row when its property or tenant is missing; those columns
    // are then null. The %1 takes an SQL expression for the company, while the contract id is
    // bound as a parameter.
    SQLite::Statement q(db, QStringLiteral("SELECT p.code, p.address, t.full_name, %1 FROM contracts c "
                                           "LEFT JOIN properties p ON p.id = c.property_id "
                                           "LEFT JOIN tenants t ON t.id = c.tenant_id WHERE c.id = ?")
                                .arg(tenant_company_expression(db, "t"))
                                .toStdString());
    q.bind(1, static_cast<int64_t>(contract_id));
    StatementParties parties;
    if (!q.executeStep()) return parties;
    const QString code = column_text(q.getColumn(0));
    const QString address = column_text(q.getColumn(1));
    // The separator appears only between two non-empty parts; with one of them missing the other
    // stands alone, and with neither the text is empty.
    parties.property = code.isEmpty() ? address : address.isEmpty() ? code : code + " - " + address;
    parties.tenant = tenant_description(column_text(q.getColumn(2)), column_text(q.getColumn(3)));
    return parties;
}

QString statement_file_name(const Statement& statement, const QString& extension) {
    // A tenancy is named after its earliest contract, and a statement without contracts gets 0.
    // Contract 12 from January to July 2026 gives "Καρτέλα_12_2026-01-2026-07" before the name is
    // cleaned. The extension is added afterwards and is passed without its dot.
    const qint64 id = statement.contract_ids.empty() ? 0 : statement.contract_ids.front();
    const QString name = QStringLiteral("Καρτέλα_%1_%2-%3")
                             .arg(id)
                             .arg(statement.from.toString(QStringLiteral("yyyy-MM")),
                                  statement.to.toString(QStringLiteral("yyyy-MM")));
    return report_safe_filename(name) + "." + extension;
}

ReportFileResult write_statement_xlsx(const Statement& statement, const StatementParties& parties,
                                      const QString& path) {
    // The directory deletes itself when this function returns, on failures as well, so the
    // finished file has to be moved out before then.
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("statement.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(written).constData());
    if (!workbook) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Καρτέλα");
    lxw_format* header = add_report_xlsx_header_format(workbook);
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.00");
    lxw_format* bold_money = workbook_add_format(workbook);
    format_set_num_format(bold_money, "#,##0.00");
    format_set_bold(bold_money);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    const auto text = [&](lxw_row_t r, lxw_col_t c, const QString& value, lxw_format* format = nullptr) {
        // Empty texts write no cell at all. The UTF-8 buffer lives until the call ends, which is
        // as long as the library needs the pointer.
        if (!value.isEmpty()) worksheet_write_string(sheet, r, c, value.toUtf8().constData(), format);
    };
    const QStringList headings = statement_headings();
    for (int c = 0; c < headings.size(); ++c) text(0, static_cast<lxw_col_t>(c), headings.at(c), header);
    lxw_row_t row = 1;
    for (const StatementRow& line : statement_lines(statement)) {
        const bool month_line = line.kind == StatementLineKind::Month;
        if (line.kind == StatementLineKind::UnassignedHeading) {
            text(row++, 0, STATEMENT_UNASSIGNED_HEADING, bold);
            continue;
        }
        text(row, 0, line.month, month_line ? bold : nullptr);
        text(row, 1, line.contract);
        // A payment line gets its details in Greek, so the translator passed here returns its
        // input. The "not owed" label goes on month lines only, since the other kinds keep `owed`
        // at its default of true.
        if (line.payment) text(row, 2, statement_payment_details(*line.payment, [](const QString& s) { return s; }));
        else if (!line.owed) text(row, 2, STATEMENT_NOT_OWED);
        const std::optional<double> values[] = {line.rent, line.increase, line.duty, line.charge,
                                                line.paid, line.balance, line.running};
        // An unset value leaves its cell blank, whereas a real zero is written. Index 0 is the
        // rent in column 3 and index 6 the running balance in column 9.
        for (int i = 0; i < 7; ++i)
            if (values[i])
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(3 + i), *values[i],
                                       money);
        ++row;
    }
    ++row;
    const StatementSummary& s = statement.summary;
    const std::pair<QString, double> summary[] = {{"Υπόλοιπο έναρξης", s.opening},
                                                  {"Χρεώσεις", s.charged},
                                                  {"Πληρωμές", s.paid},
                                                  {"Υπόλοιπο λήξης", s.closing},
                                                  {"Εγγύηση που κρατείται", statement.deposit_held}};
    // Labels go in column 0 and figures in column 3, the first of the money columns.
    for (const auto& [label, value] : summary) {
        text(row, 0, label, bold);
        worksheet_write_number(sheet, row++, 3, value, bold_money);
    }
    ++row;
    text(row, 0, "Περίοδος", bold);
    text(row++, 1, month_text(statement.from) + " - " + month_text(statement.to));
    text(row, 0, "Ενοικιαστής", bold);
    text(row++, 1, parties.tenant);
    text(row, 0, "Ακίνητο", bold);
    text(row++, 1, parties.property);

    const double widths[] = {12, 13, 44, 11, 10, 13, 11, 11, 15, 16};
    for (lxw_col_t c = 0; c < 10; ++c) worksheet_set_column(sheet, c, c, widths[c], nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // Closing is what writes the file and frees the workbook, so the sheet and formats can't be
    // used after it. On an error `path` has not been touched yet.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    return move_into_place(written, path);
}

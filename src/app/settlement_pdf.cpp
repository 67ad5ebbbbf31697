/*
 * Builds the PDF that closes a tenancy's deposit: the parties, the deposit's movements with a
 * running balance, the months still open, the outcome and a place for two signatures.
 * build_settlement_pdf settles the target path first, then gathers paragraphs, spacers and tables
 * in page order in one list, and PdfDocument writes them in a single call at the end. The open
 * months and the outcome's figures come ready from the request's settlement; only the running
 * balance is worked out here. A failure comes back as a result carrying the reason.
 */
#include "app/settlement_pdf.h"

#include "app/pdf_writer.h"
#include "core/colors.h"
#include "core/simple_receipt.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Leaves 174 mm of A4 portrait's 210 mm between the margins (210 - 2 x 18). The fixed column
// widths below are chosen against that figure, for example 45 + 129 and 110 + 64, so a change here
// calls for new widths there.
constexpr double PAGE_MARGIN_MM = 18;

DocumentResult failed(const QString& reason) {
    DocumentResult result;
    result.error = reason;
    return result;
}

// Claims the first free name by creating the file, so a settlement already
// handed to a tenant is never written over, not even by one made the same day.
bool claim_file(const QDir& folder, const QString& stem, QString* path, QString* error) {
    // For the stem settlement_7_20250301 the names tried are settlement_7_20250301.pdf, then
    // settlement_7_20250301-2.pdf, -3 and so on. The loop has no upper limit: it ends with a name
    // it could create or with an error that is not a name already taken.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? stem + QStringLiteral(".pdf")
                                         : QStringLiteral("%1-%2.pdf").arg(stem).arg(number);
        const QString candidate = folder.absoluteFilePath(name);
        QFile file(candidate);
        // NewOnly makes the check and the creation one step: open fails when the file exists, so
        // two runs at the same moment cannot both get the name. The empty file stays behind as the
        // claim when the QFile closes, and the document is later written over it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *path = candidate;
            return true;
        }
        // A failed open with the file present means the name is taken, and the next number is
        // tried. With no file there, the folder itself is the obstacle (missing or read-only, say)
        // and another number would fail the same way, so the loop stops here.
        if (!file.exists()) {
            *error = tr_text("Δεν ήταν δυνατή η εγγραφή του αρχείου:") + QLatin1Char('\n') +
                     QDir::toNativeSeparators(candidate) + QStringLiteral("\n\n") + file.errorString();
            return false;
        }
    }
}

// Negative figures (deductions beyond the deposit) with the same minus sign
// as the movements.
QString money(double amount, const QString& symbol) {
    return amount < 0.0 ? QStringLiteral("−") + receipt_money(-amount, symbol) : receipt_money(amount, symbol);
}

// The sign is put in front of the absolute value, so money() never adds a second minus. A change
// of zero gets a plus.
QString signed_money(double change, const QString& symbol) {
    return (change < 0.0 ? QStringLiteral("−") : QStringLiteral("+")) + money(std::abs(change), symbol);
}

// The common look of the movements and open months tables. Row 0 must be the headings: it is
// styled apart and repeated on each page the table runs over. Commands apply in order, so the bold
// heading font has to come after the font of the whole table.
PdfTable styled_table(const QList<QStringList>& rows, const QList<double>& widths, const QString& font,
                      const QList<int>& right_columns) {
    PdfTable table;
    table.rows = rows;
    table.column_widths_mm = widths;
    table.repeat_rows = 1;
    table.style = {
        pdf_font(PdfCellRange::all(), font, 9),
        pdf_font(PdfCellRange::row(0), font, 9, true),
        pdf_background(PdfCellRange::row(0), QColor(DOCUMENT_COLORS.header)),
        pdf_text_color(PdfCellRange::row(0), Qt::white),
        pdf_row_backgrounds(PdfCellRange::rows_from(1), {Qt::white, QColor(DOCUMENT_COLORS.alternate_row)}),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.grid)),
        pdf_left_padding(PdfCellRange::all(), 5),
        pdf_right_padding(PdfCellRange::all(), 5),
    };
    // The whole column is aligned, its heading included, so the heading stands over its figures.
    for (const int c : right_columns) table.style.append(pdf_align(PdfCellRange::column(c), Qt::AlignRight));
    return table;
}

}  // namespace

DocumentResult build_settlement_pdf(const SettlementPdfRequest& request) {
    const QString symbol = get_currency_symbol();
    const OwnerReceiptInfo owner = get_owner_receipt_info();
    const Settlement& s = request.settlement;

    // An empty destination means a new numbered file in the receipts folder; a given destination
    // is used as it is, and a file already there is written over. claimed remembers which case
    // applies, for the clean-up after a failed write.
    QString path;
    bool claimed = false;
    if (request.destination.isEmpty()) {
        const QString stem = QStringLiteral("settlement_%1_%2")
                                 .arg(s.contract_id)
                                 .arg(request.date.toString(QStringLiteral("yyyyMMdd")));
        QString error;
        const QString folder = get_receipts_folder();
        // The result of mkpath is not needed: if the folder could not be made, claim_file fails to
        // create the file and reports the reason.
        QDir().mkpath(folder);
        if (!claim_file(QDir(folder), stem, &path, &error)) return failed(error);
        claimed = true;
    } else {
        path = QFileInfo(request.destination).absoluteFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
    }

    // Registered before any style is made, since the styles and table commands carry the font by
    // name and build() refuses a name it does not know.
    const QString font = register_greek_pdf_font();
    std::vector<PdfElement> elements;
    elements.push_back(PdfParagraph{owner.name.isEmpty() ? QStringLiteral("—") : owner.name,
                                    pdf_paragraph_style(QStringLiteral("Brand"), font, 11, 13,
                                                        QColor(DOCUMENT_COLORS.brand), 2)});
    const QString subtitle = owner_subtitle(owner);
    if (!subtitle.isEmpty())
        elements.push_back(PdfParagraph{subtitle, pdf_paragraph_style(QStringLiteral("OwnerSubtitle"), font, 9, 11,
                                                                      QColor(DOCUMENT_COLORS.muted), 2)});
    elements.push_back(PdfParagraph{tr_text("Εκκαθάριση εγγύησης"), pdf_title_style(font)});
    elements.push_back(PdfParagraph{tr_text("Ημερομηνία:") + QLatin1Char(' ') + date_text(request.date),
                                    pdf_body_style(font)});
    elements.push_back(PdfSpacer{4});

    // The parties and the period.
    QString period = s.start.isValid() ? date_text(s.start) : QStringLiteral("—");
    period += QStringLiteral(" — ") + (s.end.isValid() ? date_text(s.end) : QStringLiteral("—"));
    QString tenant = request.parties.tenant;
    if (!request.parties.tenant_tax_number.isEmpty())
        tenant += QStringLiteral("\n") + tr_text("ΑΦΜ:") + QLatin1Char(' ') + request.parties.tenant_tax_number;
    PdfTable parties;
    parties.rows = {{tr_text("Ενοικιαστής"), tenant},
                    {tr_text("Ακίνητο"), request.parties.property},
                    {tr_text("Περίοδος μίσθωσης"), period}};
    parties.column_widths_mm = {45, 129};
    parties.style = {
        pdf_font(PdfCellRange::all(), font, 10),
        pdf_font(PdfCellRange::column(0), font, 10, true),
        pdf_text_color(PdfCellRange::column(0), QColor(DOCUMENT_COLORS.label)),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.line)),
        pdf_top_padding(PdfCellRange::all(), 4),
        pdf_bottom_padding(PdfCellRange::all(), 4),
    };
    elements.push_back(parties);

    const PdfParagraphStyle heading =
        pdf_paragraph_style(QStringLiteral("Heading"), font, 12, 15, QColor(DOCUMENT_COLORS.text), 4);
    // Adds to elements at the moment of the call, so it must be called just before the content it
    // heads. The style is copied because pdf_paragraph_style has no parameter for bold.
    auto section = [&](const char* greek) {
        elements.push_back(PdfSpacer{5});
        PdfParagraphStyle style = heading;
        style.bold = true;
        elements.push_back(PdfParagraph{tr_text(greek), style});
    };

    // The movements: those recorded, then those of this settlement.
    section("Κινήσεις εγγύησης");
    QList<QStringList> movements = {
        {tr_text("Ημερομηνία"), tr_text("Κίνηση"), tr_text("Στοιχεία"), tr_text("Ποσό"), tr_text("Υπόλοιπο")}};
    for (const LedgerEntry& e : request.ledger.entries)
        movements.append({e.date_text, tr_text(ledger_kind_text(e.kind)), ledger_entry_details(e),
                          signed_money(e.change, symbol), money(e.held_after, symbol)});
    // The running balance is kept in whole cents, so repeated subtraction gathers no
    // floating-point error. With 500.00 held, rent cover of 350.00 leaves 15000 cents, and a
    // deduction of 200.00 then leaves -5000, shown as 50.00 with a minus sign. It starts from the
    // ledger's balance, after the recorded entries, and the order of the steps below (rent,
    // deductions, refund) decides the balance printed on each row.
    qint64 held = qRound64(request.ledger.held * 100.0);
    const QString today = date_text(request.date);
    if (request.cover_rent) {
        // Amounts and open months are matched by index: amounts[i] is the part of the deposit used
        // for open_months[i]. A change in the order of either list would print the wrong month
        // beside an amount.
        const std::vector<double> amounts = deposit_cover_amounts(request.ledger.held, s.open_months);
        for (size_t i = 0; i < amounts.size(); ++i) {
            held -= qRound64(amounts[i] * 100.0);
            movements.append({today, tr_text(ledger_kind_text(LEDGER_USE)), month_text(s.open_months[i].month),
                              signed_money(-amounts[i], symbol), money(held / 100.0, symbol)});
        }
    }
    for (const SettlementDeduction& d : request.deductions) {
        held -= qRound64(d.amount * 100.0);
        QString details = tr_text(deduction_reason_text(d.reason));
        if (!d.notes.trimmed().isEmpty()) details += QStringLiteral(" · ") + d.notes.trimmed();
        movements.append({today, tr_text(ledger_kind_text(MOVEMENT_DEDUCTION)), details,
                          signed_money(-round_money(d.amount), symbol), money(held / 100.0, symbol)});
    }
    // The refund comes last, so its row shows what is left of the deposit after everything else.
    // Method and reference are both optional, and joining a list leaves no stray separator when
    // one is absent.
    if (request.refund) {
        held -= qRound64(request.refund->amount * 100.0);
        QStringList details;
        if (!request.refund->payment_method.isEmpty()) details << tr_text(request.refund->payment_method);
        if (!request.refund->reference_number.trimmed().isEmpty()) details << request.refund->reference_number.trimmed();
        movements.append({today, tr_text(ledger_kind_text(MOVEMENT_REFUND)), details.join(QStringLiteral(" · ")),
                          signed_money(-round_money(request.refund->amount), symbol), money(held / 100.0, symbol)});
    }
    // Only the heading row is there, so a row with a dash shows that there were no movements.
    if (movements.size() == 1) movements.append({QStringLiteral("—"), QString(), QString(), QString(), QString()});
    elements.push_back(styled_table(movements, {27, 37, 60, 25, 25}, font, {3, 4}));

    section("Ανοικτοί μήνες");
    if (s.open_months.empty()) {
        elements.push_back(PdfParagraph{tr_text("Δεν υπάρχουν ανοικτοί μήνες."), pdf_body_style(font)});
    } else {
        QList<QStringList> months = {{tr_text("Μήνας"), tr_text("Χρέωση"), tr_text("Πληρωμένο"), tr_text("Υπόλοιπο")}};
        for (const OpenMonth& m : s.open_months)
            months.append({month_text(m.month), money(m.expected, symbol), money(m.paid, symbol),
                           money(m.balance, symbol)});
        elements.push_back(styled_table(months, {40, 44, 44, 44}, font, {1, 2, 3}));
    }

    section("Αποτέλεσμα");
    // The order matters: the outcome must be the fourth row, because the style below picks it out
    // as row 3. A row added before it would move the emphasis to the wrong line.
    QList<QStringList> result = {
        {tr_text("Εγγύηση σε κατοχή"), money(s.held, symbol)},
        {tr_text("Οφειλόμενο ενοίκιο"), money(s.rent_owed, symbol)},
        {tr_text("Παρακρατήσεις"), money(s.deductions, symbol)},
    };
    // Just one of the two outcomes is shown: the debt when the tenant still owes something,
    // otherwise the amount to return, even when that is zero.
    result.append(s.tenant_owes > 0.0
                      ? QStringList{tr_text("Οφείλει ακόμα ο ενοικιαστής"), money(s.tenant_owes, symbol)}
                      : QStringList{tr_text("Επιστρέφεται στον ενοικιαστή"), money(s.refund_due, symbol)});
    // Added after the outcome, so row 3 keeps its place whether or not a refund was made.
    if (request.refund)
        result.append({tr_text("Επιστράφηκε"), money(round_money(request.refund->amount), symbol)});
    PdfTable figures;
    figures.rows = result;
    figures.column_widths_mm = {110, 64};
    figures.style = {
        pdf_font(PdfCellRange::all(), font, 10),
        pdf_align(PdfCellRange::column(1), Qt::AlignRight),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.line)),
        pdf_font(PdfCellRange::row(3), font, 12, true),
        pdf_background(PdfCellRange::row(3), QColor(DOCUMENT_COLORS.amount_box)),
        pdf_top_padding(PdfCellRange::all(), 5),
        pdf_bottom_padding(PdfCellRange::all(), 5),
    };
    elements.push_back(figures);

    elements.push_back(PdfSpacer{22});
    PdfTable signatures;
    const QString line(28, u'_');
    signatures.rows = {{line, line}, {tr_text("Ο εκμισθωτής"), tr_text("Ο ενοικιαστής")}};
    signatures.column_widths_mm = {87, 87};
    signatures.style = {pdf_font(PdfCellRange::all(), font, 10), pdf_align(PdfCellRange::all(), Qt::AlignHCenter)};
    elements.push_back(signatures);

    const PdfDocument document(path, PdfOrientation::Portrait, PdfMargins::all(PAGE_MARGIN_MM));
    const PdfResult written = document.build(elements);
    if (!written) {
        // Only a file created by claim_file is removed, so that no empty or partial settlement
        // keeps the name. A destination named by the caller is left as the failed write left it.
        if (claimed) QFile::remove(path);
        return failed(written.error);
    }
    DocumentResult done;
    done.path = path;
    return done;
}

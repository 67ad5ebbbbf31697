/*
 * Turns a receipt request into a PDF and reports its path and reference, or the reason it failed.
 * One clock reading feeds the reference, the file name and the printed time. The output path is
 * settled first, either by claiming a free name in the receipts folder or by preparing the folder
 * of the given destination, because the reference printed in the rows depends on it. The page is
 * then gathered as a list of elements and written in one build at the end.
 */
#include "app/simple_receipt_pdf.h"

#include "core/translation.h"
#include "core/receipt_documents.h"

#include "app/pdf_writer.h"
#include "database/clock.h"
#include "core/colors.h"
#include "core/simple_receipt.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr double RECEIPT_MARGIN_MM = 20;
// The two columns add up to the amount box, 55 + 100 = 155 mm, so the table and the box line up.
// With 20 mm margins an A4 page leaves 210 - 40 = 170 mm, so both fit. Change the three widths
// together.
constexpr double LABEL_COLUMN_MM = 55;
constexpr double VALUE_COLUMN_MM = 100;
constexpr double AMOUNT_BOX_MM = 155;

// The reason must not be empty: DocumentResult counts as a success when its error is empty. Path
// and reference stay empty.
DocumentResult receipt_failed(const QString& reason) {
    DocumentResult result;
    result.error = reason;
    return result;
}

// Claims the first free "receipt_{reference}.pdf" in the folder by creating
// it, so the name is taken even before the PDF is written into it. Two
// receipts of the same second thus never share a file: a receipt already
// handed to a tenant stays on disk.
bool claim_receipt_file(const QDir& folder, const QDateTime& made_at, QString* reference, QString* path,
                        QString* error) {
    // Number 1 is tried first and each taken name moves on to the next, so the third receipt of
    // the same second ends up with number 3. The loop ends with a claimed name or a refusal.
    for (int number = 1;; ++number) {
        const QString candidate_reference = simple_receipt_reference(made_at, number);
        const QString candidate = folder.absoluteFilePath(QStringLiteral("receipt_%1.pdf").arg(candidate_reference));
        QFile file(candidate);
        // NewOnly checks and creates in one step, so two running copies of the program cannot both
        // get the same name. The file closes at the end of this pass and stays behind empty until
        // the PDF is written to it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *reference = candidate_reference;
            *path = candidate;
            return true;
        }
        if (!file.exists()) {  // not taken, yet it cannot be made: the folder refuses
            *error = "Δεν ήταν δυνατή η εγγραφή του αρχείου:\n" + keep_as_typed(QDir::toNativeSeparators(candidate)) +
                     "\n\n" + keep_as_typed(file.errorString());
            return false;
        }
    }
}

QList<QStringList> table_rows(const QList<ReceiptRow>& rows) {
    QList<QStringList> cells;
    for (const ReceiptRow& row : rows) cells.append({row.label, row.value});
    return cells;
}

}  // namespace

DocumentResult build_simple_receipt_pdf(const SimpleReceiptRequest& request) {
    // Taken once, so the reference, the file name and the printed time agree.
    const QDateTime made_at = clock_now();
    const QString language = get_language();
    const SimpleReceiptTexts& texts = simple_receipt_texts(language);
    const OwnerReceiptInfo owner = get_owner_receipt_info();

    QString reference;
    QString path;
    // True only when this call created the file itself. It decides whether a failed build may
    // delete the file at path; a destination given by the caller may have held an older document.
    bool claimed = false;
    if (request.destination.isEmpty()) {
        QString error;
        if (!claim_receipt_file(QDir(get_receipts_folder()), made_at, &reference, &path, &error))
            return receipt_failed(error);
        claimed = true;
    } else {
        // No name is claimed here, so the reference is made from the time alone, without a search
        // for a free number.
        reference = simple_receipt_reference(made_at);
        // A relative destination is resolved against the current working directory, which keeps
        // the returned path absolute.
        path = QFileInfo(request.destination).absoluteFilePath();
        const QString folder = QFileInfo(path).absolutePath();
        // mkpath also succeeds when the folder already exists, so a failure means that it could
        // not be made.
        if (!QDir().mkpath(folder))
            return receipt_failed("Δεν ήταν δυνατή η δημιουργία του φακέλου:\n" + keep_as_typed(QDir::toNativeSeparators(folder)));
    }

    const QString font = register_greek_pdf_font();
    std::vector<PdfElement> elements;
    PdfParagraphStyle brand =
        pdf_paragraph_style(QStringLiteral("Brand"), font, 11, 13, QColor(DOCUMENT_COLORS.brand), 4);
    elements.push_back(PdfParagraph{owner.name.isEmpty() ? QStringLiteral("—") : owner.name, brand});
    const QString subtitle = owner_subtitle(owner);
    if (!subtitle.isEmpty())
        elements.push_back(PdfParagraph{subtitle, pdf_paragraph_style(QStringLiteral("OwnerSubtitle"), font, 9, 11,
                                                                      QColor(DOCUMENT_COLORS.muted), 4)});
    elements.push_back(PdfParagraph{texts.title, pdf_title_style(font)});
    elements.push_back(PdfParagraph{made_at.toString(QStringLiteral("dd/MM/yyyy HH:mm")), pdf_body_style(font)});
    elements.push_back(PdfSpacer{8});

    SimpleReceiptContent content;
    // The same reference that went into a claimed file name, so the paper can be matched to its
    // file.
    content.reference = reference;
    content.receipt_date = request.receipt_date;
    content.tenant_name = request.tenant_name;
    content.property_label = request.property_label;
    content.description = request.description;
    content.notes = request.notes;
    PdfTable rows;
    rows.rows = table_rows(simple_receipt_rows(content, texts));
    rows.column_widths_mm = {LABEL_COLUMN_MM, VALUE_COLUMN_MM};
    rows.style = {
        pdf_font(PdfCellRange::all(), font, 10),
        pdf_valign(PdfCellRange::all(), Qt::AlignTop),
        pdf_left_padding(PdfCellRange::all(), 8),
        pdf_top_padding(PdfCellRange::all(), 6),
        pdf_bottom_padding(PdfCellRange::all(), 6),
        pdf_text_color(PdfCellRange::column(0), QColor(DOCUMENT_COLORS.label)),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.line)),
    };
    elements.push_back(rows);
    elements.push_back(PdfSpacer{8});

    PdfTable amount;
    // A table of a single cell, used to get a coloured box with centred text.
    amount.rows = {{texts.amount_label + QStringLiteral(": ") + receipt_money(request.amount, get_currency_symbol())}};
    amount.column_widths_mm = {AMOUNT_BOX_MM};
    amount.style = {
        pdf_font(PdfCellRange::all(), font, 16),
        pdf_background(PdfCellRange::all(), QColor(DOCUMENT_COLORS.amount_box)),
        pdf_align(PdfCellRange::all(), Qt::AlignHCenter),
        pdf_top_padding(PdfCellRange::all(), 14),
        pdf_bottom_padding(PdfCellRange::all(), 14),
    };
    elements.push_back(amount);
    elements.push_back(PdfSpacer{30});
    // 25 underscores form the line to sign on, with the label on the line below.
    elements.push_back(PdfParagraph{QString(25, u'_') + QLatin1Char('\n') + texts.signature_label,
                                    pdf_body_style(font)});

    const PdfDocument document(path, PdfOrientation::Portrait, PdfMargins::all(RECEIPT_MARGIN_MM));
    const PdfResult written = document.build(elements);
    if (!written) {
        // A claimed name that holds no receipt is given back.
        if (claimed) QFile::remove(path);
        return receipt_failed(written.error);
    }
    DocumentResult result;
    result.path = path;
    result.reference = reference;
    return result;
}

/*
 * Builds the HTML receipt of one stored payment and writes it to disk. build_receipt_html drives
 * the work: it loads the record, has payment_receipt_html turn it into a complete page for the
 * current language, currency and time, then picks the path and saves. Page building touches
 * neither database nor disk, so the same arguments give the same text. Errors of the program's own
 * checks leave as std::runtime_error with Greek text.
 */
#include "core/receipt_documents.h"

#include "database/clock.h"
#include "core/colors.h"
#include "core/fonts.h"
#include "database/money.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/payments.h"
#include "database/settings.h"
#include "languages/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace {

// The fixed texts of one language as UTF-8. Both tables below fill the fields by position, so a
// field added or moved here has to be added or moved in each of them, or labels end up beside the
// wrong values.
struct ReceiptTexts {
    const char* title;
    const char* number;
    const char* date;
    const char* tenant;
    const char* property;
    const char* month;
    const char* method;
    const char* reference;
    const char* amount;
    const char* notes;
    const char* signature;
};

const ReceiptTexts GREEK_TEXTS = {"ΑΠΟΔΕΙΞΗ ΠΛΗΡΩΜΗΣ", "Αριθμός απόδειξης", "Ημερομηνία πληρωμής",
                                  "Ενοικιαστής", "Ακίνητο", "Μήνας πληρωμής", "Τρόπος πληρωμής",
                                  "Αναφορά", "Ποσό είσπραξης", "Σημειώσεις", "Υπογραφή"};
const ReceiptTexts ENGLISH_TEXTS = {"PAYMENT RECEIPT", "Receipt No.", "Payment date", "Tenant", "Property",
                                    "Payment month", "Payment method", "Reference", "Amount received", "Notes",
                                    "Signature"};

// The display name of a stored method in the receipt's language; an unknown
// code shows as stored.
QString method_name(const QString& code, bool english) {
    for (const CanonicalValue& value : CANONICAL_VALUES)
        if (value.code == code) return english ? value.en : value.el;
    return code;
}

// Only a truly empty text becomes the dash; one made of spaces is kept as stored.
QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

// The receipt's style sheet. Written out with its values in place: a "%"
// of the sheet itself would be taken for an argument marker by arg().
QString receipt_style() {
    const DocumentColors& c = DOCUMENT_COLORS;
    // These values enter the sheet without escaping, so they must be plain CSS values. The page's
    // font name is quoted here, while the Record family goes in as it is.
    return "body { font-family: '" + font_family_name(FontFamily::Page) + "', " +
           font_family_name(FontFamily::Record) + ", sans-serif; color: " + c.text +
           "; margin: 40px; }\n"
           ".sheet { max-width: 760px; margin: 0 auto; border: 1px solid " + c.sheet_border + "; padding: 34px; }\n"
           "h1 { font-size: 24px; margin: 0 0 6px 0; }\n"
           ".brand { color: " + c.brand + "; font-weight: 700; }\n"
           ".made { color: " + c.muted + "; margin-bottom: 26px; }\n"
           "table { width: 100%; border-collapse: collapse; }\n"
           "th, td { border-bottom: 1px solid " + c.line + "; padding: 10px; text-align: left; }\n"
           "th { width: 34%; color: " + c.label + "; }\n"
           ".amount { margin: 28px 0; padding: 22px; background: " + c.amount_box +
           "; font-size: 27px; font-weight: 700; text-align: center; }\n"
           ".signature { margin-top: 55px; width: 260px; border-top: 1px solid " + c.muted +
           "; padding-top: 7px; text-align: center; }\n"
           "@media print { body { margin: 0; } .sheet { border: none; } }\n";
}

}  // namespace

// Opens a connection of its own for the one read. An id without a payment ends in the exception,
// so callers never get an empty record.
PaymentRecord get_payment_receipt_data(qint64 payment_id) {
    SQLite::Database db = get_connection();
    const std::optional<PaymentRecord> payment = load_payment_record(db, payment_id);
    if (!payment) throw std::runtime_error("Η πληρωμή δεν βρέθηκε.");
    return *payment;
}

// Six is the minimum width, not a limit: 42 gives PM-000042 and 1234567 gives PM-1234567. The
// number also becomes part of the default file name.
QString payment_receipt_number(qint64 payment_id) {
    return QStringLiteral("PM-%1").arg(payment_id, 6, 10, QLatin1Char('0'));
}

// Works in one pass over the source, so the ampersand of an entity just written is not escaped
// again: a<b gives a&lt;b. Characters outside the basic plane arrive as two surrogate units and
// are copied through unchanged.
QString html_escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#x27;"); break;
        default: out += ch;
        }
    }
    return out;
}

QString payment_receipt_html(const PaymentRecord& payment, const QString& language, const QString& currency_symbol,
                             const QDateTime& made_at) {
    const bool english = language == QLatin1String("en");
    const ReceiptTexts& t = english ? ENGLISH_TEXTS : GREEK_TEXTS;
    // A payment whose tenant has no personal name is issued to the company; the company is not
    // shown when both names exist.
    const QString tenant = payment.tenant_name.isEmpty() ? payment.company_name : payment.tenant_name;
    // The order here is the order of the printed table. Values are collected raw and escaped once
    // in the loop below; escaping one here would show its entities on the page.
    const QList<std::pair<QString, QString>> rows = {
        {t.number, payment_receipt_number(payment.id)},
        {t.date, payment.payment_date},
        {t.tenant, tenant},
        {t.property, payment.property_code + QStringLiteral(" · ") + payment.property_address},
        {t.month, payment.payment_month},
        {t.method, method_name(payment.payment_method, english)},
        {t.reference, or_dash(payment.reference_number)},
        {t.notes, or_dash(payment.notes)},
    };
    const QString title = html_escaped(QString::fromUtf8(t.title));
    QString html;
    html += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + title + "</title>\n<style>\n" + receipt_style() + "</style>\n</head>\n<body>\n";
    html += "<div class=\"sheet\">\n<div class=\"brand\">ZELVANOR</div>\n";
    html += "<h1>" + title + "</h1>\n";
    // The time comes from the caller instead of being read here.
    html += "<div class=\"made\">" + made_at.toString("dd/MM/yyyy HH:mm") + "</div>\n<table>\n";
    for (const auto& [label, value] : rows)
        html += "<tr><th>" + html_escaped(label) + "</th><td>" + html_escaped(value) + "</td></tr>\n";
    html += "</table>\n<div class=\"amount\">" + html_escaped(QString::fromUtf8(t.amount)) + ": " +
            html_escaped(receipt_money(payment.amount, currency_symbol)) + "</div>\n";
    html += "<div class=\"signature\">" + html_escaped(QString::fromUtf8(t.signature)) + "</div>\n";
    html += "</div>\n</body>\n</html>\n";
    return html;
}

QString receipt_temp_folder() { return QDir(QDir::tempPath()).filePath(QStringLiteral("Zelvanor")); }

// An empty destination selects the temporary folder; a given one is used as it stands, and its
// folder must already exist because only the default folder is created here.
QString build_receipt_html(qint64 payment_id, const QString& destination) {
    // Loading comes first, so an unknown id throws before any folder or file is touched.
    const PaymentRecord payment = get_payment_receipt_data(payment_id);
    const QString html = payment_receipt_html(payment, get_language(), get_currency_symbol(), clock_now());
    QString path = destination;
    if (path.isEmpty()) {
        const QString folder = receipt_temp_folder();
        // mkpath also succeeds when the folder is already there, so only a real failure throws.
        if (!QDir().mkpath(folder))
            throw std::runtime_error(
                ("Δεν ήταν δυνατή η δημιουργία του φακέλου:\n" + keep_as_typed(QDir::toNativeSeparators(folder)))
                    .toStdString());
        path = QDir(folder).filePath(QStringLiteral("receipt_%1.html").arg(payment_receipt_number(payment_id)));
    }
    // A link planted under the receipt's name in a shared temporary folder
    // is removed, never followed into someone else's file; the receipt is
    // then written beside its name and renamed into place, so a failed write
    // leaves no half receipt.
    if (QFileInfo(path).isSymLink()) QFile::remove(path);
    QSaveFile file(path);
    // The steps run left to right and stop at the first failure. Without a successful commit the
    // QSaveFile drops its temporary file and an earlier receipt at this path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(("Δεν ήταν δυνατή η εγγραφή του αρχείου:\n" +
                                  keep_as_typed(QDir::toNativeSeparators(path)) + "\n\n" +
                                  keep_as_typed(file.errorString()))
                                     .toStdString());
    // Absolute even when the destination was relative, so the result does not depend on a later
    // change of working directory.
    return QFileInfo(path).absoluteFilePath();
}

/*
 * Prepares the contents of a receipt as plain data, ready to be laid out elsewhere. The owner's
 * details come from the settings, the contract choices from the database, and the labels from
 * fixed texts picked by language. The rows are then built from those labels and the values the
 * caller supplies, without any further lookup.
 */
#include "core/simple_receipt.h"

#include "core/contract_form_rules.h"
#include "core/expense_records.h"
#include "database/connection.h"
#include "database/money.h"
#include "database/queries.h"
#include "database/settings.h"

OwnerReceiptInfo get_owner_receipt_info() {
    return {get_setting("owner_name"), get_setting("owner_tax_number"), get_setting("owner_address")};
}

// A part made of blanks alone counts as empty, and no dash is left over when one part is missing.
QString owner_subtitle(const OwnerReceiptInfo& owner) {
    QStringList parts;
    for (const QString& part : {owner.tax_number, owner.address})
        if (!part.trimmed().isEmpty()) parts << part;
    return parts.join(QStringLiteral(" — "));
}

// Made at 14:07:09 on 5 March 2024, number 1 gives "RC-20240305140709" and number 2 adds "-2".
QString simple_receipt_reference(const QDateTime& made_at, int number) {
    QString reference = QStringLiteral("RC-") + made_at.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (number > 1) reference += QStringLiteral("-%1").arg(number);
    return reference;
}

const SimpleReceiptTexts& simple_receipt_texts(const QString& language) {
    // The strings fill the struct by position, so their order must follow the order of its fields.
    // Being static, both sets outlive the call and can be returned by reference.
    static const SimpleReceiptTexts greek{
        QStringLiteral("ΑΠΟΔΕΙΞΗ"),        QStringLiteral("Κωδικός απόδειξης"), QStringLiteral("Ημερομηνία"),
        QStringLiteral("Παραλήφθηκε από"), QStringLiteral("Ακίνητο"),           QStringLiteral("Περιγραφή"),
        QStringLiteral("Σημειώσεις"),      QStringLiteral("Ποσό"),              QStringLiteral("Υπογραφή"),
    };
    static const SimpleReceiptTexts english{
        QStringLiteral("RECEIPT"),       QStringLiteral("Reference"),   QStringLiteral("Date"),
        QStringLiteral("Received from"), QStringLiteral("Property"),    QStringLiteral("Description"),
        QStringLiteral("Notes"),         QStringLiteral("Amount"),      QStringLiteral("Signature"),
    };
    // The match is exact: "EN" or "en_GB" gives Greek.
    return language == QLatin1String("en") ? english : greek;
}

QList<ReceiptRow> simple_receipt_rows(const SimpleReceiptContent& content, const SimpleReceiptTexts& texts) {
    const QString dash = QStringLiteral("—");
    auto or_dash = [&dash](const QString& value) { return value.isEmpty() ? dash : value; };
    QList<ReceiptRow> rows;
    rows.append({texts.reference_label, content.reference});
    rows.append({texts.date_label, content.receipt_date});
    rows.append({texts.received_from_label, or_dash(content.tenant_name)});
    if (!content.property_label.isEmpty()) rows.append({texts.property_label, content.property_label});
    rows.append({texts.description_label, or_dash(content.description)});
    rows.append({texts.notes_label, or_dash(content.notes)});
    return rows;
}

QString ReceiptContractChoice::text() const {
    // The last two values go in with one call, so a "%3" inside a property label stays as typed;
    // separate calls would replace it with the tenant.
    return QStringLiteral("#%1 | %2 | %3").arg(id).arg(property_label, tenant);
}

std::vector<ReceiptContractChoice> load_receipt_contract_choices(SQLite::Database& db) {
    // The company column is missing from the oldest databases; the helper
    // gives an empty text literal there.
    const QString company = tenant_company_expression(db, QStringLiteral("t"));
    // Left joins keep a contract whose property or tenant row is missing. The columns are read by
    // position below, so the two lists must change together.
    const QString sql = QStringLiteral(
                            "SELECT c.id, p.code, p.address, t.full_name, %1 "
                            "FROM contracts c "
                            "LEFT JOIN properties p ON p.id = c.property_id "
                            "LEFT JOIN tenants t ON t.id = c.tenant_id "
                            "ORDER BY c.id DESC")
                            .arg(company);
    std::vector<ReceiptContractChoice> choices;
    SQLite::Statement q(db, sql.toStdString());
    while (q.executeStep()) {
        ReceiptContractChoice choice;
        choice.id = q.getColumn(0).getInt64();
        choice.property_label = property_choice_label(column_text(q.getColumn(1)), column_text(q.getColumn(2)));
        choice.tenant = tenant_description(column_text(q.getColumn(3)), column_text(q.getColumn(4)).trimmed());
        choices.push_back(std::move(choice));
    }
    return choices;
}

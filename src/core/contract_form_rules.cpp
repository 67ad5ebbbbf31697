/*
 * Turns what the contract form holds as typed text into values fit to store, and stored values
 * back into texts for the screen. The small number readers and the increase type conversions feed
 * validate_contract_form, which takes the whole form and gives either a finished record or the
 * first error with the field it belongs to. The remaining functions work out contract years,
 * extension dates and deposits, and word the descriptions, questions and statuses shown to the
 * user. Nothing here keeps state between calls, so each result depends on the arguments and on the
 * shared money, date and translation helpers.
 */
#include "core/contract_form_rules.h"

#include "core/translation.h"
#include "database/charges.h"
#include "database/dates.h"
#include "database/money.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// ---- Increase types --------------------------------------------------------

QStringList increase_type_codes() {
    return {INCREASE_NONE, INCREASE_PERCENTAGE, INCREASE_FIXED_AMOUNT, INCREASE_SCHEDULED};
}

// Goes through increase_kind instead of comparing texts, so every spelling that it puts under one
// kind comes out as the same form code. A type without a kind of its own ends as INCREASE_NONE.
QString form_increase_code(const QString& stored_type) {
    switch (increase_kind(stored_type)) {
    case IncreaseKind::Percentage: return INCREASE_PERCENTAGE;
    case IncreaseKind::FixedAmount: return INCREASE_FIXED_AMOUNT;
    case IncreaseKind::Scheduled: return INCREASE_SCHEDULED;
    case IncreaseKind::None: break;
    }
    return INCREASE_NONE;
}

// Matches the form's codes exactly. Any other text is stored as INCREASE_NONE, so a code added to
// increase_type_codes needs its own line here or the choice is lost on saving.
QString stored_increase_type(const QString& form_code) {
    // The form keeps writing the forms its older versions wrote, so that
    // databases shared with them read the same; every reader takes both.
    if (form_code == QLatin1String(INCREASE_FIXED_AMOUNT)) return QStringLiteral("fixed");
    if (form_code == QLatin1String(INCREASE_SCHEDULED)) return QStringLiteral("fixed_schedule");
    if (form_code == QLatin1String(INCREASE_PERCENTAGE)) return INCREASE_PERCENTAGE;
    return INCREASE_NONE;
}

// ---- Reading typed numbers -------------------------------------------------

std::optional<double> read_form_number(const QString& text, const QString& currency_symbol,
                                       std::optional<double> empty_value) {
    QString value = text.trimmed();
    // The caller decides what an empty field means: without an empty_value the field is required,
    // with one the default is used. The test runs before the symbol is removed, so a field holding
    // just "€" does not count as empty and goes on to the reader.
    if (value.isEmpty()) return empty_value;
    // What the form's fields may hold besides the number (the chosen symbol,
    // a percent sign) comes off here; the rest goes to the shared reader, so
    // what it refuses (exponents, "inf") the form refuses too. Its decimal
    // reading, not the amounts' thousands rule: "1,234" is 1.234 here.
    if (!currency_symbol.isEmpty()) value.remove(currency_symbol);
    value.remove(u'%');
    return parse_decimal(value);
}

std::optional<double> read_comma_decimal(const QString& text) {
    // Only a decimal comma, no grouping: "1.234,5" stays unreadable.
    QString value = text.trimmed();
    // "2,5" becomes "2.5" for the shared reader, while "1.234,5" becomes "1.234.5", which is no
    // number.
    value.replace(u',', u'.');
    return parse_decimal(value);
}

std::optional<int> read_whole_number(const QString& text) {
    // An optional sign and then digits to the end, so "12.0", "1e3" and an empty field are all
    // refused. The expression is static so that it is built once.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString value = text.trimmed();
    if (!pattern.match(value).hasMatch()) return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    // The pattern sets no limit on length: "3000000000" matches it but does not fit an int, and
    // only this check turns it away.
    if (!ok) return std::nullopt;
    return number;
}

// ---- Number and money texts ------------------------------------------------

QString stored_number_text(const QVariant& value) {
    // A database NULL shows as an empty field, not as 0.
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A real keeps a decimal part on screen (500.0), so the user sees the
        // value as it is stored.
        const double number = value.toDouble();
        QString text = plain_number_text(number);
        // An infinite value equals its own trunc, so without the isfinite test it would be shown
        // with ".0" behind it.
        if (std::isfinite(number) && number == std::trunc(number)) text += QStringLiteral(".0");
        return text;
    }
    default:
        // Text values go to the screen unchanged, even when they do not read as a number.
        return value.toString();
    }
}

// Infinite and NaN values skip typed_number_text and come out as Qt writes them, "inf" or "nan".
QString plain_number_text(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // Read back as the same value by this form and by the fields that read
    // thousands (three decimals padded to four: "600.1250").
    return typed_number_text(value);
}

// ---- Pre-agreed years ------------------------------------------------------

std::optional<RentPeriodRow> next_contract_year(const QDate& start, const QDate& end, int existing,
                                                double monthly_rent) {
    // `existing` is the number of years already listed. For a contract from 1 January 2024 to 30
    // June 2026 with two years listed, the third runs from 1 January 2026 to 30 June 2026, cut at
    // the contract's end. With three listed, the next would start on 1 January 2027, after the
    // end, so nothing is returned.
    if (!start.isValid() || !end.isValid() || existing < 0) return std::nullopt;
    const int number = existing + 1;
    // Counted from the contract's start and not from the previous row, so that each year begins on
    // an anniversary whatever the rows before it hold.
    const QDate year_start = add_years(start, number - 1);
    if (year_start > end) return std::nullopt;
    const QDate next_anniversary = add_years(start, number);
    const QDate year_end = next_anniversary < end ? next_anniversary.addDays(-1) : end;
    return RentPeriodRow{number, date_text(year_start), date_text(year_end), monthly_rent};
}

void remove_contract_year(QList<RentPeriodRow>& periods, int index) {
    if (index < 0 || index >= periods.size()) return;
    periods.removeAt(index);
    // The numbers run from 1 without gaps again, which next_contract_year relies on when it
    // numbers its row existing + 1.
    for (int i = 0; i < periods.size(); ++i) periods[i].number = i + 1;
}

// ---- Extension -------------------------------------------------------------

ExtensionDates extension_dates(const QDate& old_end) {
    // The new contract starts the day after the old one ends and lasts three years, both ends
    // included: an old end of 31 December 2025 gives 1 January 2026 to 31 December 2028.
    const QDate start = old_end.addDays(1);
    return {start, add_years(start, 3).addDays(-1)};
}

// With a rent of 500, two deposit months and 800 carried over, 1000 is required and 200 is short.
ExtensionDeposit extension_deposit(double old_rent, double deposit_months, double carried) {
    ExtensionDeposit deposit;
    deposit.required = round_money(old_rent * deposit_months);
    deposit.carried = carried;
    // Carrying more than is required gives a shortfall of 0, never a negative one. The difference
    // is rounded again because subtracting doubles can leave a tiny remainder that would show as a
    // missing amount.
    deposit.shortfall = std::max(0.0, round_money(deposit.required - carried));
    return deposit;
}

// ---- Texts -----------------------------------------------------------------

QString deposit_line_text(double required, double paid, double missing, const QString& currency_symbol) {
    QString line = tr_text("Ιστορικό εγγύησης — Απαιτούμενη: ") + ungrouped_money_text(required, currency_symbol) +
                   tr_text("  ·  Καταβεβλημένη: ") + ungrouped_money_text(paid, currency_symbol);
    // `missing` is taken as the caller gives it and not worked out from the other two amounts;
    // zero or less reads as fully covered.
    if (missing > 0)
        line += QStringLiteral("  ·  ") + tr_text("Χρειάζεται συμπλήρωση: ") +
                ungrouped_money_text(missing, currency_symbol);
    else
        line += tr_text("  ·  Πλήρως καλυμμένη");
    return line;
}

QString extension_question_text(const ExtensionDates& dates, const ExtensionDeposit& deposit,
                                const QString& currency_symbol) {
    QStringList lines;
    lines << tr_text("Νέο συμφωνητικό: ") + date_text(dates.start) + QStringLiteral(" — ") + date_text(dates.end);
    // An empty entry becomes a blank line once the list is joined.
    lines << QString();
    lines << tr_text("Απαιτούμενη εγγύηση: ") + ungrouped_money_text(deposit.required, currency_symbol);
    lines << tr_text("Ήδη καταβεβλημένη (μεταφέρεται): ") + ungrouped_money_text(deposit.carried, currency_symbol);
    if (deposit.shortfall > 0)
        lines << tr_text("Χρειάζεται συμπλήρωση: ") + ungrouped_money_text(deposit.shortfall, currency_symbol);
    lines << QString();
    lines << tr_text("Να προχωρήσω στη δημιουργία του νέου συμφωνητικού;");
    return lines.join(u'\n');
}

QString extension_done_text(const QString& save_caption) {
    return tr_text("Η φόρμα συμπληρώθηκε με τα νέα στοιχεία — έλεγξέ τα και πάτησε ") +
           tr_text(u'"' + save_caption + QStringLiteral("\" για να ολοκληρωθεί η επέκταση."));
}

QString increase_description(const QString& stored_type, double value) {
    switch (increase_kind(stored_type)) {
    case IncreaseKind::Percentage:
        // Two decimals with a point, whatever the system's locale: 5 shows as "5.00%".
        return tr_text("Ποσοστό") + u' ' + QString::number(value, 'f', 2) + u'%';
    case IncreaseKind::FixedAmount:
        // The euro sign whatever the chosen currency, as the list always showed it.
        return tr_text("Σταθερό ποσό") + u' ' + ungrouped_money_text(value, QStringLiteral("€"));
    case IncreaseKind::Scheduled:
        // The amounts stand in the yearly rows, so `value` plays no part for this kind.
        return tr_text("Προσυμφωνημένα ποσά");
    case IncreaseKind::None:
        break;
    }
    return tr_text(INCREASE_NONE);
}

QString property_description(qint64 id, const QString& code, const QString& address,
                             const QString& property_type) {
    QStringList parts;
    if (!code.isEmpty()) parts << code;
    if (!address.isEmpty()) parts << address;
    if (!property_type.isEmpty()) parts << tr_text(property_type);
    // The id is used only when code, address and type are all empty, so that the property can
    // still be told apart in a list.
    if (parts.isEmpty()) return tr_text("Ακίνητο #") + QString::number(id);
    return parts.join(QStringLiteral(" - "));
}

QString tenant_description(const QString& full_name, const QString& company_name) {
    if (company_name.trimmed().isEmpty()) return full_name;
    // A company stored without a contact name shows as the company alone,
    // not behind a dangling " - ".
    if (full_name.trimmed().isEmpty()) return company_name;
    return full_name + QStringLiteral(" - ") + company_name;
}

// The id in front keeps two entries with the same description distinct.
QString choice_text(qint64 id, const QString& description) {
    return QString::number(id) + QStringLiteral(" - ") + description;
}

// ---- The list --------------------------------------------------------------

ContractStatus contract_status(const QString& start_date, const QString& end_date, const QDate& today) {
    const QDate start = parse_stored_date(start_date);
    const QDate end = parse_stored_date(end_date);
    // Both limits belong to the contract: on its end date and on its start date it is Current. A
    // date that cannot be read decides nothing, so a contract with two unreadable dates is Current
    // as well.
    if (end.isValid() && end < today) return ContractStatus::Expired;
    if (start.isValid() && start > today) return ContractStatus::Future;
    return ContractStatus::Current;
}

bool contract_matches_search(const QString& search, const QStringList& fields) {
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty()) return true;
    // Joining with spaces lets a search run from the end of one field into the start of the next.
    // The typed words must still stand together and in that order.
    return fields.join(u' ').toLower().contains(needle);
}

// ---- Validation on save ----------------------------------------------------

namespace {

// Fills in the error alone and leaves the record unset, which is how a refused form differs from
// an accepted one.
ContractValidation failure(const char* title, const char* message, ContractField field) {
    ContractValidation result;
    result.error = ContractFormError{QString::fromUtf8(title), QString::fromUtf8(message), field};
    return result;
}

}  // namespace

// Stops at the first problem, so the order of the checks decides which message the user sees:
// choices, dates, unreadable numbers, amounts out of range, then the increase.
ContractValidation validate_contract_form(const ContractFormInput& input, const QString& currency_symbol) {
    // Both ids are dereferenced when the record is filled, so these two checks must stay ahead of
    // that.
    if (!input.property_id) return failure("Ακίνητο", "Επίλεξε ακίνητο.", ContractField::Property);
    if (!input.tenant_id) return failure("Ενοικιαστής", "Επίλεξε ενοικιαστή.", ContractField::Tenant);

    const QString start_text = input.start_date.trimmed();
    const QString end_text = input.end_date.trimmed();
    const QDate start = parse_stored_date(start_text);
    const QDate end = parse_stored_date(end_text);
    // When neither date can be read, the start date is the field reported.
    if (!start.isValid() || !end.isValid())
        return failure("Ημερομηνίες", "Οι ημερομηνίες πρέπει να είναι ΗΗ/ΜΜ/ΕΕΕΕ.",
                       start.isValid() ? ContractField::EndDate : ContractField::StartDate);
    // Equal dates are refused too, so a contract covers at least two calendar days.
    if (end <= start)
        return failure("Ημερομηνίες", "Η ημερομηνία λήξης πρέπει να είναι μετά την έναρξη.",
                       ContractField::EndDate);

    const char* numbers_message =
        "Το ενοίκιο, οι μήνες εγγύησης, η καταβληθείσα εγγύηση και το ποσοστό τέλους πρέπει να είναι αριθμοί.";
    // Money is kept to the cent: the checks below judge what will be stored.
    std::optional<double> rent = read_form_number(input.monthly_rent, currency_symbol);
    // The rent has no default, so an empty field fails here, while an empty deposit field below
    // counts as 0.
    if (!rent) return failure("Ποσά", numbers_message, ContractField::Rent);
    rent = round_money(*rent);
    const auto months = read_form_number(input.deposit_months, currency_symbol, 0.0);
    // Only whole months pass, so 1.5 is refused. The upper limit keeps the later cast to qint64
    // within range, since converting a larger double would be undefined.
    if (!months || *months != std::trunc(*months) || std::abs(*months) > 1e15)
        return failure("Ποσά", numbers_message, ContractField::DepositMonths);
    std::optional<double> paid = read_form_number(input.deposit_paid, currency_symbol, 0.0);
    if (!paid) return failure("Ποσά", numbers_message, ContractField::DepositPaid);
    paid = round_money(*paid);
    // An empty rate means 3.6. The rate is checked even when the duty is switched off, because it
    // is stored either way.
    const auto rate = read_form_number(input.digital_duty_rate, currency_symbol, 3.6);
    if (!rate) return failure("Ποσά", numbers_message, ContractField::DutyRate);

    // Judged after rounding: a typed 0.004 has become 0 by now and is refused. Written as a
    // negated comparison, it would also refuse NaN.
    if (!(*rent > 0)) return failure("Ποσά", "Έλεγξε τα ποσά.", ContractField::Rent);
    if (*months < 0) return failure("Ποσά", "Έλεγξε τα ποσά.", ContractField::DepositMonths);
    if (*paid < 0) return failure("Ποσά", "Έλεγξε τα ποσά.", ContractField::DepositPaid);
    if (*rate < 0) return failure("Ποσά", "Έλεγξε τα ποσά.", ContractField::DutyRate);

    ContractRecord record;
    record.property_id = *input.property_id;
    record.tenant_id = *input.tenant_id;
    // The dates are stored as typed, apart from the outer spaces; the parsed values serve the
    // checks and the default below.
    record.start_date = start_text;
    record.end_date = end_text;
    record.monthly_rent = *rent;
    record.deposit_months = static_cast<qint64>(*months);
    record.deposit_paid = *paid;
    record.deposit_adjusts_with_rent = input.deposit_adjusts_with_rent;
    record.digital_duty_enabled = input.digital_duty_enabled;
    record.digital_duty_rate = *rate;
    record.increase_type = stored_increase_type(input.increase_code);
    record.notes = input.notes.trimmed();

    // Picks the checks that apply. With no increase neither branch runs, and the increase fields
    // of the record keep their initial values.
    const QString code = form_increase_code(input.increase_code);
    if (code == QLatin1String(INCREASE_PERCENTAGE) || code == QLatin1String(INCREASE_FIXED_AMOUNT)) {
        // A fixed increase is money, read and kept to the cent like the rent;
        // a percentage is a plain decimal.
        const bool fixed = code == QLatin1String(INCREASE_FIXED_AMOUNT);
        std::optional<double> value =
            fixed ? read_form_number(input.increase_value, currency_symbol) : read_comma_decimal(input.increase_value);
        if (value && fixed) value = round_money(*value);
        const auto frequency = read_whole_number(input.increase_frequency);
        if (!value)
            return failure("Αύξηση", "Η τιμή αύξησης και η συχνότητα πρέπει να είναι αριθμοί.",
                           ContractField::IncreaseValue);
        if (!frequency)
            return failure("Αύξηση", "Η τιμή αύξησης και η συχνότητα πρέπει να είναι αριθμοί.",
                           ContractField::Frequency);
        if (!(*value > 0))
            return failure("Αύξηση", "Η τιμή αύξησης και η συχνότητα πρέπει να είναι θετικά.",
                           ContractField::IncreaseValue);
        if (*frequency <= 0)
            return failure("Αύξηση", "Η τιμή αύξησης και η συχνότητα πρέπει να είναι θετικά.",
                           ContractField::Frequency);
        QString first = input.first_increase_date.trimmed();
        // Left empty, the first increase falls one year after the start: a contract from 1 March
        // 2025 gets 1 March 2026. The default is then checked like a typed date.
        if (first.isEmpty()) first = date_text(add_years(start, 1));
        if (!parse_stored_date(first).isValid())
            return failure("Αύξηση", "Η πρώτη αύξηση πρέπει να είναι ΗΗ/ΜΜ/ΕΕΕΕ.",
                           ContractField::FirstIncreaseDate);
        record.increase_value = *value;
        record.increase_frequency_months = *frequency;
        record.first_increase_date = first;
    } else if (code == QLatin1String(INCREASE_SCHEDULED)) {
        if (input.periods.isEmpty())
            return failure("Προσυμφωνημένα ποσά", "Πρόσθεσε τουλάχιστον ένα ετήσιο ποσό.", ContractField::Periods);
        // The margin lies just under a cent, so it forgives the inexactness of doubles but not a
        // real difference: 500.00 against 500.01 is refused.
        if (std::abs(input.periods.front().monthly_rent - *rent) > 0.009)
            return failure("Πρώτο έτος", "Το ποσό του 1ου έτους πρέπει να είναι ίδιο με το αρχικό ενοίκιο.",
                           ContractField::Periods);
    }

    ContractValidation result;
    result.record = record;
    return result;
}

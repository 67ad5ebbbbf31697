#pragma once
// The rules of the contract form that need no widgets and no database: how
// typed amounts are read, which pre-agreed years a contract takes, the dates
// and deposit figures of an extension, the order of the checks on save, and
// the texts the form and the list show. The contracts page applies them to
// its widgets; keeping them here lets them be checked case by case.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// ---- Increase types --------------------------------------------------------

// Codes of the form's drop-down, in its order (the canonical codes, which
// show as the display names of the current language).
inline constexpr const char* INCREASE_NONE = "none";
inline constexpr const char* INCREASE_PERCENTAGE = "percentage";
inline constexpr const char* INCREASE_FIXED_AMOUNT = "fixed_amount";
inline constexpr const char* INCREASE_SCHEDULED = "scheduled";
QStringList increase_type_codes();

// The drop-down code of a stored type: "fixed" and "fixed_amount" are the
// fixed amount, "fixed_schedule" and "scheduled" the pre-agreed amounts,
// "percentage" itself, anything else none.
QString form_increase_code(const QString& stored_type);
// What the form writes for a drop-down code: "fixed" and "fixed_schedule"
// for the two types that have two stored forms, the code itself otherwise.
QString stored_increase_type(const QString& form_code);

// ---- Reading typed numbers -------------------------------------------------

// A number as the user types it into the form: the chosen currency symbol
// and "%" are taken off, and the rest is read by `parse_decimal`
// (database/money.h), the shared reader without the thousands rule of the
// other money fields. When both "," and "." appear the later one separates
// the decimals ("1.234,50" and "1,234.50" read 1234.5); a lone separator
// always does ("1,5" reads 1.5, "1,234" reads 1.234, "1.200" reads 1.2);
// exponents are refused. Every field of the form reads so: the money fields
// (rent, deposit paid, a fixed increase, a year's rent), which the callers
// keep to the cent, as well as deposit months and the duty rate. This is the
// form's long-standing reading of amounts ("1,234" is a rent of 1.234, an
// initial rent of 600.005 matches a first year of 600), kept on purpose; the
// preview beside each money field shows the reading before anything is saved.
// Empty text gives `empty_value` (nothing when the field has no default).
// Nothing for text that is not a number.
std::optional<double> read_form_number(const QString& text, const QString& currency_symbol,
                                       std::optional<double> empty_value = std::nullopt);
// The stricter reading of a percentage increase: every comma taken as the
// decimal point (so no grouping), then read as a plain decimal.
std::optional<double> read_comma_decimal(const QString& text);
// A whole number written as digits (with an optional sign), e.g. the
// frequency in months.
std::optional<int> read_whole_number(const QString& text);

// ---- Number and money texts ------------------------------------------------

// A stored value as the form shows it when a contract is loaded: whole
// numbers stored as integers without decimals, reals always with a decimal
// part ("500.0", "3.6"), text as stored, nothing as an empty field.
QString stored_number_text(const QVariant& value);
// Plain decimal notation without trailing zeros: 500, 1, 3.6, 1234.56; a
// value of exactly three decimals gets a fourth (600.1250), the text every
// field is given back (typed_number_text), which reads as the same value
// here and in the fields that read thousands, should it be copied there.
QString plain_number_text(double value);

// ---- Pre-agreed years ------------------------------------------------------

struct RentPeriodRow {
    int number = 0;
    QString start_date;  // DD/MM/YYYY
    QString end_date;
    double monthly_rent = 0.0;
    bool operator==(const RentPeriodRow&) const = default;
};

// The year that follows `existing` years of a contract running from `start`
// to `end`: it starts on the contract's (existing)th anniversary and ends on
// the day before the next one, or on the contract's end when that comes
// first. Nothing when the year would start after the contract's end.
std::optional<RentPeriodRow> next_contract_year(const QDate& start, const QDate& end, int existing,
                                                double monthly_rent);
// Takes the period at `index` out and numbers the rest 1, 2, ... in order;
// their dates stay. An index out of range changes nothing.
void remove_contract_year(QList<RentPeriodRow>& periods, int index);

// ---- Extension -------------------------------------------------------------

struct ExtensionDates {
    QDate start;
    QDate end;
};
// The day after the old end, to three years on less a day.
ExtensionDates extension_dates(const QDate& old_end);

struct ExtensionDeposit {
    double required = 0.0;   // old initial rent x deposit months, to the cent
    double carried = 0.0;    // deposit already paid along the chain
    double shortfall = 0.0;  // what is missing, never below 0
};
ExtensionDeposit extension_deposit(double old_rent, double deposit_months, double carried);

// ---- Texts (translated into the current language) --------------------------

// "Deposit history — Required: ... · Paid: ..." with the top-up or "fully covered".
QString deposit_line_text(double required, double paid, double missing, const QString& currency_symbol);
// The yes/no question of an extension.
QString extension_question_text(const ExtensionDates& dates, const ExtensionDeposit& deposit,
                                const QString& currency_symbol);
// The information after the form was filled; `save_caption` is the Greek
// caption of the save button.
QString extension_done_text(const QString& save_caption);

// The list's "Adjustment" column.
QString increase_description(const QString& stored_type, double value);

// Choice texts of the property and tenant drop-downs.
QString property_description(qint64 id, const QString& code, const QString& address,
                             const QString& property_type);
// The one text of a tenant wherever one is named (the contracts page, the
// payments page and its history, receipts, reports, reminders): the name,
// "{name} - {company}" when there is a company, and the company alone when
// no name was stored, never behind a dangling " - ".
QString tenant_description(const QString& full_name, const QString& company_name);
QString choice_text(qint64 id, const QString& description);

// ---- The list --------------------------------------------------------------

enum class ContractStatus { Current, Future, Expired };
// Expired when the end lies before today, future when the start lies after
// it, current otherwise; unreadable dates count as absent.
ContractStatus contract_status(const QString& start_date, const QString& end_date, const QDate& today);
// Whether a contract shows for a search text: the trimmed, lower-cased text
// occurs in the lower-cased fields joined by blanks. An empty text shows all.
bool contract_matches_search(const QString& search, const QStringList& fields);

// ---- Validation on save ----------------------------------------------------

enum class ContractField {
    Property,
    Tenant,
    StartDate,
    EndDate,
    Rent,
    DepositMonths,
    DepositPaid,
    DutyRate,
    IncreaseValue,
    Frequency,
    FirstIncreaseDate,
    Periods,
};

// The form's contents as typed.
struct ContractFormInput {
    std::optional<qint64> property_id;  // nothing when no choice is made
    std::optional<qint64> tenant_id;
    QString start_date;
    QString end_date;
    QString monthly_rent;
    QString deposit_months;
    QString deposit_paid;
    bool deposit_adjusts_with_rent = false;
    bool digital_duty_enabled = false;
    QString digital_duty_rate;
    QString increase_code = INCREASE_NONE;  // a drop-down code
    QString increase_value;
    QString increase_frequency;
    QString first_increase_date;
    QList<RentPeriodRow> periods;
    QString notes;
};

// What a save writes to the contract's row.
struct ContractRecord {
    qint64 property_id = 0;
    qint64 tenant_id = 0;
    QString start_date;
    QString end_date;
    double monthly_rent = 0.0;
    qint64 deposit_months = 0;
    double deposit_paid = 0.0;
    bool deposit_adjusts_with_rent = false;
    bool digital_duty_enabled = false;
    double digital_duty_rate = 3.6;
    QString increase_type = INCREASE_NONE;  // as stored: "fixed", "fixed_schedule", ...
    double increase_value = 0.0;
    qint64 increase_frequency_months = 12;
    QString first_increase_date;
    QString notes;
};

// A failed check: Greek title and message (shown through the translation
// layer) and the field that gets the focus.
struct ContractFormError {
    QString title;
    QString message;
    ContractField field = ContractField::Property;
};

struct ContractValidation {
    std::optional<ContractRecord> record;
    std::optional<ContractFormError> error;
    bool ok() const { return record.has_value(); }
};

// Runs the checks in their order; the first failure is the answer.
ContractValidation validate_contract_form(const ContractFormInput& input, const QString& currency_symbol);

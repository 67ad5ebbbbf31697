#include "core/report_rows.h"

#include "core/contract_form_rules.h"
#include "core/owed_months.h"
#include "database/contract_months.h"

#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/queries.h"
#include "database/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QHash>
#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace {

// Titles shared by several definitions. The money titles among them are written out again in
// is_money_column, so a changed wording must be changed there too, or its amounts would be shown
// as plain numbers.
const QString MONTH = QStringLiteral("Μήνας");
const QString PROPERTY = QStringLiteral("Ακίνητο");
const QString TENANT = QStringLiteral("Ενοικιαστής");
const QString EXPECTED = QStringLiteral("Αναμενόμενα");
const QString RECEIVED = QStringLiteral("Εισπράξεις");
const QString BALANCE = QStringLiteral("Υπόλοιπο");
const QString DUTY = QStringLiteral("Ψηφιακό τέλος");

const QString STATUS_ACTIVE = QStringLiteral("Ενεργό");
const QString STATUS_FUTURE = QStringLiteral("Μελλοντικό");
const QString STATUS_EXPIRED = QStringLiteral("Ληγμένο");
const QString YES = QStringLiteral("Ναι");
const QString NO = QStringLiteral("Όχι");
const QString PERCENTAGE = QStringLiteral("Ποσοστό");
const QString AMOUNT = QStringLiteral("Ποσό");

// A contract of the report's set, prepared once per computation.
struct SetContract {
    const ContractTerms* terms;
    const ContractLabels* labels;
    ChargeSchedule schedule;
    QDate start;  // parse_date: absent when empty or unreadable
    QDate end;
    ContractMonths months;  // its monthly periods

    // A contract covers the months it owes: from its start's month to the
    // month in which its last period begins (a lease from 15/03 to 14/03
    // three years on covers 36 months, not 37). An absent end sets no limit;
    // without a readable start there are no periods to count, and only the
    // end's month limits.
    bool covers(const QDate& month) const {
        if (months.valid()) return months.contains(month);
        return !end.isValid() || month <= QDate(end.year(), end.month(), 1);
    }
};

std::vector<SetContract> contract_set(const ReportData& data, const ReportFilter& filter) {
    std::vector<SetContract> set;
    set.reserve(data.portfolio.contracts.size());
    for (std::size_t i = 0; i < data.portfolio.contracts.size(); ++i) {
        const ContractTerms& terms = data.portfolio.contracts[i];
        if (filter.property_id && terms.property_id != *filter.property_id) continue;
        if (filter.tenant_id && terms.tenant_id != *filter.tenant_id) continue;
        const QDate start = parse_date(terms.start_date);
        const QDate end = parse_date(terms.end_date);
        set.push_back({&terms, &data.labels[i], ChargeSchedule(terms, data.portfolio.periods_of(terms.id)), start,
                       end, contract_months(start, end)});
    }
    return set;
}

// Money sums are added as doubles and rounded once, so the figures match the
// cents a person would add up.
struct Sums {
    // The outstanding and deposits builders reuse the first two fields for charged and paid, or
    // required and held, and leave duty at 0.
    double expected = 0.0;
    double received = 0.0;
    double duty = 0.0;
};

// The report's months as month numbers (month_index) and MM/YYYY texts,
// made once per report rather than for every contract.
struct ReportMonths {
    std::vector<int> indexes;
    QStringList texts;
    explicit ReportMonths(const std::vector<QDate>& months) {
        indexes.reserve(months.size());
        texts.reserve(static_cast<qsizetype>(months.size()));
        for (const QDate& month : months) {
            indexes.push_back(::month_index(month.year(), month.month()));
            texts.append(month_text(month));
        }
    }
};

// The paid sum of a contract's month: every payment whose stored month
// names it (PaymentTotals::total, found by the month's number).
double paid_in(const PaymentTotals& payments, qint64 contract_id, int index) {
    const PaymentTotals::Months* months = payments.months_of(contract_id);
    const PaymentTotals::Month* month = months ? months->find(index) : nullptr;
    return month ? month->total : 0.0;
}

// Income rows: balance per row is never below 0; the summary balance is the
// total expected less the total received, so an overpaid month lowers it.
void add_income_row(ReportResult& result, Sums& totals, const QString& label, const Sums& sums) {
    const double expected = round_money(sums.expected);
    const double received = round_money(sums.received);
    const double duty = round_money(sums.duty);
    result.rows.append(
        QVariantList{label, expected, received, std::max(0.0, round_money(expected - received)), duty});
    // The totals take the rounded figures, not the raw sums, so the summary equals what the
    // visible rows add up to.
    totals.expected += expected;
    totals.received += received;
    totals.duty += duty;
}

// Works from the totals that add_income_row has gathered, so it must run after the last row.
void finish_income_summary(ReportResult& result, const Sums& totals) {
    result.summary.expected = round_money(totals.expected);
    result.summary.received = round_money(totals.received);
    result.summary.digital_duty = round_money(totals.duty);
    // Not the sum of the row balances: rows of 500 expected with 600 received and 500 expected
    // with 300 received show balances of 0 and 200, while the summary gives 1000 - 900 = 100.
    result.summary.balance = std::max(0.0, round_money(result.summary.expected - result.summary.received));
}

void income_by_month(ReportResult& result, const std::vector<SetContract>& set, const ReportData& data,
                     const std::vector<QDate>& months) {
    const ReportMonths numbered(months);
    // Each contract's charges month after month, worked out once per rent.
    std::vector<ChargeWalk> charges;
    charges.reserve(set.size());
    for (const SetContract& c : set) charges.emplace_back(c.schedule);
    Sums totals;
    for (std::size_t m = 0; m < months.size(); ++m) {
        Sums sums;
        for (std::size_t i = 0; i < set.size(); ++i) {
            const SetContract& c = set[i];
            if (!c.covers(months[m])) continue;
            const Charge& charge = charges[i].charge(numbered.indexes[m]);
            sums.expected += charge.total;
            sums.duty += charge.digital_duty;
            sums.received += paid_in(data.payments, c.terms->id, numbered.indexes[m]);
        }
        add_income_row(result, totals, numbered.texts[static_cast<qsizetype>(m)], sums);
    }
    finish_income_summary(result, totals);
}

void income_by_property(ReportResult& result, const std::vector<SetContract>& set, const ReportData& data,
                        const std::vector<QDate>& months) {
    // One row per property of the set, keyed by its id (property codes are
    // unique, so this is also one row per property text), in text order.
    struct PropertyRow {
        qint64 property_id;
        QString text;
        Sums sums;
    };
    std::vector<PropertyRow> properties;
    QHash<qint64, std::size_t> index;
    const ReportMonths numbered(months);
    for (const SetContract& c : set) {
        auto it = index.constFind(c.terms->property_id);
        if (it == index.constEnd()) {
            it = index.insert(c.terms->property_id, properties.size());
            properties.push_back({c.terms->property_id, c.labels->property_text, {}});
        }
        Sums& sums = properties[*it].sums;
        ChargeWalk charges(c.schedule);
        for (std::size_t m = 0; m < months.size(); ++m) {
            if (!c.covers(months[m])) continue;
            const Charge& charge = charges.charge(numbered.indexes[m]);
            sums.expected += charge.total;
            sums.duty += charge.digital_duty;
            sums.received += paid_in(data.payments, c.terms->id, numbered.indexes[m]);
        }
    }
    std::stable_sort(properties.begin(), properties.end(), [](const PropertyRow& a, const PropertyRow& b) {
        const int order = QString::compare(a.text, b.text);
        return order != 0 ? order < 0 : a.property_id < b.property_id;
    });
    Sums totals;
    for (const PropertyRow& p : properties) add_income_row(result, totals, p.text, p.sums);
    finish_income_summary(result, totals);
}

void outstanding(ReportResult& result, const std::vector<SetContract>& set, const ReportData& data,
                 const std::vector<QDate>& months, const QDate& today) {
    const QDate current_month(today.year(), today.month(), 1);
    Sums totals;
    double balance_total = 0.0;
    const ReportMonths numbered(months);
    for (const SetContract& c : set) {
        ChargeWalk charges(c.schedule);
        for (std::size_t m = 0; m < months.size(); ++m) {
            const QDate& month = months[m];
            if (month > current_month) break;  // months still to come owe nothing yet
            if (!c.covers(month)) continue;
            const double expected = charges.charge(numbered.indexes[m]).total;
            const double paid = paid_in(data.payments, c.terms->id, numbered.indexes[m]);
            const double balance = owed_balance(expected, paid);
            if (balance <= 0.0) continue;
            result.rows.append(QVariantList{numbered.texts[static_cast<qsizetype>(m)], c.labels->property_text,
                                            c.labels->tenant_text, expected, paid, balance});
            totals.expected += expected;
            totals.received += paid;
            balance_total += balance;
        }
    }
    result.summary.expected = round_money(totals.expected);
    result.summary.received = round_money(totals.received);
    result.summary.balance = round_money(balance_total);
}

// Lists the contracts that overlap the period by at least one day, both ends included. An absent
// start or end sets no limit on its side. The summary stays at zero.
void contracts(ReportResult& result, const std::vector<SetContract>& set, const QDate& from, const QDate& to,
               const QDate& today) {
    for (const SetContract& c : set) {
        if (c.end.isValid() && c.end < from) continue;
        if (c.start.isValid() && c.start > to) continue;
        // The status is measured against today, not against the report's period. A contract that
        // starts or ends today is still active, and one with neither date is always active.
        QString status = STATUS_ACTIVE;
        if (c.start.isValid() && c.start > today)
            status = STATUS_FUTURE;
        else if (c.end.isValid() && c.end < today)
            status = STATUS_EXPIRED;
        result.rows.append(QVariantList{c.terms->id, c.labels->property_text, c.labels->tenant_text,
                                        c.terms->start_date, c.terms->end_date, c.terms->monthly_rent, status});
    }
}

// The contract that stands for its tenancy in the deposits report: the
// contracts of one property and tenant are renewals of one tenancy holding
// one deposit, so only one of them is listed. The latest that has started by
// `to` (ties: the newer record); when none has, the one that starts first.
bool stands_before(const SetContract& a, const SetContract& b, const QDate& to) {
    const bool a_started = a.start.isValid() && a.start <= to;
    const bool b_started = b.start.isValid() && b.start <= to;
    if (a_started != b_started) return a_started;
    if (a_started) return a.start != b.start ? a.start > b.start : a.terms->id > b.terms->id;
    if (a.start.isValid() != b.start.isValid()) return a.start.isValid();
    if (a.start != b.start) return a.start < b.start;
    return a.terms->id > b.terms->id;
}

void deposits(ReportResult& result, const std::vector<SetContract>& set, const ReportData& data, const QDate& to) {
    // One row per tenancy (property and tenant), whatever its dates, as it
    // stands in the month of the to-date (an expired contract still shows
    // what it held). The paid amount is the chain's, so listing every renewal
    // would count one deposit once per contract.
    std::map<std::pair<qint64, qint64>, std::size_t> chosen;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const auto key = std::make_pair(set[i].terms->property_id, set[i].terms->tenant_id);
        const auto [it, inserted] = chosen.emplace(key, i);
        if (!inserted && stands_before(set[i], set[it->second], to)) it->second = i;
    }
    std::vector<std::size_t> rows;
    rows.reserve(chosen.size());
    for (const auto& entry : chosen) rows.push_back(entry.second);
    std::sort(rows.begin(), rows.end());  // in the order of the contracts

    // The chain's paid deposit summed once per tenancy, in the contracts'
    // order as Portfolio::deposit_paid_across_chain adds it.
    std::map<std::pair<qint64, qint64>, double> paid_by_chain;
    for (const ContractTerms& terms : data.portfolio.contracts)
        if (const auto it = chosen.find({terms.property_id, terms.tenant_id}); it != chosen.end())
            paid_by_chain[it->first] += terms.deposit_paid;

    const QDate month(to.year(), to.month(), 1);
    Sums totals;
    double difference_total = 0.0;
    for (const std::size_t i : rows) {
        const SetContract& c = set[i];
        const DepositStatus s = compute_deposit_status(*c.terms, data.portfolio.periods_of(c.terms->id), month,
                                                       paid_by_chain[{c.terms->property_id, c.terms->tenant_id}]);
        result.rows.append(QVariantList{c.labels->property_text, c.labels->tenant_text, s.required, s.paid,
                                        s.difference, s.adjusts ? YES : NO});
        totals.expected += s.required;
        totals.received += s.paid;
        difference_total += s.difference;
    }
    result.summary.expected = round_money(totals.expected);
    result.summary.received = round_money(totals.received);
    result.summary.balance = round_money(difference_total);
}

void digital_duty(ReportResult& result, const std::vector<SetContract>& set, const std::vector<QDate>& months) {
    double duty_total = 0.0;
    const ReportMonths numbered(months);
    for (const SetContract& c : set) {
        ChargeWalk charges(c.schedule);
        for (std::size_t m = 0; m < months.size(); ++m) {
            if (!c.covers(months[m])) continue;
            const Charge& charge = charges.charge(numbered.indexes[m]);
            if (charge.digital_duty <= 0.0) continue;
            // The rate is worked back from the amounts, so a rounded duty may
            // show a rate slightly off the contract's own.
            const double rate = charge.rent == 0.0 ? 0.0 : charge.digital_duty / charge.rent * 100.0;
            result.rows.append(QVariantList{numbered.texts[static_cast<qsizetype>(m)], c.labels->property_text,
                                            c.labels->tenant_text, charge.rent, rate, charge.digital_duty});
            duty_total += charge.digital_duty;
        }
    }
    result.summary.digital_duty = round_money(duty_total);
}

// Gives at most one row per contract: its first increase on or after the from-date, provided it
// falls within the period. Further increases inside a long period are not listed.
void upcoming_increases(ReportResult& result, const std::vector<SetContract>& set, const QDate& from,
                        const QDate& to, const QString& currency_symbol) {
    for (const SetContract& c : set) {
        const IncreaseKind kind = increase_kind(c.terms->increase_type);
        if (kind != IncreaseKind::Percentage && kind != IncreaseKind::FixedAmount) continue;
        QDate date = parse_date(c.terms->first_increase_date);
        // Without a readable first date the increase is taken to fall one year after the start;
        // with neither date there is nothing to count from and the contract is left out.
        if (!date.isValid() && c.start.isValid()) date = add_years(c.start, 1);
        if (!date.isValid()) continue;
        // The same frequency rule as the charge itself (a stored 0 or an
        // empty value means yearly), so the date listed here is the month in
        // which the charge really rises.
        const int frequency = effective_increase_frequency(c.terms->increase_frequency_months);
        // Each later increase falls on the first of its month, as the charge
        // applies it to the whole month.
        while (date < from) date = add_months(date, frequency);
        if (date > to) continue;
        // An increase after the contract's end never takes effect.
        if (c.end.isValid() && date > c.end) continue;
        const bool percentage = kind == IncreaseKind::Percentage;
        // The value is stored as finished text, because one column holds both percentages and
        // amounts: 3.5 becomes "3.50%". Showing it later leaves it unchanged.
        const QString value = percentage ? QString::number(c.terms->increase_value, 'f', 2) + "%"
                                         : format_money(c.terms->increase_value, currency_symbol);
        result.rows.append(QVariantList{c.labels->property_text, c.labels->tenant_text, date_text(date),
                                        percentage ? PERCENTAGE : AMOUNT, value,
                                        QStringLiteral("%1 μήνες").arg(frequency)});
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so the references and pointers the
// lookups return stay valid. The columns must match, in number and order, the values the builder
// of that kind appends.
const std::vector<ReportDefinition>& report_definitions() {
    static const std::vector<ReportDefinition> definitions = {
        {ReportKind::IncomeByMonth, "income_by_month", "Έσοδα ανά μήνα", {MONTH, EXPECTED, RECEIVED, BALANCE, DUTY}},
        {ReportKind::IncomeByProperty, "income_by_property", "Έσοδα ανά ακίνητο",
         {PROPERTY, EXPECTED, RECEIVED, BALANCE, DUTY}},
        {ReportKind::Outstanding, "outstanding", "Οφειλές",
         {MONTH, PROPERTY, TENANT, "Χρέωση", "Πληρωμένο", BALANCE}},
        {ReportKind::Contracts, "contracts", "Συμφωνητικά",
         {"ID", PROPERTY, TENANT, "Έναρξη", "Λήξη", "Βασικό μίσθωμα", "Κατάσταση"}},
        {ReportKind::Deposits, "deposits", "Εγγυήσεις",
         {PROPERTY, TENANT, "Απαιτούμενη", "Καταβληθείσα", "Διαφορά", "Αναπροσαρμόζεται"}},
        {ReportKind::DigitalDuty, "digital_duty", "Ψηφιακό τέλος",
         {MONTH, PROPERTY, TENANT, "Μίσθωμα", RATE_COLUMN, DUTY}},
        {ReportKind::UpcomingIncreases, "upcoming_increases", "Επερχόμενες αυξήσεις",
         {PROPERTY, TENANT, "Ημερομηνία", "Τύπος", "Τιμή", "Συχνότητα"}},
    };
    return definitions;
}

const ReportDefinition& report_definition(ReportKind kind) {
    for (const ReportDefinition& d : report_definitions())
        if (d.kind == kind) return d;
    // A kind absent from the list falls back to the first report, so the caller still gets a valid
    // reference.
    return report_definitions().front();
}

// The comparison is exact, letter case included.
const ReportDefinition* report_by_key(const QString& key) {
    for (const ReportDefinition& d : report_definitions())
        if (d.key == key) return &d;
    return nullptr;
}

const ReportDefinition* report_by_title(const QString& title) {
    for (const ReportDefinition& d : report_definitions())
        if (d.title == title) return &d;
    return nullptr;
}

QString report_property_text(const QString& code, const QString& address) {
    return code + " - " + address;
}

QString report_tenant_text(const QString& full_name, const QString& company_name) {
    return tenant_description(full_name, company_name);
}

// A further report that uses data.payments must be named here, or load_report_data would leave its
// payment totals unloaded.
bool report_reads_payments(ReportKind kind) {
    return kind == ReportKind::IncomeByMonth || kind == ReportKind::IncomeByProperty ||
           kind == ReportKind::Outstanding;
}

ReportData load_report_data(SQLite::Database& db) {
    return load_report_data(db, ReportKind::IncomeByMonth);  // a report that reads everything
}

ReportData load_report_data(SQLite::Database& db, ReportKind kind) {
    ReportData data;
    data.portfolio = load_portfolio(db);

    // Contracts whose property or tenant is missing still appear, with
    // empty texts, rather than vanishing from the accounts.
    const QString company = tenant_company_expression(db, "t");
    SQLite::Statement q(db, ("SELECT c.id, p.code, p.address, t.full_name, " + company +
                             " FROM contracts c"
                             " LEFT JOIN properties p ON p.id = c.property_id"
                             " LEFT JOIN tenants t ON t.id = c.tenant_id")
                                .toStdString());
    // The query sets no order, so its rows are gathered by id first and then laid out in the order
    // of the portfolio.
    QHash<qint64, ContractLabels> by_id;
    while (q.executeStep()) {
        const qint64 id = q.getColumn(0).getInt64();
        by_id.insert(id, {id, report_property_text(column_text(q.getColumn(1)), column_text(q.getColumn(2))),
                          report_tenant_text(column_text(q.getColumn(3)), column_text(q.getColumn(4)))});
    }
    data.labels.reserve(data.portfolio.contracts.size());
    for (const ContractTerms& terms : data.portfolio.contracts) {
        // An id the query did not return gives empty labels rather than a skipped entry, which
        // would shift all later labels onto the wrong contracts.
        ContractLabels labels = by_id.value(terms.id);
        labels.contract_id = terms.id;
        data.labels.push_back(labels);
    }
    if (report_reads_payments(kind)) data.payments = load_payment_totals(db);
    data.currency_symbol = get_currency_symbol();
    return data;
}

ReportDates read_report_dates(const QString& from_text, const QString& to_text) {
    // The dates are returned even when refused, so callers must check ok() before using them.
    // Equal dates pass and make a period of one day.
    ReportDates dates{parse_stored_date(from_text), parse_stored_date(to_text), {}};
    if (!dates.from.isValid() || !dates.to.isValid())
        dates.error = REPORT_DATE_FORMAT_ERROR;
    else if (dates.from > dates.to)
        dates.error = REPORT_DATE_ORDER_ERROR;
    return dates;
}

std::vector<QDate> report_months(const QDate& from, const QDate& to) {
    std::vector<QDate> months;
    if (!from.isValid() || !to.isValid()) return months;
    // Both ends are brought to the first of their month, so 20/01/2024 to 03/03/2024 gives
    // January, February and March. A from-month later than the to-month gives an empty list.
    const QDate last(to.year(), to.month(), 1);
    for (QDate month(from.year(), from.month(), 1); month <= last; month = add_months(month, 1))
        months.push_back(month);
    return months;
}

ReportResult compute_report(ReportKind kind, const ReportData& data, const ReportFilter& filter,
                            const QDate& from, const QDate& to, const QDate& today) {
    const ReportDefinition& definition = report_definition(kind);
    ReportResult result;
    result.title = definition.title;
    result.columns = definition.columns;
    result.currency_symbol = data.currency_symbol;
    const std::vector<SetContract> set = contract_set(data, filter);
    // The monthly reports count whole months: a from-date of 20/01 still brings in all of
    // January's charge and payments.
    const std::vector<QDate> months = report_months(from, to);
    // A new kind needs its own case here; without one the result would carry a title and columns
    // but no rows.
    switch (kind) {
    case ReportKind::IncomeByMonth: income_by_month(result, set, data, months); break;
    case ReportKind::IncomeByProperty: income_by_property(result, set, data, months); break;
    case ReportKind::Outstanding: outstanding(result, set, data, months, today); break;
    case ReportKind::Contracts: contracts(result, set, from, to, today); break;
    case ReportKind::Deposits: deposits(result, set, data, to); break;
    case ReportKind::DigitalDuty: digital_duty(result, set, months); break;
    case ReportKind::UpcomingIncreases: upcoming_increases(result, set, from, to, data.currency_symbol); break;
    }
    return result;
}

// Matches the Greek source title exactly, so it must be asked before a title is translated.
bool is_money_column(const QString& column) {
    static const QStringList money = {"Χρέωση",       "Διαφορά",      "Μίσθωμα",       "Υπόλοιπο",
                                      "Πληρωμένο",    "Εισπράξεις",   "Αναμενόμενα",   "Απαιτούμενη",
                                      "Καταβληθείσα", "Ψηφιακό τέλος", "Βασικό μίσθωμα"};
    return money.contains(column);
}

namespace {
bool is_number_cell(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}
}  // namespace

QString report_cell_text(const QString& column, const QVariant& value, const QString& currency_symbol) {
    if (is_number_cell(value)) {
        if (is_money_column(column)) return format_money(value.toDouble(), currency_symbol);
        if (column == RATE_COLUMN) return QString::number(value.toDouble(), 'f', 2) + "%";
    }
    return report_plain_text(value);
}

QString report_plain_text(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        char buffer[64];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double, for which 64 characters are ample. It adds no terminating zero, so the length is
        // passed on explicitly.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble()).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    return value.toString();
}

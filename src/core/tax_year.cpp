/*
 * Builds the yearly figures of each property from one snapshot of the database and words the
 * notices about data that could not be used. load_tax_year_data() does the reading;
 * compute_tax_year() then works on that data alone, so it can be run for several years on one
 * load. It adds up unrounded sums per property in three passes (contract months, payments,
 * expenses), rounds them per property, and derives the totals from the rounded rows. Records that
 * cannot be placed or lack a number become attention items, which the text functions at the end
 * turn into Greek sentences.
 */
#include "core/tax_year.h"

#include "core/expense_records.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/queries.h"
#include "database/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <bitset>
#include <unordered_map>

// ---- Reading ---------------------------------------------------------------

namespace {

std::vector<TaxYearPropertyRecord> load_properties(SQLite::Database& db) {
    SQLite::Statement q(db,
        "SELECT id, code, address, property_type, atak_code, kaek_code, square_meters FROM properties ORDER BY id");
    std::vector<TaxYearPropertyRecord> rows;
    while (q.executeStep()) {
        TaxYearPropertyRecord p;
        p.id = q.getColumn(0).getInt64();
        p.code = column_text(q.getColumn(1));
        p.address = column_text(q.getColumn(2));
        p.property_type = column_text(q.getColumn(3));
        p.atak_code = column_text(q.getColumn(4));
        p.kaek_code = column_text(q.getColumn(5));
        p.square_meters = column_number(q.getColumn(6));
        rows.push_back(std::move(p));
    }
    return rows;
}

std::vector<TaxYearTenantRecord> load_tenants(SQLite::Database& db) {
    // The company column comes from an expression built for this database, so the SQL is assembled
    // at run time; the expression refers to the table by the alias "t" and must keep matching it.
    SQLite::Statement q(db, QStringLiteral("SELECT t.id, t.full_name, %1, t.tax_number FROM tenants t ORDER BY t.id")
                                .arg(tenant_company_expression(db, "t"))
                                .toStdString());
    std::vector<TaxYearTenantRecord> rows;
    while (q.executeStep())
        rows.push_back({q.getColumn(0).getInt64(), column_text(q.getColumn(1)), column_text(q.getColumn(2)),
                        column_text(q.getColumn(3))});
    return rows;
}

std::vector<TaxYearPayment> load_payments(SQLite::Database& db) {
    // Payments without a contract are dropped here because a payment reaches its property only
    // through its contract. The id order carries through to the order of the attention items.
    SQLite::Statement q(db,
        "SELECT id, contract_id, payment_date, payment_month, amount FROM payments "
        "WHERE contract_id IS NOT NULL ORDER BY id");
    std::vector<TaxYearPayment> rows;
    while (q.executeStep())
        rows.push_back({q.getColumn(0).getInt64(), q.getColumn(1).getInt64(), column_text(q.getColumn(2)),
                        column_text(q.getColumn(3)), column_double(q.getColumn(4))});
    return rows;
}

std::vector<TaxYearExpense> load_expense_rows(SQLite::Database& db) {
    SQLite::Statement q(db, "SELECT id, property_id, expense_date, category, amount FROM expenses ORDER BY id");
    std::vector<TaxYearExpense> rows;
    while (q.executeStep())
        rows.push_back({q.getColumn(0).getInt64(), q.getColumn(1).getInt64(), column_text(q.getColumn(2)),
                        column_text(q.getColumn(3)), column_double(q.getColumn(4))});
    return rows;
}

bool greek_fields_setting(SQLite::Database& db) {
    SQLite::Statement q(db, "SELECT setting_value FROM app_settings WHERE setting_key = 'greek_fields_enabled'");
    // The properties page shows the fields unless the setting is "0"-like:
    // anything but "1" hides them, an absent key shows them.
    return !q.executeStep() || column_text(q.getColumn(0)) == QLatin1String("1");
}

}  // namespace

TaxYearData load_tax_year_data(SQLite::Database& db) {
    // One read transaction: every figure comes from one state of the file.
    SQLite::Transaction read(db, SQLite::TransactionBehavior::DEFERRED);
    TaxYearData data;
    data.portfolio = load_portfolio(db);
    data.payments = load_payments(db);
    data.expenses = load_expense_rows(db);
    data.properties = load_properties(db);
    data.tenants = load_tenants(db);
    data.greek_fields = greek_fields_setting(db);
    read.commit();
    // Takes no connection and is not part of the snapshot, so it can wait until the read
    // transaction has ended.
    data.currency_symbol = get_currency_symbol();
    return data;
}

// ---- Computing -------------------------------------------------------------

int default_tax_year(const QDate& today) {
    // The year before today's, held within the supported range; an invalid date gives
    // TAX_YEAR_FIRST. A day in 2025 gives 2024 as long as the range includes it.
    return std::clamp(today.isValid() ? today.year() - 1 : TAX_YEAR_FIRST, TAX_YEAR_FIRST, TAX_YEAR_LAST);
}

namespace {

// A property's figures while they are added up: unrounded sums and the
// months of the year let under any of its contracts.
struct PropertySums {
    // One bit per calendar month, so overlapping contracts do not count a month twice: January to
    // June under one contract and June to December under another give 12, not 13. The money of
    // both contracts is still added for June.
    std::bitset<12> months;
    double rent = 0.0;
    double duty = 0.0;
    double total = 0.0;
    double received_in = 0.0;
    double received_for = 0.0;
    std::array<double, TAX_YEAR_CATEGORY_COUNT> expenses{};
    bool listed = false;  // something of the year happened on it
    std::vector<TaxYearTenancy> tenancies;
};

// Indexes records by id without copying them. The pointers lead into the given vector, which must
// outlive the map and not be resized meanwhile. If an id occurred twice, emplace() would keep the
// first record.
template <class Record>
std::unordered_map<qint64, const Record*> by_id(const std::vector<Record>& records) {
    std::unordered_map<qint64, const Record*> map;
    map.reserve(records.size());
    for (const Record& r : records) map.emplace(r.id, &r);
    return map;
}

// The result is a position in EXPENSE_CATEGORIES and also the index into the `expenses` arrays, so
// both must keep the same order and length. Surrounding spaces are ignored, but case and accents
// must match exactly; -1 means the category is not in the list.
int category_index(const QString& stored) {
    const QString category = stored.trimmed();
    for (int i = 0; i < TAX_YEAR_CATEGORY_COUNT; ++i)
        if (EXPENSE_CATEGORIES.at(i) == category) return i;
    return -1;
}
// Relies on this category being the last of the list; appending another one after it would send
// unknown categories there.
constexpr int OTHER_CATEGORY = TAX_YEAR_CATEGORY_COUNT - 1;  // "Λοιπά"

// Each category is rounded before the sum is taken, so the displayed categories add up to the
// displayed total: two categories of 10.004 show as 10.00 each and total 20.00, where rounding the
// raw sum would show 20.01.
TaxYearFigures rounded(const PropertySums& s) {
    TaxYearFigures f;
    f.months_let = static_cast<int>(s.months.count());
    f.rent_charged = round_money(s.rent);
    f.duty_charged = round_money(s.duty);
    f.total_charged = round_money(s.total);
    f.received_in_year = round_money(s.received_in);
    f.received_for_year = round_money(s.received_for);
    double expenses = 0.0;
    for (int i = 0; i < TAX_YEAR_CATEGORY_COUNT; ++i) {
        f.expenses[i] = round_money(s.expenses[i]);
        expenses += f.expenses[i];
    }
    f.expenses_total = round_money(expenses);
    // From the rounded figures, so what is shown subtracts to the cent.
    f.net_cash = round_money(f.received_in_year - f.expenses_total);
    // Compares the year's charges with payments meant for its months, whatever day they were paid,
    // so it can be negative when more was received than charged. A payment made after the year
    // ended still lowers it.
    f.open_at_year_end = round_money(f.total_charged - f.received_for_year);
    return f;
}

// Adds figures that rounded() has already rounded, so the totals row equals the sum of the rows
// above it. `months_let` becomes a count of property-months and can exceed 12: two properties let
// all year give 24.
void add_to_totals(TaxYearFigures& totals, const TaxYearFigures& f) {
    totals.months_let += f.months_let;
    totals.rent_charged += f.rent_charged;
    totals.duty_charged += f.duty_charged;
    totals.total_charged += f.total_charged;
    totals.received_in_year += f.received_in_year;
    totals.received_for_year += f.received_for_year;
    for (int i = 0; i < TAX_YEAR_CATEGORY_COUNT; ++i) totals.expenses[i] += f.expenses[i];
    totals.expenses_total += f.expenses_total;
    totals.net_cash += f.net_cash;
    totals.open_at_year_end += f.open_at_year_end;
}

// Clears the binary residue that adding cent values leaves behind, such as 0.1 + 0.2 not being
// exactly 0.3. It runs once, after the last property has been added.
void round_totals(TaxYearFigures& t) {
    for (double* v : {&t.rent_charged, &t.duty_charged, &t.total_charged, &t.received_in_year, &t.received_for_year,
                      &t.expenses_total, &t.net_cash, &t.open_at_year_end})
        *v = round_money(*v);
    for (double& v : t.expenses) v = round_money(v);
}

// Fills in only what is common to every unreadable date; the caller adds the ids, and
// attention_text() chooses its wording by the field name and by which ids are set.
TaxYearAttention unreadable(const QString& field, const QString& text) {
    TaxYearAttention item{TaxYearAttentionKind::UnreadableDate};
    item.field = field;
    item.text = text;
    return item;
}

}  // namespace

// Uses no database and no clock, so the same data and year give the same summary. The contract
// pass must come first, because it fills `contracts`, through which the payments find their
// property and tenant. References into `sums` stay valid as it grows, since unordered_map does not
// move its elements.
TaxYearSummary compute_tax_year(const TaxYearData& data, int year) {
    TaxYearSummary summary;
    summary.year = year;
    summary.greek_fields = data.greek_fields;
    summary.currency_symbol = data.currency_symbol;

    const auto properties = by_id(data.properties);
    const auto tenants = by_id(data.tenants);
    std::unordered_map<qint64, PropertySums> sums;
    std::unordered_map<qint64, const ContractTerms*> contracts;
    contracts.reserve(data.portfolio.contracts.size());
    // The kinds of attention are gathered in separate lists and joined at the end, so the result
    // is grouped by kind rather than in the order the passes meet them.
    std::vector<TaxYearAttention> unreadable_items;
    std::vector<TaxYearAttention> category_items;

    // Accrual: the year's contract months with their charges.
    QDate months[12];
    for (int m = 0; m < 12; ++m) months[m] = QDate(year, m + 1, 1);
    for (const ContractTerms& c : data.portfolio.contracts) {
        contracts.emplace(c.id, &c);
        if (!properties.count(c.property_id)) continue;  // a contract whose property is gone
        const QDate start = parse_date(c.start_date);
        const QDate end = parse_date(c.end_date);
        if (!start.isValid() || !end.isValid()) {
            // Its months cannot be known: left out, and named when it may
            // have been let in this year.
            const bool may_start = !start.isValid() || start.year() <= year;
            // An unreadable side counts as open. For 2024, an unreadable start with an end in 2022
            // is not named, but with an end in 2025 it is; with both sides unreadable the contract
            // is named in every year, once for each field.
            const bool may_end = !end.isValid() || end.year() >= year;
            if (may_start && may_end) {
                for (const auto& [field, text, valid] :
                     {std::tuple{QStringLiteral("start_date"), c.start_date, start.isValid()},
                      std::tuple{QStringLiteral("end_date"), c.end_date, end.isValid()}}) {
                    if (valid) continue;
                    TaxYearAttention item = unreadable(field, text);
                    item.contract_id = c.id;
                    item.property_id = c.property_id;
                    item.tenant_id = c.tenant_id;
                    unreadable_items.push_back(item);
                }
            }
            continue;
        }
        const ContractMonths owed = contract_months(start, end);
        TaxYearTenancy tenancy;
        tenancy.contract_id = c.id;
        tenancy.tenant_id = c.tenant_id;
        // Built at the first month the contract owes, so contracts that do not touch the year
        // never look up their periods.
        std::optional<ChargeSchedule> schedule;
        // This may create an entry for a contract with no month in the year; `listed` then stays
        // false and keeps the property out of the result unless something else sets it.
        PropertySums& s = sums[c.property_id];
        for (int m = 0; m < 12; ++m) {
            if (!owed.contains(months[m])) continue;
            if (!schedule) schedule.emplace(c, data.portfolio.periods_of(c.id));
            const Charge charge = schedule->charge(months[m]);
            s.rent += charge.rent;
            s.duty += charge.digital_duty;
            s.total += charge.total;
            s.months.set(m);
            // Months are visited in calendar order, so the first hit fixes the start and each
            // later hit moves the end. `months` counts the hits themselves and does not assume
            // that they are consecutive.
            if (!tenancy.first_month.isValid()) tenancy.first_month = months[m];
            tenancy.last_month = months[m];
            ++tenancy.months;
        }
        if (tenancy.months == 0) continue;
        s.listed = true;
        // If the tenant's record is gone the tenancy stays, with its charges and empty texts, and
        // the empty tax number later raises a MissingTaxNumber item.
        if (const auto t = tenants.find(c.tenant_id); t != tenants.end()) {
            tenancy.name = t->second->full_name;
            tenancy.company = t->second->company_name;
            tenancy.tax_number = t->second->tax_number;
        }
        s.tenancies.push_back(std::move(tenancy));
    }

    // Cash: every payment of the property's contracts, by its date and by
    // the month it is for, of both payment types.
    for (const TaxYearPayment& p : data.payments) {
        const auto contract = contracts.find(p.contract_id);
        if (contract == contracts.end() || !properties.count(contract->second->property_id)) continue;
        const qint64 property_id = contract->second->property_id;
        const QDate date = parse_date(p.payment_date);
        const QDate month = parse_month(p.payment_month);
        // The two tests are independent. A payment dated 5 January 2025 for 12/2024 counts in
        // `received_for` when the year is 2024 and in `received_in` when it is 2025; one dated and
        // meant for the same year counts in both.
        const bool dated_in = date.isValid() && date.year() == year;
        const bool for_year = month.isValid() && month.year() == year;
        if (dated_in || for_year) {
            PropertySums& s = sums[property_id];
            s.listed = true;
            if (dated_in) s.received_in += p.amount;
            if (for_year) s.received_for += p.amount;
        }
        // With an unreadable date and month 12/2024, the payment is named only for 2024, where its
        // amount still counts in `received_for`. With both unreadable, both fields are named in
        // every year and the amount is counted in none.
        for (const auto& [field, text, valid, other_in_year] :
             {std::tuple{QStringLiteral("payment_date"), p.payment_date, date.isValid(), month.isValid() ? for_year : true},
              std::tuple{QStringLiteral("payment_month"), p.payment_month, month.isValid(), date.isValid() ? dated_in : true}}) {
            // Named when the payment's other date puts it in this year, or
            // cannot tell either.
            if (valid || !other_in_year) continue;
            TaxYearAttention item = unreadable(field, text);
            item.contract_id = p.contract_id;
            item.property_id = property_id;
            item.tenant_id = contract->second->tenant_id;
            item.payment_id = p.id;
            unreadable_items.push_back(item);
        }
    }

    // Expenses by their date.
    for (const TaxYearExpense& e : data.expenses) {
        if (!properties.count(e.property_id)) continue;
        const QDate date = parse_date(e.expense_date);
        if (!date.isValid()) {
            // Which year it belongs to cannot be told: named every year.
            TaxYearAttention item = unreadable(QStringLiteral("expense_date"), e.expense_date);
            item.property_id = e.property_id;
            item.expense_id = e.id;
            unreadable_items.push_back(item);
            continue;
        }
        // Comes after the validity check, so unreadable dates are reported before the year is
        // compared.
        if (date.year() != year) continue;
        int category = category_index(e.category);
        if (category < 0) {
            // The amount is still counted, so an unknown category does not lower the expense
            // total; the item keeps the stored text so the user can find the entry.
            category = OTHER_CATEGORY;
            TaxYearAttention item{TaxYearAttentionKind::UnknownCategory};
            item.property_id = e.property_id;
            item.expense_id = e.id;
            item.text = e.category;
            category_items.push_back(item);
        }
        PropertySums& s = sums[e.property_id];
        s.listed = true;
        s.expenses[category] += e.amount;
    }

    // The listed properties by code, then id.
    std::vector<const TaxYearPropertyRecord*> listed;
    // Walks the property records rather than `sums`, whose iteration order is unspecified, and
    // skips entries that were created but never marked as listed.
    for (const TaxYearPropertyRecord& p : data.properties)
        if (const auto s = sums.find(p.id); s != sums.end() && s->second.listed) listed.push_back(&p);
    std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
        // Codes are compared as plain text, so "A10" comes before "A2"; the id settles equal codes
        // and keeps the order stable between runs.
        return a->code != b->code ? a->code < b->code : a->id < b->id;
    });

    std::vector<TaxYearAttention> tax_number_items;
    std::vector<TaxYearAttention> atak_items;
    summary.properties.reserve(listed.size());
    for (const TaxYearPropertyRecord* p : listed) {
        PropertySums& s = sums[p->id];
        TaxYearProperty row;
        row.property = *p;
        // Rounded once, here; the row and the totals below both use these figures. The tenancies
        // are moved out of `s` only afterwards and are read from `row` from then on.
        row.figures = rounded(s);
        std::stable_sort(s.tenancies.begin(), s.tenancies.end(), [](const auto& a, const auto& b) {
            return a.first_month != b.first_month ? a.first_month < b.first_month : a.contract_id < b.contract_id;
        });
        row.tenancies = std::move(s.tenancies);
        for (const TaxYearTenancy& t : row.tenancies) {
            // Checked per tenancy, not per tenant: someone with two contracts in the year and no
            // tax number is named twice, each time with the contract's id. A number made only of
            // spaces counts as missing.
            if (!t.tax_number.trimmed().isEmpty()) continue;
            TaxYearAttention item{TaxYearAttentionKind::MissingTaxNumber};
            item.property_id = p->id;
            item.contract_id = t.contract_id;
            item.tenant_id = t.tenant_id;
            item.text = tax_year_tenant_text(t);
            tax_number_items.push_back(item);
        }
        // Reported only while the Greek fields are switched on, and only for listed properties, so
        // a property with nothing in the year raises no notice.
        if (data.greek_fields && p->atak_code.trimmed().isEmpty()) {
            TaxYearAttention item{TaxYearAttentionKind::MissingAtak};
            item.property_id = p->id;
            atak_items.push_back(item);
        }
        add_to_totals(summary.totals, row.figures);
        summary.properties.push_back(std::move(row));
    }
    round_totals(summary.totals);

    // Every item names its property the way the expenses page lists it.
    for (auto* group : {&tax_number_items, &atak_items, &unreadable_items, &category_items})
        for (TaxYearAttention& item : *group)
            if (const auto p = properties.find(item.property_id); p != properties.end())
                item.property_label = property_choice_label(p->second->code, p->second->address);

    // This sequence is the order the user sees: missing tax numbers, missing ATAK codes,
    // unreadable dates, unknown categories. Inside a group the items keep the order in which they
    // were found.
    for (auto* group : {&tax_number_items, &atak_items, &unreadable_items, &category_items})
        summary.attention.insert(summary.attention.end(), group->begin(), group->end());
    return summary;
}

// ---- Texts -----------------------------------------------------------------

QString tax_year_month_text(const QDate& month) { return month.isValid() ? month_text(month) : QString(); }

// Falls back to the company when the name is blank; the result is empty when neither is known.
QString tax_year_tenant_text(const TaxYearTenancy& tenancy) {
    return tenancy.name.trimmed().isEmpty() ? tenancy.company : tenancy.name;
}

namespace {

// Both public variants share this wording and differ only in `marked`, which decides whether the
// pieces that come from stored data pass through keep_as_typed(). The fixed Greek phrases are the
// same either way.
QString attention_text(const TaxYearAttention& item, bool marked) {
    auto typed = [marked](const QString& text) { return marked ? keep_as_typed(text) : text; };
    // Carries the closing bracket that matches the one opened in `contract` or `where`, so it must
    // come last in a sentence. The missing ATAK text has no bracket and uses the label directly.
    const QString property = typed(item.property_label) + QStringLiteral(")");
    const QString contract = QStringLiteral(" (συμφωνητικό #%1, ").arg(item.contract_id);
    switch (item.kind) {
    case TaxYearAttentionKind::MissingTaxNumber:
        return QStringLiteral("Χωρίς ΑΦΜ ενοικιαστή: ") + typed(item.text) + contract + property;
    case TaxYearAttentionKind::MissingAtak:
        return QStringLiteral("Χωρίς ΑΤΑΚ ακινήτου: ") + typed(item.property_label);
    case TaxYearAttentionKind::UnknownCategory:
        // arg() applies only to the literal beside it, before the pieces are joined, so a "%1"
        // inside a stored category is left as it is.
        return QStringLiteral("Άγνωστη κατηγορία εξόδου «") + typed(item.text) +
               QStringLiteral("», μετρήθηκε στα Λοιπά (έξοδο #%1, ").arg(item.expense_id) + property;
    case TaxYearAttentionKind::UnreadableDate: break;
    }
    QString what;
    // These names must match the ones compute_tax_year() passes to unreadable(); any other name
    // ends up with the expense wording.
    if (item.field == QLatin1String("start_date"))
        what = QStringLiteral("Παραλείφθηκε μη αναγνώσιμη ημερομηνία έναρξης");
    else if (item.field == QLatin1String("end_date"))
        what = QStringLiteral("Παραλείφθηκε μη αναγνώσιμη ημερομηνία λήξης");
    else if (item.field == QLatin1String("payment_date"))
        what = QStringLiteral("Παραλείφθηκε μη αναγνώσιμη ημερομηνία πληρωμής");
    else if (item.field == QLatin1String("payment_month"))
        what = QStringLiteral("Παραλείφθηκε μη αναγνώσιμος μήνας πληρωμής");
    else
        what = QStringLiteral("Παραλείφθηκε μη αναγνώσιμη ημερομηνία εξόδου");
    QString where;
    // The payment is tested first because its items also carry a contract id. An item with neither
    // a payment nor an expense id is about the contract's own start or end date.
    if (item.payment_id)
        where = QStringLiteral(" (πληρωμή #%1, συμφωνητικό #%2, ").arg(item.payment_id).arg(item.contract_id);
    else if (item.expense_id)
        where = QStringLiteral(" (έξοδο #%1, ").arg(item.expense_id);
    else
        where = contract;
    return what + QStringLiteral(" «") + typed(item.text) + QStringLiteral("»") + where + property;
}

}  // namespace

QString tax_year_attention_text(const TaxYearAttention& item) { return attention_text(item, true); }
QString tax_year_attention_plain_text(const TaxYearAttention& item) { return attention_text(item, false); }

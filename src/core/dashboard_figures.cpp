#include "core/dashboard_figures.h"

#include "core/contract_renewals.h"
#include "core/owed_months.h"
#include "database/contract_months.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"

#include <QStringList>

#include <algorithm>

double DashboardFigures::collection_rate() const {
    return expected_current_month > 0.0 ? received_current_month / expected_current_month * 100.0 : 0.0;
}

double DashboardFigures::occupancy() const {
    return total_properties > 0 ? static_cast<double>(rented_properties) / total_properties * 100.0 : 0.0;
}

QString property_label(const PropertyRecord* property) {
    if (!property) return QStringLiteral(" - ");
    return property->code + QStringLiteral(" - ") + property->address;
}

QString english_month_abbreviation(const QDate& month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month.isValid() ? QString::fromLatin1(names[month.month() - 1]) : QString();
}

QString dashboard_tenant_name(const TenantRecord* tenant) {
    if (!tenant) return QString();
    return tenant->full_name.trimmed().isEmpty() ? tenant->company_name : tenant->full_name;
}

DashboardFigures compute_dashboard_figures(const OverviewData& data, const QDate& today) {
    DashboardFigures f;
    const QDate current_month(today.year(), today.month(), 1);

    f.total_properties = static_cast<int>(data.properties.size());
    for (const PropertyRecord& p : data.properties)
        if (p.status == QLatin1String("rented")) ++f.rented_properties;

    // Newest contract first: items that tie in their sort keys keep this order.
    const auto& contracts = data.portfolio.contracts;
    const std::unordered_set<qint64> renewed = renewed_contracts(contracts);
    MonthTexts months;
    for (auto it = contracts.rbegin(); it != contracts.rend(); ++it) {
        const ContractTerms& c = *it;
        const PropertyRecord* property = data.property(c.property_id);
        const TenantRecord* tenant = data.tenant(c.tenant_id);
        if (!property || !tenant) continue;  // a contract whose property or tenant is gone
        const QString label = property_label(property);
        const QString tenant_name = dashboard_tenant_name(tenant);

        const QDate start = parse_date(c.start_date);
        const QDate end = parse_date(c.end_date);
        const bool started = !start.isValid() || start <= today;
        const bool not_ended = !end.isValid() || end >= today;
        if (started && not_ended) ++f.active_contracts;
        if (end.isValid() && end >= today && end <= today.addDays(DASHBOARD_EXPIRY_DAYS))
            f.expiring_contracts.push_back({c.id, label, tenant_name, end, renewed.count(c.id) > 0});

        // Months are walked only for a contract that has started: one that
        // starts later this month owes nothing yet (and is not in force).
        if (!start.isValid() || start > today) continue;
        // The contract's own months up to this one: a lease ending on 14/03
        // after starting on a 15th owes nothing for March.
        const QDate last = contract_months(start, end).last_until(current_month);
        if (!last.isValid()) continue;
        const ChargeSchedule schedule(c, data.portfolio.periods_of(c.id));
        walk_owed_months(schedule, data.payments, c.id, start, last, months, [&](const OwedMonth& m) {
            if (m.month == current_month) {
                f.expected_current_month += m.expected;
                f.received_current_month += m.paid;
            }
            if (m.balance <= 0.0) return;  // settled or overpaid; an overpayment offsets nothing else
            f.outstanding_total += m.balance;
            f.overdue_items.push_back({c.id, m.month, label, tenant_name, m.expected, m.paid, m.balance});
            // Counted among the owed months only: a month that owes nothing
            // (a charge of 0) is neither unpaid nor partly paid.
            if (m.paid <= 0.0)
                ++f.unpaid_count;
            else
                ++f.partial_count;
        });
    }
    f.expected_current_month = round_money(f.expected_current_month);
    f.received_current_month = round_money(f.received_current_month);
    f.outstanding_total = round_money(f.outstanding_total);

    // By month, then by balance, items equal in both in the order of the
    // walk. Sorted through small keys, the list's position breaking ties,
    // rather than by moving the items (tens of thousands on an agency's
    // portfolio) about in a stable sort; the order is the same. The months
    // are few: the keys are first counted out by month, in walk order, and
    // only each month's run is sorted by balance.
    struct OverdueKey {
        double balance;
        size_t position;
    };
    std::vector<OverdueKey> keys(f.overdue_items.size());
    if (!f.overdue_items.empty()) {
        qint64 first_day = f.overdue_items.front().month.toJulianDay();
        qint64 last_day = first_day;
        for (const OverdueMonth& o : f.overdue_items) {
            first_day = std::min(first_day, o.month.toJulianDay());
            last_day = std::max(last_day, o.month.toJulianDay());
        }
        std::vector<size_t> starts(static_cast<size_t>(last_day - first_day) + 2, 0);
        for (const OverdueMonth& o : f.overdue_items) ++starts[static_cast<size_t>(o.month.toJulianDay() - first_day) + 1];
        for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        for (size_t i = 0; i < f.overdue_items.size(); ++i) {
            const OverdueMonth& o = f.overdue_items[i];
            keys[next[static_cast<size_t>(o.month.toJulianDay() - first_day)]++] = {o.balance, i};
        }
        const auto by_balance = [](const OverdueKey& a, const OverdueKey& b) {
            if (a.balance < b.balance) return true;
            if (b.balance < a.balance) return false;
            return a.position < b.position;
        };
        for (size_t d = 0; d + 1 < starts.size(); ++d)
            if (starts[d + 1] - starts[d] > 1)
                std::sort(keys.begin() + static_cast<std::ptrdiff_t>(starts[d]),
                          keys.begin() + static_cast<std::ptrdiff_t>(starts[d + 1]), by_balance);
    }
    std::vector<OverdueMonth> sorted;
    sorted.reserve(keys.size());
    for (const OverdueKey& key : keys) sorted.push_back(std::move(f.overdue_items[key.position]));
    f.overdue_items = std::move(sorted);
    std::stable_sort(f.expiring_contracts.begin(), f.expiring_contracts.end(),
                     [](const ExpiringContract& a, const ExpiringContract& b) { return a.end < b.end; });

    // Sums of amounts in binary depend on the order they are added in (a
    // half cent can round either way), and hashes are walked in an order
    // that changes from run to run: every sum below adds in a fixed order,
    // contracts by id and a contract's months by their MM/YYYY key.
    std::vector<qint64> contract_ids;
    contract_ids.reserve(data.payments.by_contract.size());
    for (const auto& entry : data.payments.by_contract) contract_ids.push_back(entry.first);
    std::sort(contract_ids.begin(), contract_ids.end());
    // Contracts whose only payments name no month.
    std::vector<qint64> receiving_ids = contract_ids;
    for (const auto& entry : data.payments.without_month)
        if (!data.payments.by_contract.count(entry.first)) receiving_ids.push_back(entry.first);
    std::sort(receiving_ids.begin(), receiving_ids.end());

    // Receipts of the last six months: every payment for the month, whatever
    // contract it belongs to.
    for (int back = DASHBOARD_CHART_MONTHS - 1; back >= 0; --back) {
        const QDate month = add_months(current_month, -back);
        const int index = month_index(month.year(), month.month());
        double sum = 0.0;
        for (const qint64 contract_id : contract_ids)
            if (const PaymentTotals::Month* found = data.payments.by_contract.at(contract_id).find(index))
                sum += found->total;
        f.monthly_chart_labels << english_month_abbreviation(month);
        f.monthly_chart_values.push_back(round_money(sum));
    }

    // Total receipts per property over all its contracts and months, and the
    // payments whose month cannot be read, which are received all the same.
    std::unordered_map<qint64, double> received_by_contract;
    received_by_contract.reserve(receiving_ids.size());
    // A contract's months in the order of their MM/YYYY keys: by month,
    // then by year (years have four digits). The months are held in
    // calendar order, so each month of the year's run of them is already
    // in year order: they are counted out by month of the year, stably,
    // into a list kept from one contract to the next.
    std::vector<double> by_key;
    for (const qint64 contract_id : receiving_ids) {
        double sum = 0.0;
        if (const auto* months = data.payments.months_of(contract_id)) {
            int starts[13] = {};
            for (const PaymentTotals::Months::Entry& entry : *months) ++starts[entry.index % 12 + 1];
            for (int m = 1; m <= 12; ++m) starts[m] += starts[m - 1];
            by_key.resize(static_cast<size_t>(months->size()));
            for (const PaymentTotals::Months::Entry& entry : *months)
                by_key[static_cast<size_t>(starts[entry.index % 12]++)] = entry.month.total;
            for (const double total : by_key) sum += total;
        }
        const auto unread = data.payments.without_month.find(contract_id);
        if (unread != data.payments.without_month.end()) sum += unread->second.total;
        received_by_contract[contract_id] = sum;
    }
    std::unordered_map<qint64, double> received_by_property;
    for (const ContractTerms& c : contracts) {
        const auto found = received_by_contract.find(c.id);
        if (found != received_by_contract.end()) received_by_property[c.property_id] += found->second;
    }
    std::vector<TopProperty> ranking;
    ranking.reserve(data.properties.size());
    for (const PropertyRecord& p : data.properties) {
        const auto found = received_by_property.find(p.id);
        ranking.push_back({p.id, property_label(&p), found == received_by_property.end() ? 0.0 : round_money(found->second)});
    }
    // Equal totals keep the properties' order (by id).
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const TopProperty& a, const TopProperty& b) { return a.total > b.total; });
    if (ranking.size() > static_cast<size_t>(DASHBOARD_TOP_PROPERTIES)) ranking.resize(DASHBOARD_TOP_PROPERTIES);
    f.top_properties = std::move(ranking);
    return f;
}

DashboardFigures load_dashboard_data() {
    const QDate today = clock_today();
    try {
        SQLite::Database db = get_connection();
        return compute_dashboard_figures(load_overview_data(db), today);
    } catch (const std::exception&) {
        // The dashboard never shows an error: it falls back to its zero state.
        OverviewData empty;
        empty.index();
        return compute_dashboard_figures(empty, today);
    }
}

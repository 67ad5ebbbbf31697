#include "core/reminders.h"

#include "core/contract_form_rules.h"
#include "core/contract_renewals.h"
#include "core/dashboard_figures.h"
#include "core/deposit_ledger.h"
#include "core/owed_months.h"
#include "database/contract_months.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

QString reminder_tenant_text(const TenantRecord* tenant) {
    if (!tenant) return QString();
    // A company tenant stored without a person's name shows as the company
    // alone rather than as " - Company".
    if (tenant->full_name.trimmed().isEmpty()) return tenant->company_name;
    return tenant_description(tenant->full_name,
                              tenant->company_name.trimmed().isEmpty() ? QString() : tenant->company_name);
}

namespace {
// The number of months before the end month from which a deposit shortfall
// is reminded; 0 means at any time. deposit_months cut to a whole number; an
// empty value counts as 1 here.
int deposit_window_months(const std::optional<double>& stored) {
    if (!stored || !std::isfinite(*stored)) return 1;
    const double whole = std::trunc(*stored);
    if (whole < 1.0) return 0;
    return whole > 1200.0 ? 1200 : static_cast<int>(whole);
}

QString increase_value_text(const ContractTerms& c, const QString& money_symbol) {
    if (increase_kind(c.increase_type) == IncreaseKind::Percentage)
        return QString::number(c.increase_value, 'f', 2) + QLatin1Char('%');
    return format_money(c.increase_value, money_symbol);
}
}  // namespace

namespace {
// The ended tenancies still to settle. A chain has ended when its latest
// contract (the one ending last; one without an end never ends) ended before
// today: a renewal running on keeps the tenancy out of the list.
std::vector<SettleReminder> ended_tenancies(const OverviewData& data, const QDate& today,
                                            const std::unordered_map<qint64, DepositSums>& deposit_sums) {
    struct Chain {
        std::vector<const ContractTerms*> contracts;
        const ContractTerms* latest = nullptr;
        QDate end;
        bool open_ended = false;
    };
    std::map<std::pair<qint64, qint64>, Chain> chains;
    for (const ContractTerms& c : data.portfolio.contracts) {
        Chain& chain = chains[{c.property_id, c.tenant_id}];
        chain.contracts.push_back(&c);
        const QDate end = parse_date(c.end_date);
        if (!end.isValid()) {
            chain.open_ended = true;
            continue;
        }
        if (!chain.latest || end >= chain.end) {
            chain.latest = &c;
            chain.end = end;
        }
    }
    std::vector<SettleReminder> items;
    MonthTexts months;
    for (const auto& [pair, chain] : chains) {
        if (chain.open_ended || !chain.latest || chain.end >= today) continue;
        qint64 held = 0;
        qint64 owed = 0;
        for (const ContractTerms* c : chain.contracts) {
            held += qRound64(c->deposit_paid * 100.0);
            const auto sums = deposit_sums.find(c->id);
            if (sums != deposit_sums.end())
                held += qRound64((sums->second.top_ups - sums->second.uses - sums->second.deductions -
                                  sums->second.refunds) * 100.0);
            walk_open_months(*c, data.portfolio.periods_of(c->id), data.payments, today, months,
                             [&owed](const OwedMonth& m) { owed += qRound64(m.balance * 100.0); });
        }
        if (held <= 0 && owed <= 0) continue;
        const ContractTerms& latest = *chain.latest;
        items.push_back({latest.id, property_label(data.property(latest.property_id)),
                         reminder_tenant_text(data.tenant(latest.tenant_id)), chain.end, held / 100.0, owed / 100.0,
                         (held - owed) / 100.0});
    }
    std::stable_sort(items.begin(), items.end(), [](const SettleReminder& a, const SettleReminder& b) {
        return a.end != b.end ? a.end < b.end : a.contract_id < b.contract_id;
    });
    return items;
}
}  // namespace

ReminderLists compute_reminders(const OverviewData& data, const QDate& today, const QString& money_symbol,
                                const std::unordered_map<qint64, DepositSums>& deposit_sums) {
    ReminderLists r;
    const QDate current_month(today.year(), today.month(), 1);

    // The deposit paid over the renewals of the same property and tenant,
    // summed once for every pair instead of once per contract.
    std::map<std::pair<qint64, qint64>, double> deposit_paid_by_pair;
    for (const ContractTerms& c : data.portfolio.contracts)
        deposit_paid_by_pair[{c.property_id, c.tenant_id}] += c.deposit_paid;

    // Newest contract first: items that tie in their sort keys keep this order.
    const auto& contracts = data.portfolio.contracts;
    const std::unordered_set<qint64> renewed = renewed_contracts(contracts);
    MonthTexts months;
    for (auto it = contracts.rbegin(); it != contracts.rend(); ++it) {
        const ContractTerms& c = *it;
        // A contract whose property or tenant record is gone still owes its
        // rent; it is listed with empty texts rather than hidden.
        const QString property = property_label(data.property(c.property_id));
        const QString tenant = reminder_tenant_text(data.tenant(c.tenant_id));
        const QDate start = parse_date(c.start_date);
        const QDate end = parse_date(c.end_date);

        // Every contract, also one that has not started yet.
        if (end.isValid() && end >= today && end <= today.addDays(REMINDER_EXPIRY_DAYS))
            r.expiry_items.push_back(
                {c.id, property, tenant, end, static_cast<int>(today.daysTo(end)), renewed.count(c.id) > 0});

        const bool active = (!start.isValid() || start <= today) && (!end.isValid() || end >= today);
        if (!active) continue;

        const ChargeSchedule schedule(c, data.portfolio.periods_of(c.id));
        // The contract's own months up to this one (its monthly periods).
        if (const QDate last = contract_months(start, end).last_until(current_month); last.isValid()) {
            walk_owed_months(schedule, data.payments, c.id, start, last, months, [&](const OwedMonth& m) {
                if (m.balance <= 0.0) return;  // an overpayment offsets no other month
                r.rent_items.push_back({c.id, m.month, property, tenant, m.expected, round_money(m.paid), m.balance,
                                        QString::fromUtf8(m.paid <= 0.0 ? REMINDER_UNPAID : REMINDER_PARTIAL)});
                r.rent_total += m.balance;
            });
        }

        // The deposit is reminded at once, or, for a contract with an end and
        // a deposit of n >= 1 months, from the first day of the month n months
        // before the end month (ending 20/06/2026 with n = 2: from 01/04/2026).
        const auto stored = data.stored_deposit_months.find(c.id);
        const int window = deposit_window_months(stored == data.stored_deposit_months.end() ? std::nullopt
                                                                                            : stored->second);
        const bool deposit_counts = !end.isValid() || window < 1 || today >= add_months(end, -window);
        if (deposit_counts) {
            const double chain = deposit_paid_by_pair[{c.property_id, c.tenant_id}];
            const DepositStatus s = compute_deposit_status(c, data.portfolio.periods_of(c.id), current_month, chain);
            if (s.difference > 0.0) {
                r.deposit_items.push_back({c.id, property, tenant, s.required, s.paid, s.difference});
                r.deposit_total += s.difference;
            }
        }

        // The next increase as the charge applies it (same first date, same
        // frequency rule: a stored 0 steps every 12 months there, so here too).
        // An increase after the contract's end never takes effect, as the
        // increases report has it.
        const QDate increase = next_increase_date(c, today);
        if (increase.isValid() && increase <= today.addDays(REMINDER_INCREASE_DAYS) &&
            (!end.isValid() || increase <= end))
            r.increase_items.push_back({c.id, property, tenant, increase, increase_value_text(c, money_symbol)});
    }
    r.settle_items = ended_tenancies(data, today, deposit_sums);
    r.rent_total = round_money(r.rent_total);
    r.deposit_total = round_money(r.deposit_total);

    std::stable_sort(r.rent_items.begin(), r.rent_items.end(), [](const RentReminder& a, const RentReminder& b) {
        return a.month != b.month ? a.month < b.month : a.balance > b.balance;
    });
    std::stable_sort(r.deposit_items.begin(), r.deposit_items.end(),
                     [](const DepositReminder& a, const DepositReminder& b) { return a.difference > b.difference; });
    std::stable_sort(r.expiry_items.begin(), r.expiry_items.end(),
                     [](const ExpiryReminder& a, const ExpiryReminder& b) { return a.end < b.end; });
    std::stable_sort(r.increase_items.begin(), r.increase_items.end(),
                     [](const IncreaseReminder& a, const IncreaseReminder& b) { return a.date < b.date; });
    return r;
}

ReminderLists load_reminders_data() {
    const QDate today = clock_today();
    const QString symbol = get_currency_symbol();
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    return compute_reminders(data, today, symbol, load_deposit_sums(db));
}

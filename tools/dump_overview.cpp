// The dashboard and reminders views of zelvanor-dump: the figures of both
// pages for the given day, one figure a line, keys sorted.
#include "core/dashboard_figures.h"
#include "core/reminders.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>

namespace {
// Prints the dashboard and reminder figures, one JSON line per figure, with its name, the page it
// belongs to and its value. The value goes in through raw(), so it must already be JSON text:
// integer and number prepare single figures, and array_of prepares lists. Each view first loads
// all its data inside a try block and prints after it, so a failed load returns 1 without any
// figure lines. Both views refuse arguments with 2.
void figure(const char* kind, const char* name, const std::string& value) {
    JsonLine().text("figure", QString::fromLatin1(name)).text("kind", QString::fromLatin1(kind)).raw("value", value).print();
}

std::string integer(long long value) { return std::to_string(value); }
// Uses json_number and not std::to_string, which writes a double with six decimals and would turn
// 0.5 into 0.500000.
std::string number(double value) { return json_number(value); }

// Converts each item with the given function and joins the results in the order of the container.
// The function must return finished JSON text, because nothing is quoted or escaped afterwards.
template <class Items, class ToJson>
std::string array_of(const Items& items, ToJson to_json) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(to_json(item));
    return json_array(out);
}
}  // namespace

int run_dashboard_view(const QStringList& args) {
    if (!args.isEmpty()) {
        std::fputs("zelvanor-dump: dashboard takes no options\n", stderr);
        return 2;
    }
    // Declared outside the try block so that the figures outlive it. The connection is local to
    // the block and is gone before the first line is printed.
    DashboardFigures f;
    try {
        SQLite::Database db = get_connection();
        // All dashboard figures come from this one load and one reading of the day, so they
        // describe the same state.
        f = compute_dashboard_figures(load_overview_data(db), clock_today());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    const char* kind = "dashboard";
    figure(kind, "total_properties", integer(f.total_properties));
    figure(kind, "rented_properties", integer(f.rented_properties));
    figure(kind, "active_contracts", integer(f.active_contracts));
    figure(kind, "expected_current_month", number(f.expected_current_month));
    figure(kind, "received_current_month", number(f.received_current_month));
    figure(kind, "outstanding_total", number(f.outstanding_total));
    figure(kind, "partial_count", integer(f.partial_count));
    figure(kind, "unpaid_count", integer(f.unpaid_count));
    // The rate here and the occupancy below are calculated by method calls on the filled struct,
    // unlike the stored counts and sums above.
    figure(kind, "collection_rate", number(f.collection_rate()));
    figure(kind, "occupancy", number(f.occupancy()));
    // The inner line ends in str(), not print(), so it becomes an element of the array instead of
    // a line of output. Two contracts give one figure line with the value [{...}, {...}].
    figure(kind, "expiring_contracts", array_of(f.expiring_contracts, [](const ExpiringContract& e) {
        return JsonLine().integer("contract_id", e.contract_id).text("end", date_text(e.end))
            .text("property", e.property).boolean("renewed", e.renewed).text("tenant", e.tenant).str();
    }));
    figure(kind, "overdue_items", array_of(f.overdue_items, [](const OverdueMonth& o) {
        return JsonLine().number("balance", o.balance).integer("contract_id", o.contract_id)
            .number("expected", o.expected).text("month", month_text(o.month)).number("paid", o.paid)
            .text("property", o.property).text("tenant", o.tenant).str();
    }));
    figure(kind, "top_properties", array_of(f.top_properties, [](const TopProperty& t) {
        return JsonLine().text("property", t.property).integer("property_id", t.property_id)
            .number("total", t.total).str();
    }));
    // Labels are plain strings and need json_string to quote and escape them; raw() would insert
    // them as they are and break the JSON.
    figure(kind, "monthly_chart_labels", array_of(f.monthly_chart_labels, [](const QString& label) {
        return json_string(label);
    }));
    // The lambda is needed to hand each double to number(). An empty list still prints its figure
    // line, with an empty array.
    figure(kind, "monthly_chart_values", array_of(f.monthly_chart_values, [](double v) { return number(v); }));
    return 0;
}

int run_reminders_view(const QStringList& args) {
    if (!args.isEmpty()) {
        std::fputs("zelvanor-dump: reminders takes no options\n", stderr);
        return 2;
    }
    ReminderLists r;
    try {
        // Unlike the dashboard, this view passes neither a connection nor a day; the loader is
        // called without arguments and returns the finished lists.
        r = load_reminders_data();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    const char* kind = "reminders";
    // The keys inside each item are in alphabetical order as well, so a new field belongs at its
    // sorted place in the chain.
    figure(kind, "rent_items", array_of(r.rent_items, [](const RentReminder& i) {
        return JsonLine().number("balance", i.balance).integer("contract_id", i.contract_id)
            .number("expected", i.expected).text("month", month_text(i.month)).number("paid", i.paid)
            .text("property", i.property).text("status", i.status).text("tenant", i.tenant).str();
    }));
    figure(kind, "deposit_items", array_of(r.deposit_items, [](const DepositReminder& i) {
        return JsonLine().integer("contract_id", i.contract_id).number("difference", i.difference)
            .number("paid", i.paid).text("property", i.property).number("required", i.required)
            .text("tenant", i.tenant).str();
    }));
    figure(kind, "expiry_items", array_of(r.expiry_items, [](const ExpiryReminder& i) {
        return JsonLine().integer("contract_id", i.contract_id).integer("days_left", i.days_left)
            .text("end", date_text(i.end)).text("property", i.property).boolean("renewed", i.renewed)
            .text("tenant", i.tenant).str();
    }));
    // value_text is written as a JSON string, while the amounts in the rent and deposit lists are
    // numbers.
    figure(kind, "increase_items", array_of(r.increase_items, [](const IncreaseReminder& i) {
        return JsonLine().integer("contract_id", i.contract_id).text("date", date_text(i.date))
            .text("property", i.property).text("tenant", i.tenant).text("value_text", i.value_text).str();
    }));
    // The two totals are read from the loaded struct, not added up from the items printed above,
    // so changing what an item prints leaves them as they are.
    figure(kind, "rent_total", number(r.rent_total));
    figure(kind, "deposit_total", number(r.deposit_total));
    return 0;
}

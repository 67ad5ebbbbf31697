// The reports view of zelvanor-dump: the seven reports of the reports page,
// computed by the same functions from the same single read.
#include "core/report_rows.h"
#include "database/clock.h"
#include "database/connection.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>
#include <optional>

namespace {
// Prints one JSON line per chosen report, with its filters, columns, rows and summary. Options are
// settled first: the report key, then the ids, then the dates. After that the data is loaded once
// and compute_report runs on it for each chosen report. A bad key or id returns 2 with a message
// on stderr, whereas bad dates return 1 and are reported as JSON lines in place of the results.
QString reports_option(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return (at >= 0 && at + 1 < args.size()) ? args.at(at + 1) : QString();
}

// An id option: absent gives no filter; anything but a whole number is refused.
bool read_id(const QStringList& args, const QString& name, std::optional<qint64>* id) {
    // Leaves *id untouched, so the caller's empty optional stays empty and means no filter.
    if (!args.contains(name)) return true;
    bool ok = false;
    const qint64 value = reports_option(args, name).toLongLong(&ok);
    // Also catches an option given as the last argument without a value, since the lookup then
    // yields an empty string.
    if (!ok) return false;
    *id = value;
    return true;
}

// Chooses the JSON form by the stored type: integers and floating-point values stay numbers, an
// invalid or null value becomes null, and the rest is written as quoted text. A boolean therefore
// comes out as the string "true", not as a JSON boolean.
std::string json_value(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return std::to_string(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return json_number(value.toDouble());
    default: return value.isValid() && !value.isNull() ? json_string(value.toString()) : "null";
    }
}

std::string json_list(const QVariantList& values) {
    std::string out = "[";
    // The separator goes in front of every item except the first, so the values 1 and "a" give [1,
    // "a"].
    for (qsizetype i = 0; i < values.size(); ++i) out += (i ? ", " : "") + json_value(values.at(i));
    return out + "]";
}

// Starts the line that result and error output share and returns it unprinted, so callers append
// their own keys. The dates appear as typed, not as parsed.
JsonLine report_head(const ReportDefinition& definition, const QString& from, const QString& to,
                     const ReportFilter& filter) {
    JsonLine line;
    line.text("kind", "report").text("report", definition.key).text("date_from", from).text("date_to", to);
    // An unset filter is written as null, which keeps both id keys in every line.
    filter.property_id ? line.integer("property_id", *filter.property_id) : line.null("property_id");
    filter.tenant_id ? line.integer("tenant_id", *filter.tenant_id) : line.null("tenant_id");
    line.text("title", definition.title);
    return line;
}

int reports_fail(const char* message) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", message);
    return 2;
}
}  // namespace

int run_reports_view(const QStringList& args) {
    const QString key = reports_option(args, "--report");
    std::vector<const ReportDefinition*> chosen;
    if (key == "all") {
        // Stores addresses, not copies, so the definitions must stay alive until the last report
        // is printed.
        for (const ReportDefinition& d : report_definitions()) chosen.push_back(&d);
    } else if (const ReportDefinition* d = report_by_key(key)) {
        chosen.push_back(d);
    } else {
        return reports_fail("reports needs --report income_by_month|income_by_property|outstanding|contracts|"
                    "deposits|digital_duty|upcoming_increases|all");
    }
    ReportFilter filter;
    if (!read_id(args, "--property", &filter.property_id) || !read_id(args, "--tenant", &filter.tenant_id))
        return reports_fail("--property and --tenant take a record id");
    const QString from_text = reports_option(args, "--from");
    const QString to_text = reports_option(args, "--to");

    const ReportDates dates = read_report_dates(from_text, to_text);
    // Each chosen report gets its own error line, so "all" with a bad date prints one per
    // definition. The database is not opened in this case.
    if (!dates.ok()) {
        for (const ReportDefinition* d : chosen)
            report_head(*d, from_text, to_text, filter).text("error", dates.error).print();
        return 1;
    }
    try {
        SQLite::Database db = get_connection();
        // A single report passes its kind to the loader; for several, one load without a kind
        // serves them all, so they are computed from the same data.
        const ReportData data = chosen.size() == 1 ? load_report_data(db, chosen.front()->kind) : load_report_data(db);
        for (const ReportDefinition* d : chosen) {
            const ReportResult r = compute_report(d->kind, data, filter, dates.from, dates.to, clock_today());
            std::string rows = "[";
            // Each row is itself a list, so two rows of two cells give [[1, "a"], [2, "b"]], and a
            // report without rows gives [].
            for (qsizetype i = 0; i < r.rows.size(); ++i) rows += (i ? ", " : "") + json_list(r.rows.at(i));
            rows += "]";
            const std::string summary = JsonLine()
                                            .number("expected", r.summary.expected)
                                            .number("received", r.summary.received)
                                            .number("balance", r.summary.balance)
                                            .number("digital_duty", r.summary.digital_duty)
                                            .str();
            // The column names are copied into a QVariantList so that json_list can write them
            // like a row. If a later report throws, the lines printed so far remain and the exit
            // code is 1.
            report_head(*d, from_text, to_text, filter)
                .raw("columns", json_list(QVariantList(r.columns.begin(), r.columns.end())))
                .raw("rows", rows)
                .raw("summary", summary)
                .print();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}

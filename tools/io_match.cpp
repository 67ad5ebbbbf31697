// zelvanor-io match DB STATEMENT [--format csv|ofx|camt] [--mapping NAME] [--apply]
//
// One JSON line per statement line, in the file's order:
//   {"line","date","amount","text","outcome","contract_id","months","reasons"}
// then one summary line {"summary":{...}}. Without --apply nothing is
// written; with it the "certain" proposals are recorded as payments (the
// database's schema brought up to date first, as the program's start-up
// does). Exit 2 for bad arguments or an unreadable file, with the line and
// the reason on stderr.
#include "dump_json.h"
#include "io_commands.h"

#include "core/bank_statement.h"
#include "core/statement_matching.h"
#include "core/statement_recording.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/overview_data.h"
#include "database/paths.h"
#include "database/schema.h"

#include <QFile>
#include <sqlite3.h>
#include <QFileInfo>

#include <cstdio>
#include <map>

namespace {

// Hands the code back so that a caller can report and leave in one statement.
int fail(int code, const QString& message) {
    std::fprintf(stderr, "zelvanor-io match: %s\n", message.toUtf8().constData());
    return code;
}

// Builds the output line for one proposal with the same keys whatever its outcome, so a reader
// need not test for missing ones.
std::string proposal_json(const LineProposal& p) {
    JsonLine json;
    json.integer("line", p.line.line);
    json.text("date", date_text(p.line.date));
    json.number("amount", p.line.amount);
    json.text("text", p.line.text);
    json.text("outcome", outcome_code(p.outcome));
    // An id of zero or below means no contract was proposed; the key is then written as null, not
    // left out.
    if (p.contract_id > 0)
        json.integer("contract_id", p.contract_id);
    else
        json.null("contract_id");
    // Each element is encoded as a JSON string here, because the finished arrays go in through
    // raw().
    std::vector<std::string> months, reasons;
    for (const MonthShare& m : p.months) months.push_back(json_string(m.month));
    for (const MatchReason r : p.reasons) reasons.push_back(json_string(reason_code(r)));
    json.raw("months", json_array(months));
    json.raw("reasons", json_array(reasons));
    return json.str();
}

}  // namespace

// Checks arguments and files first, then opens the database, reads the statement, matches its
// lines, records the certain ones if asked, and prints last. Since printing comes after recording,
// a database error while matching or recording leaves standard output empty. Each early return
// from the checks or the reading gives 2.
int run_match_command(const QStringList& args) {
    QStringList positional;
    QString format, mapping_name;
    bool apply = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--apply")) {
            apply = true;
        } else if (a == QLatin1String("--format") || a == QLatin1String("--mapping")) {
            // The next argument is taken as the value whatever it looks like: "--format --apply"
            // sets the format to "--apply", which the check below then refuses. A repeated option
            // keeps its last value.
            if (i + 1 >= args.size()) return fail(2, QStringLiteral("%1 needs a value").arg(a));
            (a == QLatin1String("--format") ? format : mapping_name) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(2, QStringLiteral("unknown option %1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) return fail(2, QStringLiteral("usage: match DB STATEMENT [--format csv|ofx|camt] [--mapping NAME] [--apply]"));
    if (!format.isEmpty() && format != QLatin1String("csv") && format != QLatin1String("ofx") &&
        format != QLatin1String("camt"))
        return fail(2, QStringLiteral("--format must be csv, ofx or camt"));
    const QString database = positional[0];
    const QString statement_path = positional[1];
    if (!QFileInfo(database).isFile()) return fail(2, QStringLiteral("%1: no such database").arg(database));
    if (!QFileInfo(statement_path).isFile()) return fail(2, QStringLiteral("%1: no such file").arg(statement_path));

    // Only --apply opens the database for writing. The path must be set before get_connection is
    // called below.
    use_database_file(QFileInfo(database).absoluteFilePath(), /*read_only=*/!apply);
    try {
        // Runs before the connection is opened and any data is loaded, so the queries below meet
        // the current schema.
        if (apply) create_database();
        SQLite::Database db = get_connection();

        // Without --format the first 4096 bytes of the file decide. This comes before the mapping
        // check, so a statement detected as csv needs --mapping just as a declared one does.
        if (format.isEmpty()) {
            QFile f(statement_path);
            if (!f.open(QIODevice::ReadOnly)) return fail(2, QStringLiteral("%1: line 0: cannot open the file").arg(statement_path));
            format = detect_statement_format(f.read(4096));
        }
        // Stays empty for ofx and camt, where a --mapping given by the user is ignored.
        std::optional<CsvMapping> mapping;
        if (format == QLatin1String("csv")) {
            if (mapping_name.isEmpty()) return fail(2, QStringLiteral("a CSV statement needs --mapping NAME"));
            mapping = load_statement_mapping(db, mapping_name);
            if (!mapping) return fail(2, QStringLiteral("no mapping named \"%1\"").arg(mapping_name));
        }
        const StatementReadResult read = read_statement_file(statement_path, format, mapping);
        if (!read.ok())
            return fail(2, QStringLiteral("%1: line %2: %3").arg(statement_path).arg(read.error.line).arg(read.error.reason));

        // Contracts and history are loaded before anything is recorded, so the proposals reflect
        // the database as it stood at the start of the run.
        const OverviewData data = load_overview_data(db);
        const MatchHistory history = load_match_history(db);
        MatchSettings settings;
        // The date comes from the program's clock, the same source that set_clock can fix, not
        // straight from the system.
        settings.today = clock_today();
        settings.currency = portfolio_currency(db);
        std::vector<LineProposal> proposals = match_statement(*read.statement, data, history, settings);

        int recorded_now = 0;
        // Only certain proposals are passed on; likely and possible ones are printed but never
        // written. Afterwards the certain ones are marked Recorded, so both the printed lines and
        // the counts show the new state: with 5 lines of which 2 were certain, the summary has
        // certain 0, and those 2 count under recorded.
        if (apply) {
            std::vector<AcceptedLine> accepted;
            for (const LineProposal& p : proposals)
                if (p.outcome == MatchOutcome::Certain) accepted.push_back({p.line, p.fingerprint, p.contract_id, p.months});
            const RecordResult result = record_statement_lines(db, accepted, QFileInfo(statement_path).fileName());
            // This is the recorder's own count for this run, while "recorded" in the summary
            // counts proposals by their final outcome.
            recorded_now = result.lines;
            for (LineProposal& p : proposals)
                if (p.outcome == MatchOutcome::Certain) p.outcome = MatchOutcome::Recorded;
        }

        // Indexing the map with an outcome that never occurred yields 0, so the summary carries
        // every outcome listed below even for an empty statement.
        std::map<MatchOutcome, int> counts;
        for (const LineProposal& p : proposals) {
            ++counts[p.outcome];
            std::printf("%s\n", proposal_json(p).c_str());
        }
        JsonLine summary;
        summary.integer("lines", static_cast<long long>(proposals.size()));
        for (const MatchOutcome o : {MatchOutcome::Certain, MatchOutcome::Likely, MatchOutcome::Possible,
                                     MatchOutcome::None, MatchOutcome::Recorded, MatchOutcome::Skipped})
            summary.integer(outcome_code(o).toLatin1().constData(), counts[o]);
        summary.boolean("applied", apply);
        summary.integer("recorded_now", recorded_now);
        JsonLine line;
        line.raw("summary", summary.str());
        std::printf("%s\n", line.str().c_str());
        return 0;
    } catch (const SQLite::Exception& e) {
        // A file that is not a database is an unreadable file too.
        const int code = e.getErrorCode() == SQLITE_NOTADB || e.getErrorCode() == SQLITE_CANTOPEN ? 2 : 1;
        return fail(code, QStringLiteral("%1: line 0: %2").arg(database, QString::fromUtf8(e.what())));
    }
}

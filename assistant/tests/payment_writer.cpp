// Writes payments into a database the way the main program does while the
// Assistant reads it: a fresh connection per payment with a 5-second wait on
// locks, BEGIN IMMEDIATE, one INSERT, COMMIT, close. Runs for the given time
// and prints one JSON line: writes made, writes failed, the longest and the
// mean time a write took (from BEGIN to the end of COMMIT).
//   assistant_payment_writer DATABASE MILLISECONDS CONTRACT_ID
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE MILLISECONDS CONTRACT_ID\n", argv[0]);
        return 2;
    }
    const std::string database = argv[1];
    const auto run_for = std::chrono::milliseconds(std::atoll(argv[2]));
    const long long contract_id = std::atoll(argv[3]);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    long writes = 0, failures = 0;
    double longest_ms = 0, total_ms = 0;
    while (clock::now() - start < run_for) {
        sqlite3* db = nullptr;
        if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
            ++failures;
            sqlite3_close(db);
            continue;
        }
        sqlite3_busy_timeout(db, 5000);
        exec(db, "PRAGMA foreign_keys = ON");
        const auto begin = clock::now();
        bool ok = exec(db, "BEGIN IMMEDIATE");
        if (ok) {
            const std::string insert =
                "INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_method) VALUES (" +
                std::to_string(contract_id) + ", '01/01/2026', " + std::to_string(100 + writes % 50) +
                ", '01/2026', 'cash')";
            ok = exec(db, insert.c_str()) && exec(db, "COMMIT");
            if (!ok) exec(db, "ROLLBACK");
        }
        const double took = std::chrono::duration<double, std::milli>(clock::now() - begin).count();
        sqlite3_close(db);
        if (ok) {
            ++writes;
            total_ms += took;
            if (took > longest_ms) longest_ms = took;
        } else {
            ++failures;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("{\"writes\": %ld, \"failures\": %ld, \"longest_ms\": %.2f, \"mean_ms\": %.3f}\n", writes, failures,
                longest_ms, writes ? total_ms / writes : 0.0);
    return failures == 0 ? 0 : 1;
}

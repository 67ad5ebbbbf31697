// Reads a database the way the companion program does: opened read-only, one
// query at a time with no statement or transaction kept between reads, a
// busy timeout on a lock, and a look at the file's modification time every
// poll interval; when it changed, it reconnects and reads again. It shares
// no code with the program, as the companion does not.
//
// Usage: zelvanor-poll-reader DATABASE LOG_FILE POLL_MS RUN_MS
// Log lines: "R <unix ms when the read ended> <highest payment id> <payments> <read ms>"
//            "E <message>" for a read that failed; "X <unix ms>" when it stops.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

// The companion's wait for a lock: SQLite's own handler backs off to 100 ms
// between tries, and a writer committing again and again can keep a reader
// out for the whole wait; trying every millisecond finds the gaps between
// commits. The wait still ends after 5 seconds.
int wait_for_lock(void* started_at, int attempts) {
    auto* start = static_cast<long long*>(started_at);
    if (attempts == 0) *start = now_ms();
    if (now_ms() - *start >= 5000) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

struct timespec modified(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) return {};
    return info.st_mtim;
}

bool same(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: zelvanor-poll-reader DATABASE LOG_FILE POLL_MS RUN_MS\n");
        return 2;
    }
    const char* path = argv[1];
    FILE* log = std::fopen(argv[2], "w");
    if (!log) return 2;
    const int poll_ms = std::atoi(argv[3]);
    const long long end = now_ms() + std::atoll(argv[4]);
    const std::string uri = std::string("file:") + path + "?mode=ro";

    struct timespec seen {};
    bool first = true;
    while (now_ms() < end) {
        const struct timespec current = modified(path);
        if (first || !same(current, seen)) {
            first = false;
            seen = current;
            const long long started = now_ms();
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            long long highest = 0, count = 0;
            if (rc == SQLITE_OK) {
                static long long lock_wait_start = 0;
                sqlite3_busy_handler(db, wait_for_lock, &lock_wait_start);
                sqlite3_stmt* q = nullptr;
                rc = sqlite3_prepare_v2(db,
                    "SELECT COALESCE(MAX(p.id), 0), COUNT(*) FROM payments p "
                    "JOIN contracts c ON c.id = p.contract_id", -1, &q, nullptr);
                if (rc == SQLITE_OK) {
                    rc = sqlite3_step(q);
                    if (rc == SQLITE_ROW) {
                        highest = sqlite3_column_int64(q, 0);
                        count = sqlite3_column_int64(q, 1);
                        rc = SQLITE_OK;
                    }
                }
                sqlite3_finalize(q);
            }
            if (rc == SQLITE_OK)
                std::fprintf(log, "R %lld %lld %lld %lld\n", now_ms(), highest, count, now_ms() - started);
            else
                std::fprintf(log, "E %s\n", db ? sqlite3_errmsg(db) : "cannot open");
            std::fflush(log);
            sqlite3_close(db);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
    }
    std::fprintf(log, "X %lld\n", now_ms());
    std::fclose(log);
    return 0;
}

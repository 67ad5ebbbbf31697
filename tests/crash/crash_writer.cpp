// A writer that works on a data folder the way the program does (its own
// connection per operation, BEGIN IMMEDIATE, one transaction per action) and
// that tests kill at random moments. After each commit returns it appends a
// line to its log and flushes it to disk, so the test knows exactly what had
// been committed when the process died:
//   P <n> <id> <ms>  payment "crash-p-<n>" (row <id>) committed at <ms> (Unix time); <n> is SEED_ACTION
//   c <id> <cents>   about to set contract <id>'s rent; C <id> <cents> after the commit
//   B <n> <k>        bulk entry "crash-b-<n>-<i>-of-<k>" (k payments) committed
//   W <ms>           the longest wait for the write lock so far
//
// Usage: zelvanor-crash-writer DATA_FOLDER LOG_FILE SEED [MAX_ACTIONS | spill]
// With "spill" it writes a large bulk entry with a tiny page cache, so pages
// reach the database file before the commit, logs "H" and waits to be
// killed: the file is then left with a hot journal, as after a power cut.
#include "database/connection.h"
#include "database/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

FILE* g_log = nullptr;

void log_line(const QString& line) {
    const QByteArray bytes = (line + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), g_log);
    std::fflush(g_log);
    fsync(fileno(g_log));
}

qint64 g_longest_wait_ms = 0;

// Takes the write lock and reports how long that took.
struct TimedWrite {
    explicit TimedWrite(SQLite::Database& db) : timer(), transaction((timer.start(), db)) {
        const qint64 waited = timer.elapsed();
        if (waited > g_longest_wait_ms) {
            g_longest_wait_ms = waited;
            log_line(QStringLiteral("W %1").arg(waited));
        }
    }
    QElapsedTimer timer;
    WriteTransaction transaction;
};

void insert_payment(SQLite::Database& db, qint64 contract_id, const QString& month, double amount,
                    const QString& reference) {
    SQLite::Statement q(db,
        "INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_method, "
        "reference_number, notes, payment_type) VALUES (?, '15/12/2026', ?, ?, 'cash', ?, ?, 'rent')");
    q.bind(1, static_cast<int64_t>(contract_id));
    q.bind(2, amount);
    q.bind(3, month.toStdString());
    q.bind(4, reference.toStdString());
    // A long note makes every write touch several pages, so a kill can land
    // in the middle of one.
    q.bind(5, std::string(1500, 'n'));
    q.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: zelvanor-crash-writer DATA_FOLDER LOG_FILE SEED [MAX_ACTIONS]\n");
        return 2;
    }
    init_data_store(QString::fromLocal8Bit(argv[1]));
    g_log = std::fopen(argv[2], "a");
    if (!g_log) return 2;
    std::mt19937_64 random(std::stoull(argv[3]));
    if (argc > 4 && std::string(argv[4]) == "spill") {
        SQLite::Database db = get_connection();
        db.exec("PRAGMA cache_size = 2");
        WriteTransaction transaction(db);
        for (int i = 0; i < 3000; ++i)
            insert_payment(db, 1, "01/2026", 1.0, QStringLiteral("crash-s-%1").arg(i));
        log_line("H");
        for (;;) QThread::sleep(1);
    }
    const long max_actions = argc > 4 ? std::stol(argv[4]) : -1;

    std::vector<qint64> contracts;
    {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT id FROM contracts ORDER BY id");
        while (q.executeStep()) contracts.push_back(q.getColumn(0).getInt64());
    }
    if (contracts.empty()) return 2;
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };

    for (long action = 0; max_actions < 0 || action < max_actions; ++action) {
        // Actions are numbered per run (the seed), so runs on one database
        // never share a reference.
        const QString run_action = QStringLiteral("%1_%2").arg(QString::fromLatin1(argv[3])).arg(action);
        const qint64 contract = contracts[pick(contracts.size())];
        const QString month = QStringLiteral("%1/2026").arg(int(pick(12)) + 1, 2, 10, QChar('0'));
        try {
            switch (pick(3)) {
            case 0: {
                SQLite::Database db = get_connection();
                TimedWrite write(db);
                insert_payment(db, contract, month, 100 + double(pick(90000)) / 100,
                               QStringLiteral("crash-p-%1").arg(run_action));
                const qint64 id = db.getLastInsertRowid();
                write.transaction.commit();
                log_line(QStringLiteral("P %1 %2 %3").arg(run_action).arg(id).arg(QDateTime::currentMSecsSinceEpoch()));
                break;
            }
            case 1: {
                const int cents = 40000 + int(pick(60000));
                log_line(QStringLiteral("c %1 %2").arg(contract).arg(cents));
                SQLite::Database db = get_connection();
                TimedWrite write(db);
                SQLite::Statement q(db, "UPDATE contracts SET monthly_rent = ?, notes = ? WHERE id = ?");
                q.bind(1, cents / 100.0);
                q.bind(2, std::string(800 + pick(800), 'e'));
                q.bind(3, static_cast<int64_t>(contract));
                q.exec();
                write.transaction.commit();
                log_line(QStringLiteral("C %1 %2").arg(contract).arg(cents));
                break;
            }
            default: {
                const int count = 3 + int(pick(10));
                SQLite::Database db = get_connection();
                TimedWrite write(db);
                for (int i = 0; i < count; ++i)
                    insert_payment(db, contracts[pick(contracts.size())], month, 250.0,
                                   QStringLiteral("crash-b-%1-%2-of-%3").arg(run_action).arg(i).arg(count));
                write.transaction.commit();
                log_line(QStringLiteral("B %1 %2").arg(run_action).arg(count));
                break;
            }
            }
        } catch (const std::exception& e) {
            // A failure the program would show in a message box: the test
            // counts these as errors.
            log_line(QStringLiteral("E %1").arg(QString::fromUtf8(e.what())));
        }
    }
    return 0;
}

// Years of rent records live in one file: a killed process, a reader polling
// the file beside the writer, or a backup taken mid-write must never lose a
// committed payment or leave a damaged or half-written database.
//
// The trials here are short so the whole suite stays quick; set
// ZELVANOR_KILL_TRIALS (for instance 100) and ZELVANOR_READER_SECONDS for
// the long runs.
#include "core/backup.h"
#include "database/connection.h"
#include "database/paths.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <cmath>
#include <random>

namespace {

int env_number(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

QStringList log_lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

std::string integrity(SQLite::Database& db) {
    SQLite::Statement q(db, "PRAGMA integrity_check");
    return q.executeStep() ? q.getColumn(0).getString() : std::string("no answer");
}

class CrashSafetyTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        for (int i = 0; i < 4; ++i)
            insert_contract(insert_property(QString("Α%1").arg(i)), insert_tenant(QString("Ένοικος %1").arg(i)));
        log_ = QDir(data_dir()).filePath("writer.log");
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT id, monthly_rent FROM contracts");
        while (q.executeStep())
            initial_rents_[q.getColumn(0).getInt64()] = {int(std::lround(q.getColumn(1).getDouble() * 100))};
    }

    // Waits until the writer has logged something new, so a kill lands in
    // the middle of its work rather than during its start-up.
    void wait_for_work(qsizetype lines_before) {
        for (int i = 0; i < 500 && log_lines(log_).size() <= lines_before; ++i) QThread::msleep(10);
    }

    QProcess* start_writer(quint64 seed, long max_actions = -1) {
        auto* writer = new QProcess();
        QStringList arguments{data_dir(), log_, QString::number(seed)};
        if (max_actions > 0) arguments << QString::number(max_actions);
        writer->start(ZELVANOR_CRASH_WRITER, arguments);
        EXPECT_TRUE(writer->waitForStarted(5000));
        return writer;
    }

    // Everything the writer's log says was committed is in the database, and
    // nothing is half there.
    void expect_committed_work_kept() {
        SQLite::Database db = get_connection();
        ASSERT_EQ(integrity(db), "ok");

        QSet<QString> references;
        QHash<QString, int> bulk_rows;  // bulk number -> rows present
        QHash<QString, int> bulk_size;
        SQLite::Statement q(db, "SELECT reference_number FROM payments WHERE reference_number LIKE 'crash-%'");
        while (q.executeStep()) {
            const QString reference = column_text(q.getColumn(0));
            references.insert(reference);
            if (reference.startsWith("crash-b-")) {
                const QStringList parts = reference.split('-');  // crash b n i of k
                ++bulk_rows[parts[2]];
                bulk_size[parts[2]] = parts[5].toInt();
            }
        }
        // A bulk entry is all or nothing, logged or not.
        for (auto it = bulk_rows.cbegin(); it != bulk_rows.cend(); ++it)
            EXPECT_EQ(it.value(), bulk_size.value(it.key())) << "bulk entry " << it.key().toStdString();

        // contract -> committed cents, then the attempts after it
        QHash<qint64, QList<int>> rent_after_last_commit = initial_rents_;
        for (const QString& line : log_lines(log_)) {
            const QStringList f = line.split(' ');
            if (f[0] == "P") {
                EXPECT_TRUE(references.contains("crash-p-" + f[1])) << "payment " << line.toStdString();
            } else if (f[0] == "B") {
                EXPECT_EQ(bulk_rows.value(f[1]), f[2].toInt()) << "bulk " << line.toStdString();
            } else if (f[0] == "c") {
                rent_after_last_commit[f[1].toLongLong()].append(f[2].toInt());
            } else if (f[0] == "C") {
                rent_after_last_commit[f[1].toLongLong()] = {f[2].toInt()};
            } else if (f[0] == "E") {
                ADD_FAILURE() << "the writer met an error: " << line.toStdString();
            }
        }
        // A contract's rent is its last committed value, or one that was being
        // written when the process died (its commit may have landed unlogged).
        SQLite::Statement rents(db, "SELECT id, monthly_rent FROM contracts");
        while (rents.executeStep()) {
            const auto it = rent_after_last_commit.constFind(rents.getColumn(0).getInt64());
            if (it == rent_after_last_commit.constEnd()) continue;
            const int cents = int(std::lround(rents.getColumn(1).getDouble() * 100));
            EXPECT_TRUE(it->contains(cents)) << "contract " << it.key() << " rent " << cents;
        }
    }

    QString log_;
    QHash<qint64, QList<int>> initial_rents_;
};

TEST_F(CrashSafetyTest, KilledAtRandomMomentsTheDatabaseKeepsEveryCommit) {
    const int trials = env_number("ZELVANOR_KILL_TRIALS", 5);
    std::mt19937 random(20261215);
    int payments_logged = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        const qsizetype lines_before = log_lines(log_).size();
        std::unique_ptr<QProcess> writer(start_writer(1000 + trial));
        wait_for_work(lines_before);
        QThread::msleep(random() % 300);
        writer->kill();  // SIGKILL: no handler, no clean-up
        writer->waitForFinished(5000);
        ASSERT_EQ(writer->exitStatus(), QProcess::CrashExit) << "the writer ended before it was killed";
        expect_committed_work_kept();
        if (HasFailure()) break;
    }
    for (const QString& line : log_lines(log_)) payments_logged += line.startsWith("P ") ? 1 : 0;
    EXPECT_GT(payments_logged, 0);
    std::printf("[ kill trials ] %d trials survived, %d logged payments checked after every trial\n", trials,
                payments_logged);
}

TEST_F(CrashSafetyTest, AReaderPollingBesideTheWriterSeesEveryChangeWithoutErrors) {
    constexpr int POLL_MS = 200;
    const int seconds = env_number("ZELVANOR_READER_SECONDS", 3);
    const QString reader_log = QDir(data_dir()).filePath("reader.log");
    QProcess reader;
    reader.start(ZELVANOR_POLL_READER, {DATABASE_FILE(), reader_log, QString::number(POLL_MS),
                                        QString::number(seconds * 1000)});
    ASSERT_TRUE(reader.waitForStarted(5000));
    std::unique_ptr<QProcess> writer(start_writer(7));
    // The writer is stopped only after the reader: a killed writer leaves a
    // journal that a read-only connection cannot roll back (the companion
    // shows that in its status line until the program opens the file again).
    ASSERT_TRUE(reader.waitForFinished(seconds * 1000 + 15000));
    writer->kill();
    writer->waitForFinished(5000);

    struct Read { qint64 at; qint64 highest; };
    QList<Read> reads;
    qint64 reader_stopped = 0;
    for (const QString& line : log_lines(reader_log)) {
        const QStringList f = line.split(' ');
        if (f[0] == "E") ADD_FAILURE() << "the reader met an error: " << line.toStdString();
        if (f[0] == "R") reads.append({f[1].toLongLong(), f[2].toLongLong()});
        if (f[0] == "X") reader_stopped = f[1].toLongLong();
    }
    ASSERT_GT(reader_stopped, 0);
    qint64 longest_wait = 0;
    int commits = 0;
    for (const QString& line : log_lines(log_)) {
        const QStringList f = line.split(' ');
        if (f[0] == "E") ADD_FAILURE() << "the writer met an error: " << line.toStdString();
        if (f[0] == "W") longest_wait = qMax(longest_wait, f[1].toLongLong());
        if (f[0] != "P") continue;
        ++commits;
        // Seen by a read that ended within one poll of the commit (with
        // room for a busy two-core machine).
        const qint64 id = f[2].toLongLong(), committed = f[3].toLongLong();
        if (committed > reader_stopped - POLL_MS - 1000) continue;  // the reader had stopped polling
        const bool seen = std::any_of(reads.cbegin(), reads.cend(), [&](const Read& r) {
            return r.highest >= id && r.at <= committed + POLL_MS + 1000;
        });
        EXPECT_TRUE(seen) << "payment row " << id << " was not seen within one poll";
    }
    EXPECT_GT(commits, 0);
    EXPECT_LT(longest_wait, 5000) << "the writer waited for the lock as long as the busy timeout";
    std::printf("[ reader ] %d commits, %lld reads, longest wait for the write lock %lld ms\n", commits,
                static_cast<long long>(reads.size()), static_cast<long long>(longest_wait));
}

TEST_F(CrashSafetyTest, ABackupTakenWhileTheWriterRunsIsConsistent) {
    std::unique_ptr<QProcess> writer(start_writer(11));
    QStringList backups;
    for (int i = 0; i < 8; ++i) {
        QThread::msleep(60);
        backups << create_backup(QDir(data_dir()).filePath(QString("fire%1").arg(i)));
    }
    writer->kill();
    writer->waitForFinished(5000);
    for (const QString& backup : backups) {
        SCOPED_TRACE(backup.toStdString());
        EXPECT_TRUE(check_restorable_database(backup).isEmpty()) << check_restorable_database(backup).toStdString();
        SQLite::Database db(backup.toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(integrity(db), "ok");
        // Nothing of a bulk entry is half in a backup either.
        SQLite::Statement q(db,
            "SELECT COUNT(*) FROM (SELECT substr(reference_number, 1, instr(substr(reference_number, 9), '-') + 8) AS n, "
            "COUNT(*) AS c, MAX(CAST(substr(reference_number, instr(reference_number, '-of-') + 4) AS INTEGER)) AS k "
            "FROM payments WHERE reference_number LIKE 'crash-b-%' GROUP BY n) WHERE c <> k");
        ASSERT_TRUE(q.executeStep());
        EXPECT_EQ(q.getColumn(0).getInt(), 0);
        EXPECT_FALSE(QFile::exists(backup + "-journal"));
    }
}

TEST_F(CrashSafetyTest, ABackupAfterAWriterDiedMidCommitHoldsTheStateBeforeIt) {
    insert_payment(1, "12/2026", 480);
    auto writer = std::make_unique<QProcess>();
    writer->start(ZELVANOR_CRASH_WRITER, {data_dir(), log_, "5", "spill"});
    ASSERT_TRUE(writer->waitForStarted(5000));
    for (int i = 0; i < 1000 && !log_lines(log_).contains("H"); ++i) QThread::msleep(20);
    ASSERT_TRUE(log_lines(log_).contains("H"));
    writer->kill();
    writer->waitForFinished(5000);
    // The file now holds pages of an unfinished transaction, with the
    // journal that undoes them beside it.
    ASSERT_TRUE(QFile::exists(DATABASE_FILE() + "-journal"));

    const QString backup = create_backup(QDir(data_dir()).filePath("after_crash"));
    SQLite::Database db(backup.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(integrity(db), "ok");
    SQLite::Statement q(db, "SELECT COUNT(*), SUM(reference_number LIKE 'crash-s-%') FROM payments");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(q.getColumn(0).getInt(), 1);
    EXPECT_EQ(q.getColumn(1).getInt(), 0);
}

}  // namespace

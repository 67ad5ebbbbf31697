// The main program writing while the Assistant reads: no error on either
// side, nothing lost, and the file never touched by the reader.
#include "support.h"
#include "database.h"
#include "window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
qint64 payment_rows(const QString& database) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM payments", -1, &statement, nullptr);
    const qint64 rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}
}  // namespace

TEST(AssistantConcurrency, ReaderRefreshesWhileTheMainProgramWritesPayments) {
    MainFolder folder;
    // A larger portfolio can be given from outside (a copy is used).
    const QString portfolio = qEnvironmentVariable("ASSISTANT_CONCURRENCY_DB");
    if (portfolio.isEmpty())
        make_fixture_database(folder.database());
    else
        ASSERT_TRUE(QFile::copy(portfolio, folder.database()));
    AssistantWindow window;
    window.build_ui();
    window.select_contract_row(1);
    ASSERT_TRUE(window.state().selected_contract.has_value());
    const QByteArray run_ms = qEnvironmentVariableIsEmpty("ASSISTANT_CONCURRENCY_MS") ? QByteArray("4000") : qgetenv("ASSISTANT_CONCURRENCY_MS");

    const qint64 rows_before = payment_rows(folder.database());
    QProcess writer;
    writer.start(PAYMENT_WRITER, {folder.database(), QString::fromLatin1(run_ms),
                                  QString::number(*window.state().selected_contract)});
    ASSERT_TRUE(writer.waitForStarted());
    qint64 reads = 0, errors = 0, longest_refresh_ms = 0;
    QStringList error_texts;
    Connection last = window.state().connection;
    while (writer.state() != QProcess::NotRunning) {
        // The file check as the window runs it, only faster than every 2 s.
        QElapsedTimer refresh;
        refresh.start();
        window.poll_for_changes();
        if (window.state().connection != last) {
            last = window.state().connection;
            ++reads;
            longest_refresh_ms = std::max(longest_refresh_ms, refresh.elapsed());
        }
        if (window.status_is_error()) {
            ++errors;
            error_texts << window.status_text();
        }
        QTest::qWait(5);
    }
    writer.waitForFinished(10000);
    const QByteArray report = writer.readAllStandardOutput().trimmed();
    const QJsonObject figures = QJsonDocument::fromJson(report).object();
    std::cout << "[ figures  ] writer " << report.constData() << ", assistant reads " << reads
              << " (longest refresh " << longest_refresh_ms << " ms), read errors " << errors << "\n";

    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().constData();
    EXPECT_EQ(figures.value("failures").toInt(-1), 0);
    EXPECT_GT(figures.value("writes").toInt(), 0);
    EXPECT_EQ(payment_rows(folder.database()) - rows_before, figures.value("writes").toInteger());
    EXPECT_EQ(errors, 0) << qPrintable(error_texts.join('\n'));
    EXPECT_GT(reads, 0);
    // A reader holds the file for one query at most: no write comes near
    // the writer's 5-second wait for a lock (a reader holding the file
    // across its refreshes would make writes fail). The ceiling leaves room
    // for a busy machine that delays the writer, never for a held lock.
    EXPECT_LT(figures.value("longest_ms").toDouble(), 2500.0);

    // The reader alone never changes the file, whatever it reads.
    const FileStamp after_writes = stamp_of(folder.database());
    for (int i = 0; i < 5; ++i) {
        window.build_ui();
        window.select_contract_row(1);
    }
    EXPECT_EQ(stamp_of(folder.database()), after_writes);
    EXPECT_FALSE(QFile::exists(folder.database() + "-journal"));
}

TEST(AssistantConcurrency, ALockThatOutlastsTheWaitFailsTheReadAfterFiveSeconds) {
    MainFolder folder;
    make_fixture_database(folder.database());
    Connection reader = open_database();
    ASSERT_TRUE(reader);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.database()).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer waited;
    waited.start();
    try {
        fetch_contracts_list(*reader);
        ADD_FAILURE() << "the read must fail while the lock is held";
    } catch (const QueryError& error) {
        EXPECT_STREQ(error.what(), "database is locked");
    }
    // A busy machine only delays the end of the wait, never brings it
    // forward: the lower bound is exact, the upper one a generous ceiling
    // for a wait that does not end on its own.
    EXPECT_GE(waited.elapsed(), READ_LOCK_WAIT_MS - 50);
    EXPECT_LT(waited.elapsed(), 2 * READ_LOCK_WAIT_MS);
    // Released: the same connection reads again at once, without sitting
    // out another wait.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    waited.restart();
    EXPECT_EQ(fetch_contracts_list(*reader).size(), 2);
    EXPECT_LT(waited.elapsed(), READ_LOCK_WAIT_MS / 2);
}

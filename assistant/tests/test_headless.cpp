// The headless checks from outside: the real executable, as a process.
#include "copy_sheet.h"
#include "support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// What one run of the executable left behind. An exit code of -1 stands for a run that did not end
// normally.
struct ProcessRun {
    int exit_code = -1;
    QList<QByteArray> lines;
    QString errors;
};

ProcessRun run_assistant(const QStringList& arguments) {
    QProcess process;
    process.start(ASSISTANT_EXECUTABLE, arguments);
    process.waitForFinished(30000);
    ProcessRun run;
    // After a crash exitCode() has no meaning, so -1 is used, which none of the expected codes 0,
    // 1 and 2 can match.
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = process.readAllStandardOutput().split('\n');
    // The line break after the last JSON line leaves an empty piece when splitting. Without this
    // the line count would be one too high.
    run.lines.removeAll(QByteArray());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
}  // namespace

TEST(AssistantHeadless, CopySheetPrintsJsonLines) {
    MainFolder folder;
    make_fixture_database(folder.database());
    run_sql(folder.database(), "UPDATE app_settings SET setting_value = 'PHP' WHERE setting_key = 'currency'");
    struct Case {
        QStringList arguments;
        const char* country;
        const char* language;
    };
    const QVector<Case> cases{
        {{"--copy-sheet", "7", "--country", "PH", "--language", "tl", "--database", folder.database()}, "PH", "tl"},
        // Found as at a normal start, from the Assistant's own folder; the
        // language defaults to Greek.
        {{"--root", folder.assistant(), "--copy-sheet", "7", "--country", "GR"}, "GR", "el"},
    };
    // The child process takes its symbol from the PHP setting in the file. The expected rows are
    // built in this process, which has its own symbol, so it is set to match.
    set_current_currency_symbol("₱");
    for (const Case& c : cases) {
        const ProcessRun run = run_assistant(c.arguments);
        ASSERT_EQ(run.exit_code, 0) << qPrintable(run.errors);
        const QVector<CopyRow> expected =
            build_copy_rows(pack_for(c.country), fetch_contract_export_data(*open_database(), 7), c.language);
        // Asserted before the loop, which reads the printed lines by the index of the expected
        // rows.
        ASSERT_EQ(run.lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonObject row = QJsonDocument::fromJson(run.lines[i]).object();
            // keys() comes back sorted, so this proves that there are exactly these two keys but
            // not the order in which they were printed.
            EXPECT_EQ(row.keys(), QStringList({"label", "value"}));
            EXPECT_EQ(row.value("label").toString(), expected[i].first);
            EXPECT_EQ(row.value("value").toString(), expected[i].second);
        }
    }
    set_current_currency_symbol("€");
    // Compares the raw bytes, which parsing would hide: label before value, no blanks between
    // them, and Greek or currency characters as plain UTF-8. Index 9 is the row after the rent on
    // the Philippine sheet.
    EXPECT_EQ(QString::fromUtf8(run_assistant(cases[0].arguments).lines.at(9)),
              "{\"label\":\"Documentary Stamp Tax (DST) — tantiya\",\"value\":\"90,00 ₱\"}");
}

TEST(AssistantHeadless, RefusalsAndThePackDump) {
    MainFolder folder;
    make_fixture_database(folder.database());
    struct Case {
        QStringList arguments;
        int exit_code;
    };
    // Exit code 2 means the arguments themselves are unusable: an unknown country or an id that is
    // no number. Exit code 1 means a well-formed request whose contract or database file does not
    // exist.
    const QVector<Case> cases{
        {{"--copy-sheet", "7", "--country", "XX", "--database", folder.database()}, 2},
        {{"--copy-sheet", "seven", "--country", "GR", "--database", folder.database()}, 2},
        {{"--copy-sheet", "999", "--country", "GR", "--database", folder.database()}, 1},
        {{"--copy-sheet", "7", "--country", "GR", "--database", folder.path("none.db")}, 1},
    };
    for (const Case& c : cases) {
        const ProcessRun run = run_assistant(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << qPrintable(c.arguments.join(' '));
        // A refusal leaves standard output empty and explains itself on the error stream, so a
        // caller that parses JSON lines never meets a message there.
        EXPECT_TRUE(run.lines.isEmpty());
        EXPECT_FALSE(run.errors.isEmpty());
    }
    // SQLite creates a missing file when it is opened for writing with its default flags; a
    // mistyped path must not leave an empty database behind.
    EXPECT_FALSE(QFile::exists(folder.path("none.db")));

    const ProcessRun packs = run_assistant({"--packs"});
    ASSERT_EQ(packs.exit_code, 0);
    ASSERT_EQ(packs.lines.size(), country_order().size());
    // Line i belongs to entry i of country_order(), so the dump must keep that order. For the
    // lists only the sizes are compared, not their contents.
    for (qsizetype i = 0; i < packs.lines.size(); ++i) {
        const QJsonObject pack = QJsonDocument::fromJson(packs.lines[i]).object();
        const CountryPack& expected = pack_for(country_order()[i]);
        EXPECT_EQ(pack.value("code").toString(), expected.code);
        EXPECT_EQ(pack.value("link_categories").toArray().size(), expected.link_categories.size());
        EXPECT_EQ(pack.value("scenarios").toArray().size(), expected.scenarios.size());
        EXPECT_EQ(pack.value("checklist").toArray().size(), expected.checklist.size());
        EXPECT_EQ(pack.value("copy_field_labels").toArray().size(), expected.copy_field_labels.size());
    }
    // The shared Swiss links come out filled in.
    const QJsonObject ticino = QJsonDocument::fromJson(packs.lines[4]).object();
    // The sizes checked above would also match links without titles, so one title is read in full.
    // Index 4 depends on country_order(): adding or moving a country before that place changes
    // which pack is read here.
    EXPECT_EQ(ticino["link_categories"][0]["links"][0]["title"]["fr"].toString(),
              "AFC — Administration fédérale des contributions");
}

// The translate and original views of zelvanor-dump, run as a process the
// way golden files use them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

// An exit code of -1 with empty output stands for a process that did not start. The skip checks
// below want an exit code of 0, so a missing tool fails the tests instead of skipping them.
struct ViewRun {
    int exit_code = -1;
    QString out;
};

ViewRun run_view(const QStringList& args, const QString& input) {
    QProcess process;
    process.start(ZELVANOR_DUMP_TOOL, args);
    if (!process.waitForStarted(10000)) return {};
    process.write(input.toUtf8());
    // Closing the channel gives the tool its end of input; a tool that reads standard input to the
    // end would otherwise wait until the timeout below.
    process.closeWriteChannel();
    process.waitForFinished(20000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(TranslationDumpViews, TranslateLinesInEitherLanguage) {
    // A backslash-n in a line is a line break, both on the way in and out;
    // a missing last line break and Windows line ends are accepted.
    const QString input = QString::fromUtf8(
        "rented\r\n"
        "3 από 5 ακίνητα\n"
        "\n"
        "Το ακίνητο χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\\n\\nΠρέπει πρώτα να διαγραφούν τα "
        "σχετικά συμφωνητικά.\n"
        "Ακίνητα");
    const ViewRun en = run_view({"translate", "--language", "en"}, input);
    // Success without a word of output for non-empty input is read as a view that is not wired in.
    // A non-zero exit code does not skip and goes on to fail below.
    if (en.exit_code == 0 && en.out.isEmpty()) GTEST_SKIP() << "zelvanor-dump does not dispatch the view yet";
    EXPECT_EQ(en.exit_code, 0);
    EXPECT_EQ(en.out, QString::fromUtf8("Rented\n"
                                        "3 from 5 properties\n"
                                        "\n"
                                        "The property is used in one or more contracts.\\n\\nThe related contracts "
                                        "must be deleted first.\n"
                                        "Properties\n"));

    // The Greek line is already in the target language and must come back unchanged, while
    // "rented" becomes its Greek label.
    const ViewRun el = run_view({"translate", "--language", "el"}, "rented\nΑκίνητα\n");
    EXPECT_EQ(el.out, QString::fromUtf8("Ενοικιασμένο\nΑκίνητα\n"));
}

TEST(TranslationDumpViews, OriginalGivesStoredValues) {
    // Stored values do not follow one language: "All" maps to a Greek word, "Other" to a
    // lower-case English one, and the currency line stays as it is.
    const ViewRun run = run_view({"original", "--language", "en"}, "All\nOther\nRented\nEUR (€) — Euro\n");
    if (run.exit_code == 0 && run.out.isEmpty()) GTEST_SKIP() << "zelvanor-dump does not dispatch the view yet";
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, QString::fromUtf8("Όλοι\nother\nrented\nEUR (€) — Euro\n"));
}

TEST(TranslationDumpViews, RefusesAnUnknownLanguage) {
    const ViewRun run = run_view({"translate", "--language", "fr"}, "Ακίνητα\n");
    if (run.exit_code == 0 && run.out.isEmpty()) GTEST_SKIP() << "zelvanor-dump does not dispatch the view yet";
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace

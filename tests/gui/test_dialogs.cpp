// The dialog layer under a script: nothing is shown, questions take the
// queued answers, every message is recorded as the user would read it.
#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "languages/language.h"

namespace {

// Runs the dialog functions against DialogScript, which hands out queued answers and keeps a
// record of what would have been shown. A test queues its answers first, calls the ask or show
// functions, then reads the return values, the records in shown() and the complaints in
// problems(). The queue and the records are static and shared by the whole process, so the
// fixture's ScopedDialogScript bounds them to one test. The language is set to Greek before and
// after, because several tests switch it to English.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("el"); }
    void TearDown() override { set_language("el"); }
    ScopedDialogScript script_;
};

TEST_F(DialogsTest, ScriptedAnswersAreConsumedInOrder) {
    // The answers are queued in the order of the seven calls below, and their kinds have to match.
    // The sixth, a cancel, goes to the save dialog, which therefore returns an empty path.
    DialogScript::push_yes();
    DialogScript::push_no();
    DialogScript::push_answer(DialogAnswer::ok());
    DialogScript::push_file("/data/photo.png");
    DialogScript::push_files({"/data/a.pdf", "/data/b.pdf"});
    DialogScript::push_cancel();
    DialogScript::push_folder("/backups");
    ASSERT_EQ(DialogScript::pending_answers(), 7);

    EXPECT_TRUE(ask_yes_no(nullptr, "Διαγραφή", "Θέλεις να διαγράψεις το συμφωνητικό;"));
    EXPECT_FALSE(ask_yes_no(nullptr, "Επαναφορά", "Θα αντικατασταθεί η τρέχουσα βάση. Να συνεχίσω;"));
    EXPECT_TRUE(ask_ok_cancel(nullptr, "Zelvanor", "OK?"));
    EXPECT_EQ(ask_open_file(nullptr, {"Φωτογραφία", {}, {}, {}, {{"Εικόνες", "*.png *.jpg"}}}), "/data/photo.png");
    EXPECT_EQ(ask_open_files(nullptr, {"Αρχεία", {}, {}, {}, {}}), (QStringList{"/data/a.pdf", "/data/b.pdf"}));
    EXPECT_EQ(ask_save_file(nullptr, {"PDF", "/reports", "Έσοδα ανά μήνα.pdf", ".pdf", {{"PDF", "*.pdf"}}}), "");
    EXPECT_EQ(ask_folder(nullptr, {"Φάκελος", {}, {}, {}, {}}), "/backups");

    EXPECT_EQ(DialogScript::pending_answers(), 0);
    EXPECT_TRUE(DialogScript::problems().isEmpty()) << DialogScript::problems().join("\n").toStdString();

    const QList<DialogRecord>& shown = DialogScript::shown();
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 7);
    const QList<DialogKind> kinds = {DialogKind::YesNo,     DialogKind::YesNo,    DialogKind::OkCancel,
                                     DialogKind::OpenFile,  DialogKind::OpenFiles, DialogKind::SaveFile,
                                     DialogKind::ChooseFolder};
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown.at(i).kind, kinds.at(i)) << "dialog " << i;
    EXPECT_EQ(shown.at(1).title, "Επαναφορά");
    // What the page asked the save dialog for is kept for the test to check.
    EXPECT_EQ(shown.at(5).options.suggested_name, "Έσοδα ανά μήνα.pdf");
    EXPECT_EQ(shown.at(5).options.folder, "/reports");
    EXPECT_EQ(file_filter_text(shown.at(5).options.filters), "PDF (*.pdf)");
}

// One message with the language it is shown in: the title and text as the page passes them, then
// both as the user should read them.
struct MessageCase {
    const char* language;
    const char* title;
    const char* text;
    const char* shown_title;
    const char* shown_text;
};

// Titles and messages reach the user through the translation layer; the
// messages are recorded as shown, in the order shown.
TEST_F(DialogsTest, MessagesAreRecordedAsTheUserReadsThem) {
    // The last two rows cover text the translation must leave alone: a path inside a Greek message
    // and a message that is already in English.
    const MessageCase cases[] = {
        {"el", "Αρχείο", "Το αρχείο δεν βρέθηκε.", "Αρχείο", "Το αρχείο δεν βρέθηκε."},
        {"en", "Αρχείο", "Το αρχείο δεν βρέθηκε.", "File", "The file was not found."},
        {"el", "Zelvanor", "Δεν βρέθηκε ο Assistant:\n/data/Assistant", "Zelvanor",
         "Δεν βρέθηκε ο Assistant:\n/data/Assistant"},
        {"en", "Receipt", "Select a payment first.", "Receipt", "Select a payment first."},
    };
    for (const MessageCase& c : cases) {
        set_language(c.language);
        show_info(nullptr, c.title, c.text);
        show_warning(nullptr, c.title, c.text);
        show_error(nullptr, c.title, c.text);
    }
    DialogScript::push_file("/tmp/x.pdf");
    ask_open_file(nullptr, {"Άνοιγμα", {}, {}, {}, {}});

    const QList<DialogRecord> messages = DialogScript::messages();
    ASSERT_EQ(messages.size(), 3 * static_cast<int>(std::size(cases)));
    const DialogKind kinds[] = {DialogKind::Information, DialogKind::Warning, DialogKind::Error};
    for (int i = 0; i < messages.size(); ++i) {
        // Three messages are recorded per case, so the index splits into case and kind: message 7
        // is case 7 / 3 = 2 with kind 7 % 3 = 1, a warning.
        const MessageCase& c = cases[i / 3];
        EXPECT_EQ(messages.at(i).kind, kinds[i % 3]) << i;
        EXPECT_EQ(messages.at(i).title, QString::fromUtf8(c.shown_title)) << c.language << " " << c.title;
        EXPECT_EQ(messages.at(i).text, QString::fromUtf8(c.shown_text)) << c.language << " " << c.text;
    }
    // Four cases give twelve messages; the open-file dialog makes thirteen records in shown().
    EXPECT_EQ(DialogScript::shown().size(), messages.size() + 1) << "file dialogs are kept apart from messages";
    EXPECT_EQ(DialogScript::pending_answers(), 0) << "message boxes consume no answers";
}

TEST_F(DialogsTest, QuestionsTranslateTheirTextsToo) {
    set_language("en");
    DialogScript::push_yes();
    EXPECT_TRUE(ask_yes_no(nullptr, "Επιβεβαίωση διαγραφής", "Η ενέργεια αυτή δεν μπορεί να αναιρεθεί."));
    ASSERT_EQ(DialogScript::shown().size(), 1);
    // The record holds the translated question, although the caller passed the Greek one.
    EXPECT_EQ(DialogScript::shown().at(0).title, "Confirm deletion");
    EXPECT_EQ(DialogScript::shown().at(0).text, "This action cannot be undone.");
}

TEST_F(DialogsTest, MissingOrMismatchedAnswersAnswerNoAndAreReported) {
    // Nothing is queued for this question, so it counts as answered with no and is noted as a
    // problem.
    EXPECT_FALSE(ask_yes_no(nullptr, "Διαγραφή", "Χωρίς απάντηση"));
    DialogScript::push_file("/tmp/a.pdf");
    EXPECT_FALSE(ask_retry_cancel(nullptr, "Zelvanor", "Path for a question"));
    DialogScript::push_yes();
    // The queued yes does not fit a file dialog, so the path comes back empty. The earlier
    // /tmp/a.pdf is not returned either, which shows that a mismatched answer is used up and not
    // kept for a later dialog.
    EXPECT_EQ(ask_open_file(nullptr, {"Άνοιγμα", {}, {}, {}, {}}), "");
    // The queue is empty again by now. This is the fourth problem: two missing answers and two of
    // the wrong kind.
    EXPECT_EQ(ask_save_file(nullptr, {"Αποθήκευση", {}, "r.pdf", "pdf", {}}), "");

    EXPECT_EQ(DialogScript::problems().size(), 4) << DialogScript::problems().join("\n").toStdString();
    EXPECT_EQ(DialogScript::shown().size(), 4);
}

TEST_F(DialogsTest, SaveDialogAddsTheFormatsExtensionUnlessTheNameEndsWithIt) {
    // The suffix may be given with or without its dot, and the comparison ignores case, so a name
    // ending in .PDF is left as typed. Another format's ending does not count: data.xlsx saved as
    // PDF becomes data.xlsx.pdf. An empty suffix adds nothing.
    const struct {
        const char* answer;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"/reports/Έσοδα", ".pdf", "/reports/Έσοδα.pdf"},
        {"/reports/Έσοδα", "xlsx", "/reports/Έσοδα.xlsx"},
        {"/reports/Έσοδα.pdf", ".pdf", "/reports/Έσοδα.pdf"},
        {"/reports/Έσοδα.PDF", "pdf", "/reports/Έσοδα.PDF"},
        // A dot inside the name is not an extension of the format: the
        // format's own one is added unless the name already ends with it.
        {"/reports/Έσοδα 15.12.2026", ".pdf", "/reports/Έσοδα 15.12.2026.pdf"},
        {"/reports/Έσοδα 15.12.2026", ".xlsx", "/reports/Έσοδα 15.12.2026.xlsx"},
        {"/reports/v1.2/Έσοδα", ".pdf", "/reports/v1.2/Έσοδα.pdf"},
        {"/reports/data.xlsx", ".pdf", "/reports/data.xlsx.pdf"},
        {"/reports/Έσοδα", "", "/reports/Έσοδα"},
    };
    for (const auto& c : cases) {
        DialogScript::push_file(c.answer);
        EXPECT_EQ(ask_save_file(nullptr, {"Αποθήκευση", {}, {}, c.suffix, {}}), c.expected) << c.answer;
    }
    // A cancelled dialog must return an empty path, not a bare .pdf, since callers can tell a
    // cancel only by the empty text.
    DialogScript::push_cancel();
    EXPECT_EQ(ask_save_file(nullptr, {"Αποθήκευση", {}, {}, ".pdf", {}}), "") << "cancel stays empty";
}

TEST(DialogScriptScope, EndsInactiveAndEmpty) {
    {
        // The scope ends with an answer unused and a message recorded, so the checks after it show
        // that both are dropped.
        ScopedDialogScript script;
        EXPECT_TRUE(DialogScript::active());
        DialogScript::push_yes();
        show_info(nullptr, "Zelvanor", "x");
    }
    EXPECT_FALSE(DialogScript::active());
    EXPECT_EQ(DialogScript::pending_answers(), 0);
    EXPECT_TRUE(DialogScript::shown().isEmpty());
    // Pushing an answer alone already keeps the real dialog away.
    DialogScript::push_no();
    EXPECT_TRUE(DialogScript::active());
    EXPECT_FALSE(ask_yes_no(nullptr, "Zelvanor", "y"));
    // No scope object guards this last part, so the script has to be reset by hand or it would
    // stay active for later tests.
    DialogScript::reset();
}

TEST(FileFilters, JoinIntoQtFilterText) {
    // No filters give an empty text. Otherwise each becomes a name with its pattern in brackets,
    // joined by the two semicolons that Qt expects between filters.
    EXPECT_EQ(file_filter_text({}), "");
    EXPECT_EQ(file_filter_text({{"Excel", "*.xlsx"}, {"Όλα τα αρχεία", "*.*"}}),
              "Excel (*.xlsx);;Όλα τα αρχεία (*.*)");
}

}  // namespace

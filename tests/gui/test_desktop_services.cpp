// Desktop services with the recording backend: what reaches the desktop,
// and the fallbacks to the browser.
#include <gtest/gtest.h>

#include "app/desktop_services.h"
#include "core/translation.h"
#include "languages/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Checks what the desktop functions hand to the backend and what they report when it refuses. The
// fixture makes a real document and a real folder in a temporary directory, because the functions
// look at the disk before they pass a path on. ScopedRecordingDesktop stands in for the real
// desktop: it notes each call as operation, target and text, and its switches make chosen
// operations fail. The usual path is to set the switches, call a function, then compare its
// ShellResult and the recorded calls. The calls pile up within a test, so tests with several steps
// clear them in between.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        document_ = make_file("Απόδειξη 42.html");
        ASSERT_TRUE(QDir(dir_.path()).mkdir("Reports"));
        folder_ = dir_.filePath("Reports");
    }

    QString make_file(const QString& name, QFileDevice::Permissions extra = {}) {
        const QString file_path = dir_.filePath(name);
        QFile file(file_path);
        // A method that returns a value cannot use ASSERT, so a failed open is recorded and the
        // method goes on to return the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>receipt</p>");
        file.close();
        // The extra bits are added to the permissions the file already has, so it stays readable
        // and writable for its owner.
        if (extra)
            file.setPermissions(file.permissions() | extra);
        return file_path;
    }

    static QString file_url(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

    QTemporaryDir dir_;
    QString document_;
    QString folder_;
    // A new recorder for each test, so its list of calls starts empty and no switch carries over
    // from another test.
    ScopedRecordingDesktop desktop_;
};

TEST_F(DesktopServicesTest, OpensFilesAndFoldersWithTheirAssociatedProgram) {
    ASSERT_TRUE(open_with_associated_program(document_).ok);
    // The added slash must be gone by the time the call is recorded: the expected target is
    // folder_ without it.
    ASSERT_TRUE(open_with_associated_program(folder_ + "/").ok);
    // A relative path is made absolute before it reaches the desktop.
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process. It is put back before the result is
    // asserted, so a failure cannot leave later tests in a temporary directory that is about to be
    // removed.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const ShellResult relative = open_with_associated_program("Reports");
    QDir::setCurrent(previous);
    ASSERT_TRUE(relative.ok);

    // The third target is compared in canonical form, because the system may report the current
    // directory with symbolic links resolved when the temporary directory is reached through one.
    const QList<DesktopCall> expected = {
        {"open", document_, {}},
        {"open", folder_, {}},
        {"open", QFileInfo(folder_).canonicalFilePath(), {}},
    };
    EXPECT_EQ(desktop_->calls, expected);
}

#ifndef Q_OS_WIN
// Both files carry the same bytes and the same executable bit and differ only in name, so it is
// the .pdf ending that makes one a document. A folder is not a program either, although folders
// normally carry that bit too. Windows is left out, as it has no such permission bit.
TEST_F(DesktopServicesTest, ProgramFilesAreStartedAndDocumentsWithTheExecutableBitAreOpened) {
    const QString program = make_file("Zelvanor Assistant", QFileDevice::ExeOwner);
    const QString copied_pdf = make_file("lease.pdf", QFileDevice::ExeOwner);
    EXPECT_TRUE(is_program_file(program));
    EXPECT_FALSE(is_program_file(copied_pdf));
    EXPECT_FALSE(is_program_file(folder_));

    ASSERT_TRUE(open_with_associated_program(program).ok);
    ASSERT_TRUE(open_with_associated_program(copied_pdf).ok);
    ASSERT_TRUE(start_program(program).ok);
    const QList<DesktopCall> expected = {
        {"start", program, {}},
        {"open", copied_pdf, {}},
        {"start", program, {}},
    };
    EXPECT_EQ(desktop_->calls, expected);
}
#endif

TEST_F(DesktopServicesTest, MissingPathsFailWithAReasonAndReachNothing) {
    const QString missing = dir_.filePath("Assistant/Zelvanor Assistant.exe");
    // The calls are made while this table is being filled, so all seven results exist before the
    // loop checks the first. None may leave a trace in the recorder, which is checked at the end.
    const struct {
        const char* name;
        ShellResult result;
    } cases[] = {
        {"open", open_with_associated_program(missing)},
        {"start", start_program(missing)},
        {"start a folder", start_program(folder_)},
        {"print", print_file(missing)},
        {"print a folder", print_file(folder_)},
        {"browser", open_local_file_in_browser(missing)},
        {"open or browser", open_path_or_browser(missing)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.ok) << c.name;
        EXPECT_FALSE(c.result.error.isEmpty()) << c.name;
    }
    // The reason names the path in the form the platform shows to users, with backslashes on
    // Windows.
    EXPECT_TRUE(cases[0].result.error.contains(QDir::toNativeSeparators(missing)))
        << cases[0].result.error.toStdString();
    EXPECT_FALSE(open_with_associated_program("").ok);
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

TEST_F(DesktopServicesTest, PrintUsesThePrintActionOrFallsBackToTheBrowser) {
    // A refused print action is still recorded, so the third case expects two calls, print and
    // then url. In the first case the print action is absent and never tried, which leaves the url
    // call alone.
    const QString url = file_url(document_);
    const struct {
        const char* name;
        bool print_action;
        bool print_refused;
        QList<DesktopCall> expected;
    } cases[] = {
        {"no print action (Linux)", false, false, {{"url", url, {}}}},
        {"print action", true, false, {{"print", document_, {}}}},
        {"print action refused", true, true, {{"print", document_, {}}, {"url", url, {}}}},
    };
    for (const auto& c : cases) {
        desktop_->calls.clear();
        desktop_->print_action = c.print_action;
        desktop_->failing_operations = c.print_refused ? QStringList{"print"} : QStringList{};
        const ShellResult result = print_file(document_);
        EXPECT_TRUE(result.ok) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(desktop_->calls, c.expected) << c.name;
    }
    EXPECT_TRUE(url.startsWith("file:///")) << url.toStdString();

    // Only when the browser fails too does printing fail, and then with the
    // print action's reason, not the browser's.
    desktop_->failure_texts = {{"print", "The printer program refused."}, {"url", "No web browser."}};
    desktop_->failing_operations = {"print", "url"};
    desktop_->print_action = true;
    ShellResult result = print_file(document_);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "The printer program refused.");
    // With no print action there is no backend reason to pass on, so the error is the program's
    // own sentence and not the browser's text.
    desktop_->print_action = false;
    result = print_file(document_);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Αυτό το σύστημα δεν έχει ενέργεια εκτύπωσης για αρχεία.");
}

// The program's own reasons are written in Greek and read in the interface
// language; a path inside them stays exactly as it is on disk.
TEST_F(DesktopServicesTest, ReasonsAreInTheInterfaceLanguage) {
    // The recorder starts without a print action, as the expected texts show, so a failing browser
    // is enough to make printing fail with the program's own reason.
    desktop_->failing_operations = {"url"};
    const QString missing = QDir(folder_).filePath("Αναφορές/λείπει.pdf");
    // Both reasons are taken once and translated later under each language, which shows that the
    // functions return the Greek text and leave translation to the reader. The Greek words in the
    // missing path must come through unchanged.
    const QString print_reason = print_file(document_).error;
    const QString missing_reason = print_file(missing).error;
    struct Case {
        const char* language;
        QString print_text;
        QString missing_text;
    } cases[] = {
        {"el", "Αυτό το σύστημα δεν έχει ενέργεια εκτύπωσης για αρχεία.",
         "Το αρχείο ή ο φάκελος δεν υπάρχει:\n" + QDir::toNativeSeparators(missing)},
        {"en", "This system has no print action for files.",
         "The file or folder does not exist:\n" + QDir::toNativeSeparators(missing)},
    };
    for (const Case& c : cases) {
        set_language(c.language);
        EXPECT_EQ(tr_text(print_reason), c.print_text) << c.language;
        EXPECT_EQ(tr_text(missing_reason), c.missing_text) << c.language;
    }
    // The fixture does not reset the language, so the test puts Greek back itself.
    set_language("el");
}

TEST_F(DesktopServicesTest, OpenPathOrBrowserFallsBackToTheLocalAddress) {
    ASSERT_TRUE(open_path_or_browser(folder_).ok);
    EXPECT_EQ(desktop_->calls, (QList<DesktopCall>{{"open", folder_, {}}}));

    desktop_->calls.clear();
    desktop_->failing_operations = {"open"};
    ASSERT_TRUE(open_path_or_browser(document_).ok);
    // The failed open stays in the record ahead of the url call, which shows the order in which
    // the two were tried.
    EXPECT_EQ(desktop_->calls, (QList<DesktopCall>{{"open", document_, {}}, {"url", file_url(document_), {}}}));

    // Without a browser the reason is the associated program's failure.
    desktop_->calls.clear();
    desktop_->failure_texts = {{"open", "No program for PDF files."}, {"url", "No web browser."}};
    desktop_->failing_operations = {"open", "url"};
    const ShellResult neither = open_path_or_browser(document_);
    EXPECT_FALSE(neither.ok);
    EXPECT_EQ(neither.error, "No program for PDF files.");
    // With the texts per operation gone, a failure carries the recorder's general failure_text,
    // which the last check compares with.
    desktop_->failure_texts.clear();
    desktop_->failing_operations = {"open"};

    // Attached files have no fallback: the failure goes to the page.
    desktop_->calls.clear();
    const ShellResult attached = open_with_associated_program(document_);
    EXPECT_FALSE(attached.ok);
    EXPECT_EQ(attached.error, desktop_->failure_text);
    EXPECT_EQ(desktop_->calls.size(), 1);
}

TEST_F(DesktopServicesTest, WebAddressesOpenOnlyAsHttpOrHttps) {
    const struct {
        const char* given;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"https://ebanking.example.gr/login?x=1&y=2", "https://ebanking.example.gr/login?x=1&y=2"},
        {"http://example.com", "http://example.com"},
        {"  www.example.gr  ", "https://www.example.gr"},
        {"HTTPS://Example.com/Path", "https://example.com/Path"},
        {"", nullptr},
        {"   ", nullptr},
        {"https://", nullptr},
        {"C:\\Windows\\System32\\calc.exe", nullptr},
        {"/etc/passwd", nullptr},
    };
    for (const auto& c : cases) {
        desktop_->calls.clear();
        const ShellResult result = open_web_address(c.given);
        if (c.opened) {
            EXPECT_TRUE(result.ok) << c.given << ": " << result.error.toStdString();
            EXPECT_EQ(desktop_->calls, (QList<DesktopCall>{{"url", c.opened, {}}})) << c.given;
        } else {
            EXPECT_FALSE(result.ok) << c.given;
            EXPECT_FALSE(result.error.isEmpty()) << c.given;
            EXPECT_TRUE(desktop_->calls.isEmpty()) << c.given;
        }
    }
    // A stored text that names a local file never reaches the desktop as a
    // file address, whatever shape it has.
    for (const char* local : {"file:///etc/passwd", "file:C:/x.exe", "javascript:alert(1)"}) {
        desktop_->calls.clear();
        open_web_address(local);
        // Either outcome passes: the text is refused and the list stays empty, or it is opened as
        // an https address. What may not appear is a target with another scheme.
        for (const DesktopCall& call : desktop_->calls)
            EXPECT_TRUE(call.target.startsWith("https://")) << local << " -> " << call.target.toStdString();
    }
}

TEST_F(DesktopServicesTest, NotificationsAreHandedToTheBackend) {
    ASSERT_TRUE(post_desktop_notification("Zelvanor — Επερχόμενες λήξεις", "3 στοιχεία λήγουν μέσα σε 30 ημέρες.").ok);
    // A notification uses the same record as the other calls: the title takes the place of the
    // target and the message that of the text.
    EXPECT_EQ(desktop_->calls, (QList<DesktopCall>{{"notify", "Zelvanor — Επερχόμενες λήξεις",
                                                    "3 στοιχεία λήγουν μέσα σε 30 ημέρες."}}));
}

TEST(DesktopBackendSwap, ScopedFakeIsRemovedAfterItsScope) {
    {
        ScopedRecordingDesktop desktop;
        // Written without the fixture, whose own recorder would still be installed after this
        // scope. Comparing addresses shows that this very object is the backend in use.
        EXPECT_EQ(&desktop_backend(), &desktop.backend());
    }
    EXPECT_EQ(dynamic_cast<RecordingDesktopBackend*>(&desktop_backend()), nullptr);
#ifndef Q_OS_WIN
    // The real desktop here has no print action: printing goes to the browser.
    EXPECT_FALSE(desktop_backend().has_print_action());
#endif
}

}  // namespace

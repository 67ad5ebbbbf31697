/*
 * Checks a path or web address, makes it absolute or completes it, and passes it to the one
 * DesktopBackend that the whole process shares. The free functions hold the checks and the choice
 * of fallback, while the backend holds the platform calls, so a recording backend sees the same
 * decisions as the real desktop. Results travel back as ShellResult; where the browser is a second
 * attempt, the first failure is kept and reported if both fail. The backend is created on first
 * use and can be replaced at run time without locking, so replacement must not overlap other
 * calls.
 */
#include "app/desktop_services.h"
#include "app/windows_notification.h"

#include "app/freedesktop_notification.h"
#include "core/translation.h"

#include <QtGlobal>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "shlwapi.lib")
#endif
#endif

namespace {

QString absolute_of(const QString& path) {
    // A relative path is resolved against the current directory and its dot segments removed,
    // without following symbolic links: with /home/u as current directory, "docs/../a.pdf" becomes
    // "/home/u/a.pdf".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The failure every operation gives for a path that is not on disk, so the
// pages can show the same reason whichever operation they called.
ShellResult missing_path(const QString& path) {
    // A blank path gets its own sentence, since the other text would end in an empty line where
    // the path belongs.
    if (path.trimmed().isEmpty())
        return ShellResult::failure(QStringLiteral("Δεν δόθηκε αρχείο ή φάκελος."));
    return ShellResult::failure(
        "Το αρχείο ή ο φάκελος δεν υπάρχει:\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

#ifdef Q_OS_WIN
// Turns a ShellExecute result of 32 or less into a sentence for the user. The two ERROR_ names
// serve here because ShellExecute's own file and path codes have the same values, 2 and 3. A code
// without a case is shown as its number, so it can still be reported.
QString shell_execute_error(INT_PTR code) {
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return QStringLiteral("Το σύστημα δεν έχει αρκετή μνήμη.");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("Το αρχείο δεν βρέθηκε.");
    case SE_ERR_ACCESSDENIED:
        return QStringLiteral("Δεν επιτρέπεται η πρόσβαση.");
    case SE_ERR_NOASSOC:
        return QStringLiteral("Κανένα πρόγραμμα δεν είναι ορισμένο για την εκτύπωση αυτού του τύπου αρχείου.");
    case SE_ERR_SHARE:
        return QStringLiteral("Το αρχείο χρησιμοποιείται από άλλο πρόγραμμα.");
    default:
        return "Η εκτύπωση απέτυχε (κωδικός " + keep_as_typed(QString::number(static_cast<long long>(code))) + ").";
    }
}

#endif

// Said where the desktop cannot print files itself and the browser did not
// open either.
const QString NO_PRINT_ACTION = QStringLiteral("Αυτό το σύστημα δεν έχει ενέργεια εκτύπωσης για αρχεία.");
// Neither browser branch is compiled on macOS, which leaves this text without a reader there; the
// attribute keeps that build free of a warning.
[[maybe_unused]] const QString BROWSER_NOT_STARTED =
    QStringLiteral("Δεν ήταν δυνατή η εκκίνηση του προγράμματος περιήγησης:\n");

ShellResult no_browser() {
    return ShellResult::failure(QStringLiteral("Δεν έχει οριστεί πρόγραμμα περιήγησης για διευθύνσεις ιστού."));
}

#if defined(Q_OS_WIN)
// The program that Windows opens web addresses with.
QString registered_browser_program() {
    wchar_t buffer[MAX_PATH * 2] = {};
    DWORD size = DWORD(sizeof(buffer) / sizeof(buffer[0]));
    for (const wchar_t* scheme : {L"https", L"http"}) {
        // The call overwrites size with the length it wrote or needs, so the full capacity, in
        // characters and not bytes, has to be set again before the second scheme is tried.
        size = DWORD(sizeof(buffer) / sizeof(buffer[0]));
        if (SUCCEEDED(AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_EXECUTABLE, scheme, L"open", buffer, &size)))
            return QString::fromWCharArray(buffer);
    }
    return QString();
}
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The Exec line of the desktop entry registered for web addresses, split
// into the program and its arguments with the address put in place of the
// entry's file or address field code (appended when it has none).
QStringList registered_browser_command(const QUrl& address) {
    // Stays empty when neither scheme has a registered handler; https is asked first and http only
    // if that gave nothing.
    QString entry;
    for (const char* scheme : {"x-scheme-handler/https", "x-scheme-handler/http"}) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                 QString::fromLatin1(scheme)});
        // False on a timeout and also when xdg-mime could not be started. The process is killed
        // and waited for before the QProcess is destroyed, then the next scheme gets its turn.
        if (!query.waitForFinished(3000)) {
            query.kill();
            query.waitForFinished(1000);
            continue;
        }
        entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (!entry.isEmpty()) break;
    }
    if (entry.isEmpty()) return {};
    // The query prints only an entry's file name, such as "browser.desktop", so it is looked up in
    // the application folders. An entry that is not found gives an empty path, which fails to open
    // and ends as "no browser".
    QFile file(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString exec;
    // Desktop entries may carry further groups for extra actions, each with an Exec line of its
    // own. Only the one under [Desktop Entry] starts the program normally.
    bool in_main_group = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            in_main_group = line == QLatin1String("[Desktop Entry]");
        } else if (in_main_group && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5);
            break;
        }
    }
    QStringList parts = QProcess::splitCommand(exec);
    if (parts.isEmpty()) return {};
    QStringList command{parts.takeFirst()};
    bool placed = false;
    for (const QString& part : parts) {
        if (part == QLatin1String("%u") || part == QLatin1String("%U")) {
            command << address.toString();
            placed = true;
        } else if (part == QLatin1String("%f") || part == QLatin1String("%F")) {
            command << address.toLocalFile();
            placed = true;
        } else if (part.size() == 2 && part.startsWith(QLatin1Char('%'))) {
            continue;  // icon, name and other field codes
        } else {
            // In an Exec line a literal percent sign is written twice, so "100%%" reaches the
            // program as "100%".
            command << QString(part).replace(QLatin1String("%%"), QLatin1String("%"));
        }
    }
    if (!placed) command << address.toString();
    return command;
}
#endif

// Leaves open_in_web_browser to the base class, whose implementation is the real one. It keeps no
// state, so dropping it and creating it again loses nothing.
class SystemDesktopBackend final : public DesktopBackend {
public:
    ShellResult open_local_path(const QString& absolute_path) override {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolute_path)))
            return ShellResult::success();
        return ShellResult::failure(
            "Δεν υπάρχει πρόγραμμα για να ανοίξει αυτό το αρχείο ή ο φάκελος:\n" +
            keep_as_typed(QDir::toNativeSeparators(absolute_path)));
    }

    ShellResult start_program(const QString& absolute_path) override {
        QProcess process;
        process.setProgram(absolute_path);
        process.setArguments({});
        // The companion program finds the database relative to its own
        // folder; starting it there keeps relative lookups predictable.
        process.setWorkingDirectory(QFileInfo(absolute_path).absolutePath());
        // The started program outlives the local QProcess object. Success means that it was
        // started, not that it went on to run properly.
        if (process.startDetached())
            return ShellResult::success();
        // The system's own reason comes after our sentence, as it is.
        const QString reason = process.errorString();
        QString message = QStringLiteral("Δεν ήταν δυνατή η εκκίνηση του προγράμματος.");
        // "Unknown error" is what QProcess answers when it has no reason recorded; showing it
        // would tell the user nothing.
        if (!reason.isEmpty() && reason != QLatin1String("Unknown error"))
            message += "\n\n" + keep_as_typed(reason);
        return ShellResult::failure(message);
    }

    bool has_print_action() const override {
#ifdef Q_OS_WIN
        return true;
#else
        return false;
#endif
    }

    ShellResult print_local_file(const QString& absolute_path) override {
#ifdef Q_OS_WIN
        const QString native = QDir::toNativeSeparators(absolute_path);
        const QString folder = QDir::toNativeSeparators(QFileInfo(absolute_path).absolutePath());
        HINSTANCE result = ShellExecuteW(nullptr, L"print", reinterpret_cast<LPCWSTR>(native.utf16()), nullptr,
                                         reinterpret_cast<LPCWSTR>(folder.utf16()), SW_SHOWNORMAL);
        // The returned HINSTANCE is no real handle, just a number in a handle's type: above 32
        // means success, anything else is the error code.
        const INT_PTR code = reinterpret_cast<INT_PTR>(result);
        if (code > 32)
            return ShellResult::success();
        return ShellResult::failure(shell_execute_error(code));
#else
        return ShellResult::failure(NO_PRINT_ACTION);
#endif
    }

    ShellResult open_url(const QUrl& url) override {
        if (QDesktopServices::openUrl(url))
            return ShellResult::success();
        return ShellResult::failure(
            "Δεν ήταν δυνατό να ανοίξει το πρόγραμμα περιήγησης για:\n" + keep_as_typed(url.toString()));
    }

    ShellResult post_notification(const QString& title, const QString& body) override {
#ifdef Q_OS_WIN
        return post_windows_notification(title, body);
#else
        // Other desktops: the freedesktop notification service, if running.
        return post_freedesktop_notification(title, body);
#endif
    }
};

// A static inside a function exists from the first call on, whichever source file makes it. An
// empty slot stands for "system backend not created yet".
std::unique_ptr<DesktopBackend>& backend_slot() {
    static std::unique_ptr<DesktopBackend> backend;
    return backend;
}

}  // namespace

// Starts the browser program directly with the address as argument, since QDesktopServices would
// hand a file address to the handler of the file's type. Success only says that the process
// started. A backend that must not touch the desktop has to override this, as
// RecordingDesktopBackend does.
ShellResult DesktopBackend::open_in_web_browser(const QUrl& local_address) {
#if defined(Q_OS_WIN)
    const QString browser = registered_browser_program();
    if (browser.isEmpty()) return no_browser();
    if (QProcess::startDetached(browser, {local_address.toString()})) return ShellResult::success();
    return ShellResult::failure(
        BROWSER_NOT_STARTED + keep_as_typed(QDir::toNativeSeparators(browser)));
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QStringList command = registered_browser_command(local_address);
    if (command.isEmpty()) return no_browser();
    const QString program = command.takeFirst();
    if (QProcess::startDetached(program, command)) return ShellResult::success();
    return ShellResult::failure(BROWSER_NOT_STARTED + keep_as_typed(program));
#else
    Q_UNUSED(local_address);
    return no_browser();
#endif
}

// Destroys the previous backend at once, so references taken earlier from desktop_backend() are
// dangling afterwards.
void set_desktop_backend(std::unique_ptr<DesktopBackend> backend) { backend_slot() = std::move(backend); }

DesktopBackend& desktop_backend() {
    auto& slot = backend_slot();
    if (!slot)
        slot = std::make_unique<SystemDesktopBackend>();
    return *slot;
}

bool is_program_file(const QString& path) {
    const QFileInfo info(path);
    // Folders are ruled out first: elsewhere than on Windows they usually carry the executable bit
    // and often have no suffix, so they would pass the test below.
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    return info.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0 ||
           info.suffix().compare(QLatin1String("com"), Qt::CaseInsensitive) == 0 ||
           info.suffix().compare(QLatin1String("bat"), Qt::CaseInsensitive) == 0 ||
           info.suffix().compare(QLatin1String("cmd"), Qt::CaseInsensitive) == 0;
#else
    // An executable "tool" is started, while "run.sh" and even "tool-1.2", whose suffix is "2",
    // are opened as documents.
    return info.isExecutable() && info.suffix().isEmpty();
#endif
}

ShellResult open_with_associated_program(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return missing_path(path);
    const QString absolute = absolute_of(path);
    // Decided on the absolute path, the same one the backend then receives.
    if (is_program_file(absolute))
        return desktop_backend().start_program(absolute);
    return desktop_backend().open_local_path(absolute);
}

ShellResult start_program(const QString& program_path) {
    // Asks for a file rather than mere existence, so a folder is refused here, unlike in
    // open_with_associated_program.
    if (program_path.trimmed().isEmpty() || !QFileInfo(program_path).isFile())
        return missing_path(program_path);
    return desktop_backend().start_program(absolute_of(program_path));
}

ShellResult open_local_file_in_browser(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return missing_path(path);
    return desktop_backend().open_in_web_browser(QUrl::fromLocalFile(absolute_of(path)));
}

ShellResult print_file(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return missing_path(path);
    const QString absolute = absolute_of(path);
    DesktopBackend& backend = desktop_backend();
    // Holds the reason to report if the browser fails as well: this text when there is no print
    // action, or the associated program's refusal once one was tried.
    ShellResult printed = ShellResult::failure(NO_PRINT_ACTION);
    if (backend.has_print_action()) {
        printed = backend.print_local_file(absolute);
        if (printed.ok)
            return printed;
    }
    // No print action, or the associated program refused it: the browser
    // shows the file and the user prints from there.
    const ShellResult shown = backend.open_in_web_browser(QUrl::fromLocalFile(absolute));
    // The browser's own failure is dropped, because the user asked to print and needs to know why
    // that did not work.
    return shown.ok ? shown : printed;
}

ShellResult open_web_address(const QString& address) {
    QString text = address.trimmed();
    if (text.isEmpty())
        return ShellResult::failure(QStringLiteral("Δεν δόθηκε διεύθυνση ιστού."));
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return ShellResult::failure("Δεν είναι διεύθυνση ιστού:\n" + keep_as_typed(address.trimmed()));
    return desktop_backend().open_url(url);
}

ShellResult open_path_or_browser(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return missing_path(path);
    const ShellResult opened = open_with_associated_program(path);
    if (opened.ok)
        return opened;
    // Reached after any failure of the first attempt, with the path made absolute again since the
    // helper above keeps its own copy to itself.
    const ShellResult shown = desktop_backend().open_in_web_browser(QUrl::fromLocalFile(absolute_of(path)));
    return shown.ok ? shown : opened;
}

ShellResult post_desktop_notification(const QString& title, const QString& body) {
    return desktop_backend().post_notification(title, body);
}

// ---- RecordingDesktopBackend ---------------------------------------------

ShellResult RecordingDesktopBackend::record(const QString& operation, const QString& target, const QString& detail) {
    // Recorded before the failure is decided, so refused calls are in the list too and a test can
    // check the order of an attempt and its fallback.
    calls.append({operation, target, detail});
    // An operation's own text wins over the common one. A text in failure_texts alone makes
    // nothing fail; the operation must also be in failing_operations.
    if (failing_operations.contains(operation))
        return ShellResult::failure(failure_texts.value(operation, failure_text));
    return ShellResult::success();
}

ShellResult RecordingDesktopBackend::open_local_path(const QString& absolute_path) {
    return record(QStringLiteral("open"), absolute_path);
}

ShellResult RecordingDesktopBackend::start_program(const QString& absolute_path) {
    return record(QStringLiteral("start"), absolute_path);
}

ShellResult RecordingDesktopBackend::print_local_file(const QString& absolute_path) {
    return record(QStringLiteral("print"), absolute_path);
}

ShellResult RecordingDesktopBackend::open_url(const QUrl& url) {
    return record(QStringLiteral("url"), url.toString());
}

ShellResult RecordingDesktopBackend::open_in_web_browser(const QUrl& local_address) {
    // Recorded under the same name as open_url, so listing "url" as failing refuses both ways to
    // the browser.
    return record(QStringLiteral("url"), local_address.toString());
}

ShellResult RecordingDesktopBackend::post_notification(const QString& title, const QString& body) {
    return record(QStringLiteral("notify"), title, body);
}

ScopedRecordingDesktop::ScopedRecordingDesktop() {
    auto backend = std::make_unique<RecordingDesktopBackend>();
    // The slot owns the backend and this pointer only borrows it, so it is taken before the move.
    // Scopes must not be nested, nor the backend replaced within one: either destroys the object
    // this points to.
    backend_ = backend.get();
    set_desktop_backend(std::move(backend));
}

// Empties the slot, which destroys the recorded calls; the next desktop_backend() call creates the
// system backend.
ScopedRecordingDesktop::~ScopedRecordingDesktop() { set_desktop_backend(nullptr); }

void return_freed_memory() {
#if defined(__GLIBC__)
    // Zero asks for no spare room to be kept at the top of the heap. The call goes through the
    // arenas of other threads too, which is where a background read leaves its freed memory.
    malloc_trim(0);
#endif
}

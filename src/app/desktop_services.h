#pragma once
// The one way the program reaches the desktop: opening files, folders and
// programs with what the desktop associates with them, printing through the
// associated program, opening web addresses in the browser and posting the
// start-up toast; and the one place of the platform's own calls (giving
// freed memory back to the system). Every page goes through these functions, so that the
// platform differences live here and tests can swap the desktop for a
// recording fake (nothing is really opened while a test runs).
//
// Every call returns at once: nothing waits for the program it started and no
// link to it is kept. A failure comes back with a text that names the reason;
// the calling page decides which message box shows it. Nothing is retried.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

struct ShellResult {
    bool ok = false;
    QString error;  // empty when ok

    static ShellResult success() { return {true, {}}; }
    static ShellResult failure(const QString& reason) { return {false, reason}; }
    explicit operator bool() const { return ok; }
};

// What the desktop itself can do. The system backend talks to the real
// desktop; tests install RecordingDesktopBackend. Paths handed to a backend
// are absolute and exist (the public functions below check that first).
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // A file in its associated program, a folder in the file manager.
    virtual ShellResult open_local_path(const QString& absolute_path) = 0;
    // A program file as a separate process, without arguments, started in
    // its own folder.
    virtual ShellResult start_program(const QString& absolute_path) = 0;
    // Whether the desktop has a print action for files at all (Windows does).
    virtual bool has_print_action() const = 0;
    virtual ShellResult print_local_file(const QString& absolute_path) = 0;
    // A web address (http or https) in the default browser.
    virtual ShellResult open_url(const QUrl& url) = 0;
    // A local file's address (file:///...) in the program registered for web
    // addresses. Not handed to the handler of the file's own type: that is
    // the handler whose failure sends a caller here. Fails when no browser
    // is registered.
    virtual ShellResult open_in_web_browser(const QUrl& local_address);
    // A two-line notification (title, body) sent by "Zelvanor": a toast on
    // Windows, the freedesktop notification service elsewhere.
    virtual ShellResult post_notification(const QString& title, const QString& body) = 0;
};

// Replaces the backend; nullptr puts the system backend back.
void set_desktop_backend(std::unique_ptr<DesktopBackend> backend);
DesktopBackend& desktop_backend();

// Opens a file with its associated program, a folder in the file manager, or
// starts a program file (see is_program_file) detached without arguments.
// A missing path fails with its reason. No browser fallback: attached files
// and photos are opened this way.
ShellResult open_with_associated_program(const QString& path);

// Starts a program file as a separate process without arguments; the caller
// goes on at once (the companion program).
ShellResult start_program(const QString& program_path);

// Prints a file through its associated program's print action. Where the
// desktop has no print action, or refuses it, the file's local address opens
// in the web browser instead so the user can print from there. When that
// fails too, the print action's own reason is reported.
ShellResult print_file(const QString& path);

// Opens a web address (http or https) in the default browser. An address
// that starts with neither "http://" nor "https://" gets "https://" in front,
// as the settings page stores bank links; so a stored text such as a local
// path or a file: address can never open or start something on this
// machine. An address without a host fails.
ShellResult open_web_address(const QString& address);

// Opens an existing local file's or folder's address (file:///...) in the
// web browser: the fallback of generated documents and of the data folder.
ShellResult open_local_file_in_browser(const QString& path);

// For pages that open a folder or a generated document: the associated
// program first, the local file address in the web browser when that fails.
// When no browser is registered either, the associated program's failure is
// reported: it is the reason the file did not open.
ShellResult open_path_or_browser(const QString& path);

// Posts the desktop toast; on systems without one it fails quietly with a
// reason that callers are free to ignore.
ShellResult post_desktop_notification(const QString& title, const QString& body);

// A file that is started as a program rather than opened as a document: on
// Windows an .exe, .com, .bat or .cmd file; elsewhere an executable file
// without a suffix (a document that happens to carry the executable bit,
// common on copies from USB sticks, is still opened as a document).
bool is_program_file(const QString& path);

// ---- Test support -------------------------------------------------------

// One call that reached the desktop.
struct DesktopCall {
    QString operation;  // "open", "start", "print", "url" (any address shown in the browser), "notify"
    QString target;     // the absolute path, the URL text, or the toast title
    QString detail;     // the toast body; empty otherwise
    bool operator==(const DesktopCall&) const = default;
};

// Records every call instead of reaching the desktop. By default it behaves
// like a desktop without a print action (Linux) where everything succeeds.
class RecordingDesktopBackend : public DesktopBackend {
public:
    QList<DesktopCall> calls;
    bool print_action = false;
    // Operations ("open", "start", "print", "url", "notify") that answer
    // with a failure carrying failure_text.
    QStringList failing_operations;
    QString failure_text = "Refused by the desktop.";
    // Per-operation failure texts, for tests that check which reason wins.
    QMap<QString, QString> failure_texts;

    ShellResult open_local_path(const QString& absolute_path) override;
    ShellResult start_program(const QString& absolute_path) override;
    bool has_print_action() const override { return print_action; }
    ShellResult print_local_file(const QString& absolute_path) override;
    ShellResult open_url(const QUrl& url) override;
    ShellResult open_in_web_browser(const QUrl& local_address) override;
    ShellResult post_notification(const QString& title, const QString& body) override;

private:
    ShellResult record(const QString& operation, const QString& target, const QString& detail = {});
};

// Installs a fresh recording backend for its lifetime and puts the system
// backend back afterwards.
class ScopedRecordingDesktop {
public:
    ScopedRecordingDesktop();
    ~ScopedRecordingDesktop();
    ScopedRecordingDesktop(const ScopedRecordingDesktop&) = delete;
    ScopedRecordingDesktop& operator=(const ScopedRecordingDesktop&) = delete;
    RecordingDesktopBackend& backend() { return *backend_; }
    RecordingDesktopBackend* operator->() { return backend_; }

private:
    RecordingDesktopBackend* backend_;
};

// The program's use of memory, where the platform needs telling.
//
// Gives back to the system the memory the program has freed but its
// allocator still holds. glibc keeps what a worker thread frees in that
// thread's own arena, for that thread to use again: after the dashboard's
// background read on an agency's portfolio some 40 MB stay with the
// program, and the payments page's read, on other threads, may add its own
// beside it instead of reusing them. Costs a few milliseconds (about 12 on
// an agency's portfolio), and the faults of taking the memory again: it is
// called around work that takes and frees far more than that, not after
// every page. Elsewhere (the Windows heap gives freed memory back by
// itself) it does nothing.
void return_freed_memory();

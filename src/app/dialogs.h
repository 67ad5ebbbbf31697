#pragma once
// Message boxes and file dialogs of every page. Going through this one layer
// gives the program one place where the titles and messages of message boxes
// are translated (tr_text; the Yes/No/OK/Cancel buttons are translated by the
// application's translator), and lets tests answer dialogs in advance instead
// of a modal window blocking the test (DialogScript below).
//
// File dialogs are not translated: their titles and filter names are shown as
// the caller gives them.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// ---- Message boxes ------------------------------------------------------

void show_info(QWidget* parent, const QString& title, const QString& message);
void show_warning(QWidget* parent, const QString& title, const QString& message);
void show_error(QWidget* parent, const QString& title, const QString& message);
// true for Yes, false for No (and for closing the box).
bool ask_yes_no(QWidget* parent, const QString& title, const QString& message);
// true for OK, false for Cancel.
bool ask_ok_cancel(QWidget* parent, const QString& title, const QString& message);
// true for Retry, false for Cancel.
bool ask_retry_cancel(QWidget* parent, const QString& title, const QString& message);

// ---- File dialogs -------------------------------------------------------

// One filter line of a file dialog: the name shown and its patterns,
// e.g. {"PDF", "*.pdf"} or {"Εικόνες", "*.png *.jpg *.jpeg"}.
struct FileFilter {
    QString name;
    QString patterns;
};

struct FileDialogOptions {
    QString title;
    QString folder;          // where the dialog starts; empty: the dialog's own choice
    QString suggested_name;  // save dialog: the file name filled in
    QString default_suffix;  // save dialog: the format's extension ("pdf" or ".pdf"), added unless the name ends with it
    QList<FileFilter> filters;
};

// The chosen file's absolute path, or an empty text when cancelled.
QString ask_open_file(QWidget* parent, const FileDialogOptions& options);
// The chosen files, or an empty list when cancelled.
QStringList ask_open_files(QWidget* parent, const FileDialogOptions& options);
// The file to write (with the default suffix added unless the name already
// ends with it), or an empty text when cancelled.
QString ask_save_file(QWidget* parent, const FileDialogOptions& options);
// The chosen folder, or an empty text when cancelled.
QString ask_folder(QWidget* parent, const FileDialogOptions& options);

// The Qt filter text of a list of filters: "PDF (*.pdf);;Excel (*.xlsx)".
QString file_filter_text(const QList<FileFilter>& filters);

// ---- Scripted dialogs for tests -----------------------------------------

enum class DialogKind {
    Information,
    Warning,
    Error,
    YesNo,
    OkCancel,
    RetryCancel,
    OpenFile,
    OpenFiles,
    SaveFile,
    ChooseFolder,
};

// One dialog that the program asked for while the script was active. For
// message boxes title and text are as shown (after translation); for file
// dialogs text is empty and the options are kept.
struct DialogRecord {
    DialogKind kind = DialogKind::Information;
    QString title;
    QString text;
    FileDialogOptions options;
};

// The answer to one question or file dialog.
struct DialogAnswer {
    enum class Type { Accept, Reject, Paths };
    Type type = Type::Reject;
    QStringList paths;

    static DialogAnswer yes() { return {Type::Accept, {}}; }
    static DialogAnswer no() { return {Type::Reject, {}}; }
    static DialogAnswer ok() { return yes(); }
    static DialogAnswer retry() { return yes(); }
    static DialogAnswer cancel() { return no(); }
    static DialogAnswer file(const QString& path) { return {Type::Paths, {path}}; }
    static DialogAnswer files(const QStringList& paths) { return {Type::Paths, paths}; }
    static DialogAnswer folder(const QString& path) { return file(path); }
};

// While active, no dialog is shown: every message box is recorded and
// returns at once, every question and file dialog is recorded and takes the
// next queued answer. Pushing an answer makes the script active. A question
// with no answer queued, or with an answer of the wrong kind (a path for a
// yes/no question, Yes for a file dialog), is answered No / Cancel and noted
// in problems(), so a test sees the mistake instead of hanging on a window.
class DialogScript {
public:
    static void push_answer(const DialogAnswer& answer);
    static void push_yes() { push_answer(DialogAnswer::yes()); }
    static void push_no() { push_answer(DialogAnswer::no()); }
    static void push_cancel() { push_answer(DialogAnswer::cancel()); }
    static void push_file(const QString& path) { push_answer(DialogAnswer::file(path)); }
    static void push_files(const QStringList& paths) { push_answer(DialogAnswer::files(paths)); }
    static void push_folder(const QString& path) { push_answer(DialogAnswer::folder(path)); }

    static void set_active(bool active);
    static bool active();
    static int pending_answers();
    static const QList<DialogRecord>& shown();
    // Records of message boxes only (information, warning, error, questions).
    static QList<DialogRecord> messages();
    static const QStringList& problems();
    // Drops queued answers, records and problems, and deactivates.
    static void reset();
};

// Activates a clean script for its lifetime and resets it afterwards, so no
// test sees another test's answers.
class ScopedDialogScript {
public:
    ScopedDialogScript();
    ~ScopedDialogScript();
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;
};

/*
 * Shows modal message boxes and file dialogs, or answers them from a queue with no window when a
 * script is in force. The show and ask functions branch on scripted() first: one way builds a Qt
 * dialog, the other appends a DialogRecord and, for questions and file dialogs, takes one queued
 * answer. Both ways share the same translation and suffix rules, so a test sees the texts and
 * paths a user would get. Queue, records and problems live in one process-wide state that
 * DialogScript fills, reads and clears.
 */
#include "app/dialogs.h"

#include "core/translation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QtDebug>

namespace {

// Answers are consumed from the front, while shown and problems only grow until a reset.
struct ScriptState {
    bool active = false;
    QList<DialogAnswer> answers;
    QList<DialogRecord> shown;
    QStringList problems;
};

// A function-local static, so the state is built on first use and every caller gets the same
// object.
ScriptState& script() {
    static ScriptState state;
    return state;
}

// Queued answers alone also count, but then the mode ends once the last one is taken and the next
// dialog is a real window. set_active(true) keeps it on with an empty queue.
bool scripted() { return script().active || !script().answers.isEmpty(); }

const char* kind_name(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information: return "information";
    case DialogKind::Warning: return "warning";
    case DialogKind::Error: return "error";
    case DialogKind::YesNo: return "yes/no";
    case DialogKind::OkCancel: return "OK/cancel";
    case DialogKind::RetryCancel: return "retry/cancel";
    case DialogKind::OpenFile: return "open file";
    case DialogKind::OpenFiles: return "open files";
    case DialogKind::SaveFile: return "save file";
    case DialogKind::ChooseFolder: return "choose folder";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn about a kind left out.
    return "dialog";
}

void note_problem(const DialogRecord& record, const QString& what) {
    // The three values go in through one arg() call, so a "%1" inside a dialog title is not
    // replaced in its turn.
    const QString text = QStringLiteral("%1 dialog \"%2\": %3")
                             .arg(QLatin1String(kind_name(record.kind)), record.title, what);
    script().problems.append(text);
    qWarning().noquote() << "DialogScript:" << text;
}

// Takes the next queued answer for a recorded dialog; an empty queue reads as
// No / Cancel (and is noted).
DialogAnswer take_answer(const DialogRecord& record) {
    if (script().answers.isEmpty()) {
        note_problem(record, QStringLiteral("no answer was queued; answered No/Cancel"));
        return DialogAnswer::no();
    }
    // First in, first out: a test must queue answers in the order the dialogs will appear.
    return script().answers.takeFirst();
}

// The record is stored before the answer is taken, so a question without a usable answer still
// appears in shown(). A mismatched path answer is used up all the same, and the next question gets
// the one after it.
bool scripted_question(const DialogRecord& record) {
    script().shown.append(record);
    const DialogAnswer answer = take_answer(record);
    if (answer.type == DialogAnswer::Type::Paths) {
        note_problem(record, QStringLiteral("a path was queued for a question; answered No/Cancel"));
        return false;
    }
    return answer.type == DialogAnswer::Type::Accept;
}

// A Reject answer needs no branch of its own: its path list is empty, which is what callers read
// as cancelled.
QStringList scripted_paths(const DialogRecord& record) {
    script().shown.append(record);
    const DialogAnswer answer = take_answer(record);
    if (answer.type == DialogAnswer::Type::Accept) {
        note_problem(record, QStringLiteral("Yes/OK was queued for a file dialog; answered Cancel"));
        return {};
    }
    return answer.paths;
}

// Lets callers write "pdf", ".pdf" or " .pdf " alike; a suffix of dots alone becomes empty and
// then nothing is added.
QString clean_suffix(const QString& suffix) {
    QString s = suffix.trimmed();
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return s;
}

// Every save dialog's rule: the format's extension is added unless the name
// already ends with it. A dot inside a typed name ("Έσοδα 15.12.2026") is
// part of the name, not an extension, so it is no reason to leave it out.
QString with_default_suffix(const QString& path, const QString& suffix) {
    const QString s = clean_suffix(suffix);
    // An empty path means cancelled and must stay empty, or it would come back as ".pdf". With
    // "pdf", "Report.PDF" is kept, while "Έσοδα 15.12.2026" becomes "Έσοδα 15.12.2026.pdf".
    if (path.isEmpty() || s.isEmpty() || path.endsWith(QLatin1Char('.') + s, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + s;
}

// Translates before branching, so records hold the displayed wording. In a script it takes no
// answer from the queue, so tests queue none for plain messages.
void message_box(QWidget* parent, DialogKind kind, const QString& title, const QString& message) {
    const QString shown_title = tr_text(title);
    const QString shown_text = tr_text(message);
    if (scripted()) {
        script().shown.append({kind, shown_title, shown_text, {}});
        return;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == DialogKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == DialogKind::Error)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, shown_title, shown_text, QMessageBox::Ok, parent);
    // Messages carry what the user typed (codes, names, file names); shown as
    // plain text, a "<b>" or "<img ...>" in them stays text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool question_box(QWidget* parent, DialogKind kind, const QString& title, const QString& message) {
    const QString shown_title = tr_text(title);
    const QString shown_text = tr_text(message);
    if (scripted())
        return scripted_question({kind, shown_title, shown_text, {}});

    // Yes/No is the starting choice; the two other kinds replace the buttons, and retry also gets
    // the warning icon.
    QMessageBox::StandardButton accept = QMessageBox::Yes;
    QMessageBox::StandardButton reject = QMessageBox::No;
    QMessageBox::Icon icon = QMessageBox::Question;
    if (kind == DialogKind::OkCancel) {
        accept = QMessageBox::Ok;
        reject = QMessageBox::Cancel;
    } else if (kind == DialogKind::RetryCancel) {
        accept = QMessageBox::Retry;
        reject = QMessageBox::Cancel;
        icon = QMessageBox::Warning;
    }
    QMessageBox box(icon, shown_title, shown_text, accept | reject, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(accept);
    // Enter picks the accepting button, while Escape or closing the window counts as the rejecting
    // one, so only an explicit accept returns true.
    box.setEscapeButton(reject);
    return box.exec() == accept;
}

// Joins folder and name into the single start argument of Qt's static open dialogs: "/data" and
// "a.pdf" give "/data/a.pdf". With both empty the result is empty and Qt picks the place.
QString start_path(const FileDialogOptions& options) {
    if (options.folder.isEmpty())
        return options.suggested_name;
    if (options.suggested_name.isEmpty())
        return options.folder;
    return QDir(options.folder).filePath(options.suggested_name);
}

}  // namespace

void show_info(QWidget* parent, const QString& title, const QString& message) {
    message_box(parent, DialogKind::Information, title, message);
}

void show_warning(QWidget* parent, const QString& title, const QString& message) {
    message_box(parent, DialogKind::Warning, title, message);
}

void show_error(QWidget* parent, const QString& title, const QString& message) {
    message_box(parent, DialogKind::Error, title, message);
}

bool ask_yes_no(QWidget* parent, const QString& title, const QString& message) {
    return question_box(parent, DialogKind::YesNo, title, message);
}

bool ask_ok_cancel(QWidget* parent, const QString& title, const QString& message) {
    return question_box(parent, DialogKind::OkCancel, title, message);
}

bool ask_retry_cancel(QWidget* parent, const QString& title, const QString& message) {
    return question_box(parent, DialogKind::RetryCancel, title, message);
}

// ";;" is Qt's separator between filters; the patterns within one filter stay separated by spaces.
QString file_filter_text(const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters)
        parts.append(QStringLiteral("%1 (%2)").arg(filter.name, filter.patterns));
    return parts.join(QStringLiteral(";;"));
}

QString ask_open_file(QWidget* parent, const FileDialogOptions& options) {
    // value(0) turns an empty list, a cancelled dialog, into an empty text instead of reading out
    // of range.
    if (scripted())
        return scripted_paths({DialogKind::OpenFile, options.title, {}, options}).value(0);
    return QFileDialog::getOpenFileName(parent, options.title, start_path(options), file_filter_text(options.filters));
}

QStringList ask_open_files(QWidget* parent, const FileDialogOptions& options) {
    if (scripted())
        return scripted_paths({DialogKind::OpenFiles, options.title, {}, options});
    return QFileDialog::getOpenFileNames(parent, options.title, start_path(options),
                                         file_filter_text(options.filters));
}

QString ask_save_file(QWidget* parent, const FileDialogOptions& options) {
    if (scripted())
        return with_default_suffix(scripted_paths({DialogKind::SaveFile, options.title, {}, options}).value(0),
                                   options.default_suffix);
    QFileDialog dialog(parent, options.title, options.folder, file_filter_text(options.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt completes only names without an extension, and it takes the "2026" of "15.12.2026" for
    // one. The with_default_suffix call on the result covers that case.
    dialog.setDefaultSuffix(clean_suffix(options.default_suffix));
    if (!options.suggested_name.isEmpty())
        dialog.selectFile(options.suggested_name);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return with_default_suffix(dialog.selectedFiles().value(0), options.default_suffix);
}

QString ask_folder(QWidget* parent, const FileDialogOptions& options) {
    if (scripted())
        return scripted_paths({DialogKind::ChooseFolder, options.title, {}, options}).value(0);
    return QFileDialog::getExistingDirectory(parent, options.title, options.folder);
}

// ---- DialogScript --------------------------------------------------------

void DialogScript::push_answer(const DialogAnswer& answer) { script().answers.append(answer); }

void DialogScript::set_active(bool active) { script().active = active; }

bool DialogScript::active() { return scripted(); }

int DialogScript::pending_answers() { return static_cast<int>(script().answers.size()); }

// Refers to the live list: later dialogs appear in it and reset() empties it, so copy it to keep a
// snapshot.
const QList<DialogRecord>& DialogScript::shown() { return script().shown; }

QList<DialogRecord> DialogScript::messages() {
    QList<DialogRecord> out;
    for (const DialogRecord& record : script().shown) {
        switch (record.kind) {
        case DialogKind::OpenFile:
        case DialogKind::OpenFiles:
        case DialogKind::SaveFile:
        case DialogKind::ChooseFolder:
            break;
        default:
            out.append(record);
        }
    }
    return out;
}

const QStringList& DialogScript::problems() { return script().problems; }

// Assigning a fresh state also clears the active flag, so activation has to follow a reset, as in
// ScopedDialogScript.
void DialogScript::reset() { script() = ScriptState{}; }

ScopedDialogScript::ScopedDialogScript() {
    DialogScript::reset();
    DialogScript::set_active(true);
}

// Problems and unused answers vanish here, so tests must check them before the scope ends.
ScopedDialogScript::~ScopedDialogScript() { DialogScript::reset(); }

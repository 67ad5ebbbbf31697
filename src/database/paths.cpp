/*
 * Decides where the data folder, the program folder and the database file lie, and hands out paths
 * built on them. One process-wide state holds the answer; init_data_store or use_database_file
 * sets it, and a getter called earlier sets it from the program's folder. Start-up that wants
 * another folder must therefore choose it before any getter runs. The subfolder getters also
 * create what they return.
 */
#include "database/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
struct StoreState {
    bool initialised = false;
    bool read_only = false;
    QString data_dir;
    QString program_dir;
    QString database_file;
};

StoreState& state() {
    static StoreState s;
    return s;
}

QString program_folder() {
    // applicationDirPath needs an application object; code running without one gets the current
    // folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void ensure_initialised() {
    // Takes the program's folder as it is, without the writability test of choose_data_folder.
    if (!state().initialised) init_data_store(program_folder());
}

QString ensured_subfolder(const QString& name) {
    const QString path = QDir(get_zelvanor_folder()).filePath(name);
    QDir().mkpath(path);
    return path;
}
}  // namespace

bool folder_accepts_new_files(const QString& folder) {
    // A missing folder answers false here and is not created. The X's in the probe's name are
    // replaced by Qt to give a name not yet in use.
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(".zelvanor-write-check-XXXXXX"));
    return probe.open();  // removed again when `probe` goes
}

QString per_user_data_folder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString choose_data_folder(const QString& program_folder, const FolderWritableProbe& is_writable) {
    const QString folder = QFileInfo(program_folder).absoluteFilePath();
    // The program's own folder is tried first, so the per-user folder is not even looked up while
    // files can be made there.
    if (is_writable(folder)) return folder;
    const QString user_folder = per_user_data_folder();
    // Without a per-user folder the program keeps to its own folder, and a
    // failure to write there is reported when the database is made.
    return user_folder.isEmpty() ? folder : QFileInfo(user_folder).absoluteFilePath();
}

void init_data_store(const QString& folder, const QString& program_folder) {
    // Works on state() directly: the public getters would call back into this function, since
    // `initialised` is set last.
    StoreState& s = state();
    s.data_dir = QFileInfo(folder).absoluteFilePath();
    s.program_dir = program_folder.isEmpty() ? s.data_dir : QFileInfo(program_folder).absoluteFilePath();
    s.read_only = false;
    const QDir dir(s.data_dir);
    const QString current = dir.filePath(DATABASE_NAME);
    const QString legacy = dir.filePath(LEGACY_DATABASE_NAME);
    s.database_file = current;
    // With both files present the current name wins and the old file stays untouched; the rename
    // happens just when the old one stands alone.
    if (!QFileInfo::exists(current) && QFileInfo::exists(legacy)) {
        // A failed rename leaves the program working on the old name for
        // the whole run, backups included.
        if (!QFile::rename(legacy, current)) s.database_file = legacy;
    }
    s.initialised = true;
}

void use_database_file(const QString& file, bool read_only) {
    StoreState& s = state();
    const QFileInfo info(file);
    // The file's own folder becomes the data folder, so stored relative paths and the subfolders
    // resolve beside that database.
    s.data_dir = info.absolutePath();
    s.program_dir = s.data_dir;
    s.database_file = info.absoluteFilePath();
    s.read_only = read_only;
    s.initialised = true;
}

bool data_store_read_only() {
    ensure_initialised();
    return state().read_only;
}

QString DATA_DIR() {
    ensure_initialised();
    return state().data_dir;
}

QString DATABASE_FILE() {
    ensure_initialised();
    return state().database_file;
}

QString PROGRAM_DIR() {
    ensure_initialised();
    return state().program_dir;
}

QString get_zelvanor_folder() {
    const QString folder = DATA_DIR();
    QDir().mkpath(folder);
    return folder;
}

QString get_reports_folder() { return ensured_subfolder("Reports"); }
QString get_backups_folder() { return ensured_subfolder("Backups"); }
QString get_receipts_folder() { return ensured_subfolder("Receipts"); }

QString ensure_user_folders() {
    get_reports_folder();
    get_backups_folder();
    get_receipts_folder();
    return get_zelvanor_folder();
}

QString resolve_stored_path(const QString& stored) {
    // Without this an empty path would resolve to the data folder itself.
    if (stored.isEmpty()) return QString();
    if (QDir::isAbsolutePath(stored)) return QDir::cleanPath(stored);
    // Relative paths move with the data folder: "Receipts/a.pdf" under "/home/x" gives
    // "/home/x/Receipts/a.pdf".
    return QDir::cleanPath(QDir(DATA_DIR()).filePath(stored));
}

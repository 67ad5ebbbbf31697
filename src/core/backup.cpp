#include "core/backup.h"

#include "core/translation.h"

#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include <filesystem>
#include <system_error>

namespace {
QString expand_home(const QString& folder) {
    if (folder == "~") return QDir::homePath();
    if (folder.startsWith("~/") || folder.startsWith("~\\")) return QDir::homePath() + folder.mid(1);
    return folder;
}

QString stamp() { return clock_now().toString("yyyyMMdd_HHmmss"); }

// The messages are composed in Greek and translated when shown; paths and
// the system's own reasons are marked so that they reach the screen as they
// are.
QString marked_path(const QString& path) { return keep_as_typed(QDir::toNativeSeparators(path)); }

[[noreturn]] void throw_error(const QString& message) { throw BackupError(message.toStdString()); }

[[noreturn]] void fail(const QString& path, const QFileDevice& file) {
    throw_error("Δεν ήταν δυνατή η ανάγνωση ή η εγγραφή του αρχείου:\n" + marked_path(path) + "\n\n" +
                keep_as_typed(file.errorString()));
}

// Copies every byte of the open `source` into the open `target`.
void copy_contents(QFile& source, const QString& from, QFileDevice& target, const QString& to) {
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) fail(from, source);
        if (target.write(chunk) != chunk.size()) fail(to, target);
    }
}

// Copies `from` over `to` keeping the source's modification time. The copy
// is written beside the target and renamed into place, so a failed copy never
// leaves a half-written target behind.
void copy_keeping_time(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) fail(from, source);
    const QDateTime modified = QFileInfo(from).lastModified();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) fail(to, target);
    copy_contents(source, from, target, to);
    if (!target.commit()) fail(to, target);
    QFile done(to);
    if (done.open(QIODevice::ReadWrite)) done.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A reader's lock for the length of the copy: with the rollback journal no
// writer can change the file while it is held, so the copy is one
// consistent state of the database, never half of a commit. The first read
// also rolls back a journal left by a killed writer.
void copy_database_under_read_lock(const QString& database, const QString& target) {
    SQLite::Database db = get_connection();
    db.exec("BEGIN");
    SQLite::Statement read(db, "SELECT COUNT(*) FROM sqlite_master");
    read.executeStep();
    copy_keeping_time(database, target);
    read.reset();
    db.exec("COMMIT");
}

// Said of a file whose latest commits may lie in a "-wal" file beside it.
const QString WAL_REFUSED_TEXT = QStringLiteral(
    "Η βάση χρησιμοποιεί αρχείο καταγραφής εγγραφών (αρχείο \"-wal\") και δεν μπορεί να επαναφερθεί όπως είναι:\n");

bool same_file(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}
}  // namespace

QString check_restorable_database(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "Δεν ήταν δυνατό να ανοίξει το αρχείο:\n" + marked_path(path) + "\n\n" + keep_as_typed(file.errorString());
    const QByteArray header = file.read(16);
    file.close();
    if (header != QByteArray("SQLite format 3\0", 16))
        return "Το αρχείο δεν είναι βάση δεδομένων SQLite:\n" + marked_path(path);
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, 5000);
        // Only the tables that every version of the program had: older files
        // lack app_settings, which start-up creates on first use.
        for (const char* table : {"properties", "tenants", "contracts", "payments"})
            if (!table_exists(db, table))
                return "Η βάση δεν περιέχει δεδομένα αυτού του προγράμματος (λείπει ο πίνακας " +
                       keep_as_typed(QString::fromLatin1(table)) + "):\n" + marked_path(path);
        SQLite::Statement check(db, "PRAGMA quick_check");
        if (!check.executeStep() || column_text(check.getColumn(0)) != QLatin1String("ok"))
            return "Η βάση δεδομένων είναι κατεστραμμένη:\n" + marked_path(path);
    } catch (const std::exception& e) {
        return "Δεν ήταν δυνατή η ανάγνωση της βάσης:\n" + marked_path(path) + "\n\n" +
               keep_as_typed(QString::fromUtf8(e.what()));
    }
    return QString();
}

bool database_header_says_wal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    // Bytes 18 and 19 are the write and read format versions: 2 is a
    // write-ahead log, 1 the rollback journal.
    return header.size() == 20 && (header.at(18) == 2 || header.at(19) == 2);
}

namespace {
ReplaceFileFunction& replace_function() {
    static ReplaceFileFunction replace;
    return replace;
}

bool rename_over(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()), std::filesystem::path(to.toStdWString()),
                            error);
    return !error;
}

// Writes the contents of `from` into the existing file `to` in place, for
// when the file system refuses to rename over it (Windows does while the
// Assistant holds the database open).
void overwrite_in_place(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) fail(from, source);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(to, target);
    copy_contents(source, from, target, to);
    if (!target.flush()) fail(to, target);
    target.close();
    if (target.open(QIODevice::ReadWrite))
        target.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
}

// Removes the file on drop unless it was released.
struct StagingFile {
    QString path;
    ~StagingFile() {
        if (!path.isEmpty()) {
            QFile::remove(path);
            QFile::remove(path + "-journal");
        }
    }
};
}  // namespace

void set_restore_replace_function(ReplaceFileFunction replace) { replace_function() = std::move(replace); }

namespace {
// Only a name of exactly this form is an automatic backup: the prefix, a
// stamp and the extension; so no hand-made backup or other file is ever
// taken for one and deleted.
const QRegularExpression& automatic_backup_name() {
    static const QRegularExpression name(QStringLiteral("^Zelvanor_auto_backup_\\d{8}_\\d{6}\\.db$"));
    return name;
}

QString backup_into(const QString& folder, const QString& prefix) {
    const QString target_folder = folder.trimmed().isEmpty() ? get_backups_folder() : expand_home(folder.trimmed());
    if (!QDir().mkpath(target_folder))
        throw_error("Δεν ήταν δυνατή η δημιουργία του φακέλου:\n" + marked_path(target_folder));
    const QString target = QDir(target_folder).filePath(QStringLiteral("%1%2.db").arg(prefix, stamp()));
    const QString database = DATABASE_FILE();
    if (!QFileInfo::exists(database))
        throw_error("Το αρχείο δεν βρέθηκε:\n" + marked_path(database));
    copy_database_under_read_lock(database, target);
    set_setting("last_backup", clock_now().toString("dd/MM/yyyy HH:mm"));
    return target;
}
}  // namespace

QString create_backup(const QString& folder) { return backup_into(folder, QStringLiteral("Zelvanor_backup_")); }

QString create_automatic_backup() {
    const QString path = backup_into(get_backups_folder(), QStringLiteral("Zelvanor_auto_backup_"));
    remove_old_automatic_backups(QFileInfo(path).absolutePath());
    return path;
}

int remove_old_automatic_backups(const QString& folder, int keep) {
    QStringList automatic;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("Zelvanor_auto_backup_*.db")}, QDir::Files))
        if (automatic_backup_name().match(name).hasMatch()) automatic << name;
    // The stamp in the name orders them by time, oldest first.
    std::sort(automatic.begin(), automatic.end());
    int removed = 0;
    for (qsizetype i = 0; i + keep < automatic.size(); ++i)
        if (QFile::remove(QDir(folder).filePath(automatic.at(i)))) ++removed;
    return removed;
}

QString restore_backup(const QString& source) {
    if (!QFileInfo::exists(source) || !QFileInfo(source).isFile())
        throw_error("Το αρχείο δεν βρέθηκε:\n" + marked_path(source));
    const QString database = DATABASE_FILE();
    if (same_file(source, database))
        throw_error("Το αρχείο που επιλέχθηκε είναι η βάση που χρησιμοποιείται:\n" + marked_path(source));
    // A file in write-ahead-log mode is refused: its latest commits may lie
    // in a "-wal" file beside it that a copy of the file alone does not
    // carry, and restoring it would silently lose them.
    if (database_header_says_wal(source))
        throw_error(WAL_REFUSED_TEXT + marked_path(source));
    // The chosen file is staged beside the database, so the final step is a
    // rename on the same disk.
    StagingFile staging{database + ".restoring"};
    QFile::remove(staging.path);
    copy_keeping_time(source, staging.path);
    if (database_header_says_wal(staging.path))
        throw_error(WAL_REFUSED_TEXT + marked_path(source));
    // The staged copy is what goes into place, so it is the one checked; the
    // messages name the file the user chose.
    QString problem = check_restorable_database(staging.path);
    if (!problem.isEmpty())
        throw BackupError(problem.replace(QDir::toNativeSeparators(staging.path), QDir::toNativeSeparators(source))
                              .toStdString());

    const QString safety =
        QDir(get_backups_folder()).filePath(QStringLiteral("Zelvanor_before_restore_%1.db").arg(stamp()));
    // The safety copy is taken like a backup (which first rolls back a
    // journal that a killed writer left). Journals and logs beside the old
    // file belong to it: left in place, the next connection would replay
    // them onto the restored database.
    if (QFileInfo::exists(database)) copy_database_under_read_lock(database, safety);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(database + suffix);
    const ReplaceFileFunction& replace = replace_function();
    const bool renamed = replace ? replace(staging.path, database) : rename_over(staging.path, database);
    if (renamed)
        staging.path.clear();
    else
        overwrite_in_place(staging.path, database);
    return safety;
}

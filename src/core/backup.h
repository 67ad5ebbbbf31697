#pragma once
// Backups are byte-for-byte copies of the database file with a time-stamped
// name; a restore keeps a safety copy of the current file first.
#include <QString>
#include <functional>
#include <stdexcept>

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies the database into `folder` ("~" expands to the home folder; created
// when missing), or into the Backups folder when empty. Writes last_backup.
// Returns the new file's path. Throws BackupError.
QString create_backup(const QString& folder = QString());

// The backup taken on exit: named "Zelvanor_auto_backup_<stamp>.db" in the
// Backups folder, so that it can be told apart from the hand-made ones
// ("Zelvanor_backup_<stamp>.db"), which are never deleted. Only the newest
// AUTOMATIC_BACKUPS_KEPT automatic backups are kept. Returns the new file's
// path. Throws BackupError.
inline constexpr int AUTOMATIC_BACKUPS_KEPT = 30;
QString create_automatic_backup();

// Deletes all but the newest `keep` automatic backups in `folder`; files of
// any other name are left alone. Returns how many were deleted.
int remove_old_automatic_backups(const QString& folder, int keep = AUTOMATIC_BACKUPS_KEPT);

// Replaces the database with `source` after checking that it is a database
// of this program and writing a safety copy. Returns the safety copy's path.
// Throws BackupError; the current database is untouched on any failure.
QString restore_backup(const QString& source);

// Why `path` is not a usable database of this program; empty when it is.
QString check_restorable_database(const QString& path);

// Whether the file's header says it uses a write-ahead log.
bool database_header_says_wal(const QString& path);

// The step that renames the validated file over the database; returns false
// when the file system refuses (the restore then writes the file in place).
// Tests replace it to act like Windows with the database held open; an
// empty function puts the real rename back.
using ReplaceFileFunction = std::function<bool(const QString& from, const QString& to)>;
void set_restore_replace_function(ReplaceFileFunction replace);

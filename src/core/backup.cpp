#include "core/backup.h"

#include "core/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString expand_home(const QString& folder) {
    if (folder == "~") return QDir::homePath();
    if (folder.startsWith("~/") || folder.startsWith("~\\")) return QDir::homePath() + folder.mid(1);
    return folder;
}

QString stamp() { return clock_now().toString("yyyyMMdd_HHmmss"); }

// Copies `from` over `to` keeping the source's modification time. The copy
// is written beside the target and renamed into place, so a failed copy never
// leaves a half-written target behind.
void copy_keeping_time(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("%1: %2").arg(from, source.errorString()).toStdString());
    const QDateTime modified = QFileInfo(from).lastModified();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw BackupError(QStringLiteral("%1: %2").arg(to, target.errorString()).toStdString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw BackupError(QStringLiteral("%1: %2").arg(from, source.errorString()).toStdString());
        if (target.write(chunk) != chunk.size())
            throw BackupError(QStringLiteral("%1: %2").arg(to, target.errorString()).toStdString());
    }
    if (!target.commit())
        throw BackupError(QStringLiteral("%1: %2").arg(to, target.errorString()).toStdString());
    QFile done(to);
    if (done.open(QIODevice::ReadWrite)) done.setFileTime(modified, QFileDevice::FileModificationTime);
}

bool same_file(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}
}  // namespace

QString check_restorable_database(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(path, file.errorString());
    const QByteArray header = file.read(16);
    file.close();
    if (header != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("The file is not an SQLite database: %1").arg(path);
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, 5000);
        for (const char* table : {"properties", "tenants", "contracts", "payments", "app_settings"})
            if (!table_exists(db, table))
                return QStringLiteral("The database does not hold this program's data (table %1 is missing): %2")
                    .arg(table, path);
        SQLite::Statement check(db, "PRAGMA quick_check");
        if (!check.executeStep() || column_text(check.getColumn(0)) != QLatin1String("ok"))
            return QStringLiteral("The database is damaged: %1").arg(path);
    } catch (const std::exception& e) {
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
    }
    return QString();
}

QString create_backup(const QString& folder) {
    const QString target_folder = folder.trimmed().isEmpty() ? get_backups_folder() : expand_home(folder.trimmed());
    if (!QDir().mkpath(target_folder))
        throw BackupError(QStringLiteral("Cannot create the folder %1").arg(target_folder).toStdString());
    const QString target = QDir(target_folder).filePath(QStringLiteral("Zelvanor_backup_%1.db").arg(stamp()));
    const QString database = DATABASE_FILE();
    if (!QFileInfo::exists(database))
        throw BackupError(QStringLiteral("File not found: %1").arg(database).toStdString());
    {
        // A reader's lock for the length of the copy: with the rollback
        // journal no writer can change the file while it is held, so the copy
        // is one consistent state of the database, never half of a commit.
        // The first read also rolls back a journal left by a killed writer.
        SQLite::Database db = get_connection();
        db.exec("BEGIN");
        SQLite::Statement read(db, "SELECT COUNT(*) FROM sqlite_master");
        read.executeStep();
        copy_keeping_time(database, target);
        read.reset();
        db.exec("COMMIT");
    }
    set_setting("last_backup", clock_now().toString("dd/MM/yyyy HH:mm"));
    return target;
}

QString restore_backup(const QString& source) {
    if (!QFileInfo::exists(source) || !QFileInfo(source).isFile())
        throw BackupError(QStringLiteral("File not found: %1").arg(source).toStdString());
    const QString database = DATABASE_FILE();
    if (same_file(source, database))
        throw BackupError(QStringLiteral("The chosen file is the database in use: %1").arg(source).toStdString());
    const QString problem = check_restorable_database(source);
    if (!problem.isEmpty()) throw BackupError(problem.toStdString());

    const QString safety =
        QDir(get_backups_folder()).filePath(QStringLiteral("Zelvanor_before_restore_%1.db").arg(stamp()));
    if (QFileInfo::exists(database)) copy_keeping_time(database, safety);
    copy_keeping_time(source, database);
    // A journal left beside the old file belongs to it, not to the restored one.
    QFile::remove(database + "-journal");
    return safety;
}

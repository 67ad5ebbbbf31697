/*
 * Copies an attached file into a sub-folder of the data folder and later removes such a copy. On
 * the way in, the source name is split, cleaned and given a random part, and the path handed back
 * is relative to the data folder. Deletion takes that stored path, resolves it and removes the
 * file only after its real location proves to be inside the expected sub-folder. Copying reports
 * failures by throwing, while deletion gives up silently.
 */
#include "core/stored_files.h"

#include "core/translation.h"

#include "database/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

SplitName split_file_name(const QString& file_name) {
    qsizetype first = 0;
    while (first < file_name.size() && file_name[first] == u'.') ++first;
    const qsizetype dot = file_name.lastIndexOf(u'.');
    // Covers no dot at all (-1) and names whose last dot is a leading one: "..a" has first = 2 and
    // dot = 1, so it stays whole. "a.tar.gz" splits into "a.tar" and ".gz".
    if (dot < first || dot <= 0) return {file_name, QString()};
    return {file_name.left(dot), file_name.mid(dot)};
}

QString safe_file_name(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    // Walks code points, not UTF-16 units, so a letter stored as a surrogate pair is kept whole
    // and an emoji becomes one "_" instead of two.
    for (const char32_t code : name.toUcs4()) {
        const bool keep = QChar::isLetterOrNumber(code) || code == U'-' || code == U'_';
        if (keep)
            safe += QString::fromUcs4(&code, 1);
        else
            safe += u'_';
    }
    return safe;
}

QString random_hex10() { return QUuid::createUuid().toString(QUuid::Id128).left(10).toLower(); }

// With prefix "7", "Lease 2.PDF" becomes "7_Lease_2_", ten random digits, then ".pdf".
QString stored_copy_name(const QString& source_file_name, const QString& prefix, const QString& empty_name) {
    const SplitName parts = split_file_name(source_file_name);
    QString safe = safe_file_name(parts.name);
    if (safe.isEmpty()) safe = empty_name;
    const QString stem = prefix.isEmpty() ? safe : prefix + "_" + safe;
    return stem + "_" + random_hex10() + parts.extension.toLower();
}

QString copy_into_data_folder(const QString& source, const QString& folder_name, const QString& prefix,
                              const QString& empty_name) {
    if (source.isEmpty()) return QString();
    const QDir data(DATA_DIR());
    const QString folder = data.filePath(folder_name);
    // The path is marked with keep_as_typed so that translating the message leaves Greek folder
    // names in it unchanged.
    if (!QDir().mkpath(folder))
        throw FileCopyError(("Δεν ήταν δυνατή η δημιουργία του φακέλου:\n" + keep_as_typed(QDir::toNativeSeparators(folder)))
                                .toStdString());
    QFile input(source);
    if (!input.exists())
        throw FileCopyError(("Το αρχείο δεν βρέθηκε:\n" + keep_as_typed(QDir::toNativeSeparators(source))).toStdString());
    const QString name = stored_copy_name(QFileInfo(source).fileName(), prefix, empty_name);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so a name clash ends in this error and the earlier copy
    // survives.
    if (!input.copy(target))
        throw FileCopyError(("Δεν ήταν δυνατή η αντιγραφή του αρχείου:\n" + keep_as_typed(QDir::toNativeSeparators(source)) +
                             "\n\n" + keep_as_typed(input.errorString()))
                                .toStdString());
    QFile copy(target);
    // ReadWrite keeps the contents, whereas WriteOnly alone would truncate the new copy. If
    // opening fails, the copy stands with its own time.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return QDir::toNativeSeparators(data.relativeFilePath(target));
}

bool path_inside_folder(const QString& path, const QString& folder) {
    // Canonical paths have links and ".." resolved, and are empty for something that does not
    // exist, which counts as outside.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (file.isEmpty() || root.isEmpty()) return false;
    // The added slash keeps a sibling such as "contracts_files_old" from matching
    // "contracts_files".
    return file.startsWith(root + "/");
}

void delete_stored_file(const QString& stored_path, const QString& folder_name) {
    if (stored_path.trimmed().isEmpty()) return;
    const QString resolved = resolve_stored_path(stored_path);
    const QFileInfo info(resolved);
    // exists() and isFile() follow links, so a link needs its own test to be left alone.
    if (!info.exists() || !info.isFile() || info.isSymLink()) return;
    if (!path_inside_folder(resolved, QDir(DATA_DIR()).filePath(folder_name))) return;
    QFile::remove(resolved);
}

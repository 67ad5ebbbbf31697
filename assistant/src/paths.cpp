/*
 * Finds the folders and files the Assistant works with, and reads and writes its settings file.
 * The path goes from the executable's folder, or its override, to the parent folder, then to the
 * main program's data folder and the database file in it. Overrides and the remembered data folder
 * are function-local statics shared by the whole process, without a lock. The program names must
 * be set before the per-user folder is asked for, since Qt builds that path from them.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString& app_root_override() {
    static QString folder;
    return folder;
}
QString& database_override() {
    static QString path;
    return path;
}
FolderWritableProbe& probe_override() {
    // An empty function stands for the real probe, folder_accepts_new_files().
    static FolderWritableProbe probe;
    return probe;
}
// The data folder decided for one main program's folder.
struct DataFolderChoice {
    // Key of the remembered choice: after set_app_root() it no longer matches, so the data folder
    // is decided again.
    QString main_program_folder;
    QString data_folder;
};
DataFolderChoice& data_folder_choice() {
    static DataFolderChoice choice;
    return choice;
}
}  // namespace

void set_program_names() {
    QCoreApplication::setOrganizationName(ORGANIZATION_NAME);
    QCoreApplication::setApplicationName(ASSISTANT_NAME);
}

QString get_app_root() {
    if (!app_root_override().isEmpty()) return app_root_override();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

void set_app_root(const QString& folder) {
    // An empty text is stored as it is, because QDir("") means the working directory and would
    // count as an override.
    app_root_override() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString get_main_program_folder() {
    QDir folder(get_app_root());
    // The parent of the root folder is the root itself; cdUp() reports that.
    if (!folder.cdUp()) return QDir(get_app_root()).absolutePath();
    return folder.absolutePath();
}

bool folder_accepts_new_files(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    // Qt replaces XXXXXX with a unique ending, so a file already there is not touched.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zelvanor-write-check-XXXXXX")));
    return probe.open();  // removed again when `probe` goes
}

QString get_main_program_user_folder() {
    // Qt files each program's data under <base>/<organisation>/<program>,
    // so the main program's folder lies beside the Assistant's own.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (own.isEmpty()) return QString();
    // cleanPath() folds the ".." as text: <base>/<organisation>/<assistant>/../<main> becomes
    // <base>/<organisation>/<main>.
    return QDir::cleanPath(own + QStringLiteral("/../") + QString::fromUtf8(MAIN_PROGRAM_NAME));
}

QString choose_main_data_folder(const QString& main_program_folder, const FolderWritableProbe& is_writable) {
    const QString folder = QDir(main_program_folder).absolutePath();
    if (is_writable(folder)) return folder;
    const QString user_folder = get_main_program_user_folder();
    // Without a per-user folder the unwritable one is returned, so the caller still gets a usable
    // path for looking.
    return user_folder.isEmpty() ? folder : user_folder;
}

QString get_main_data_folder() {
    const QString main_folder = get_main_program_folder();
    DataFolderChoice& choice = data_folder_choice();
    if (choice.data_folder.isEmpty() || choice.main_program_folder != main_folder) {
        const FolderWritableProbe& probe = probe_override();
        choice.main_program_folder = main_folder;
        choice.data_folder = choose_main_data_folder(main_folder, probe ? probe : folder_accepts_new_files);
    }
    return choice.data_folder;
}

void set_folder_writable_probe(const FolderWritableProbe& probe) {
    probe_override() = probe;
    // Forgets the old decision; otherwise the new probe would not be asked until the folder
    // changed.
    data_folder_choice() = DataFolderChoice();
}

QString get_database_path() {
    if (!database_override().isEmpty()) return database_override();
    const QDir base(get_main_data_folder());
    const QString current = base.filePath(DATABASE_FILE_NAME);
    if (QFileInfo(current).isFile()) return current;
    return base.filePath(LEGACY_DATABASE_FILE_NAME);
}

void set_database_path_override(const QString& path) {
    database_override() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString get_local_settings_path() { return QDir(get_app_root()).filePath(LOCAL_SETTINGS_FILE_NAME); }

QJsonObject load_local_settings() {
    QFile file(get_local_settings_path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    return document.object();
}

bool save_local_settings(const QJsonObject& settings) {
    // Written by hand rather than by QJsonDocument so the file keeps its
    // one-line form: a blank after each colon and no final line break.
    QByteArray text = "{";
    bool first = true;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (!first) text += ", ";
        first = false;
        QJsonObject one;
        one.insert(it.key(), it.value());
        // {"key":value} -> take the member text and add the blank.
        QByteArray member = QJsonDocument(one).toJson(QJsonDocument::Compact);
        // Drops the outer braces: {"country":"GR"} leaves "country":"GR".
        member = member.mid(1, member.size() - 2);
        // In "country":"GR" the quote and colon are found at 8, so the colon is at 9 and the blank
        // goes in at 10.
        const qsizetype colon = member.indexOf("\":") + 1;
        member.insert(colon + 1, ' ');
        text += member;
    }
    text += "}";
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
    // leaves the former settings in place.
    QSaveFile file(get_local_settings_path());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

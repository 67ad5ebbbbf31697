#pragma once
// The data folder is the folder of the running program: copying the folder
// copies the program with its data. Where that folder cannot be written to
// (the program installed for every user under /usr or C:\Program Files) the
// data live in the user's own application-data folder instead. DATA_DIR and
// DATABASE_FILE are fixed once, the first time the data store is used.
#include <QString>
#include <functional>

inline constexpr const char* DATE_FORMAT = "dd/MM/yyyy";  // DD/MM/YYYY
inline constexpr const char* DATABASE_NAME = "MyData.db";
inline constexpr const char* LEGACY_DATABASE_NAME = "property_manager.db";

// The names under which the desktop files the program's per-user folders
// (set by start-up before the data folder is chosen).
inline constexpr const char* ORGANIZATION_NAME = "Zelvanor";
inline constexpr const char* APPLICATION_NAME = "Zelvanor";

// True when a file can be made in `folder`, found out by making one (and
// removing it at once). Permission bits alone do not tell: a Windows
// folder's access list, a read-only mount or a root user each answer
// differently from what the bits say.
bool folder_accepts_new_files(const QString& folder);
using FolderWritableProbe = std::function<bool(const QString& folder)>;

// The user's application-data folder for this program (under the
// organisation and application names above); empty when the system has none.
QString per_user_data_folder();

// The data folder of a program that lies in `program_folder`: that folder
// itself while files can be made there (portable, today's behaviour);
// otherwise the user's application-data folder.
QString choose_data_folder(const QString& program_folder,
                           const FolderWritableProbe& is_writable = folder_accepts_new_files);

// Fixes the data folder explicitly (start-up passes the chosen folder, tests
// pass a temporary folder) and resolves the database file with the
// legacy-name rule. `program_folder` is where the program itself lies (its
// Assistant beside it); empty means the data folder, as when portable.
// May be called again to point the store elsewhere.
void init_data_store(const QString& folder, const QString& program_folder = QString());

// Points the store at one database file as it is, without the legacy rule;
// with read_only every connection opens the file read-only (dump tool).
void use_database_file(const QString& file, bool read_only);

bool data_store_read_only();

QString DATA_DIR();       // absolute data folder
QString DATABASE_FILE();  // absolute path of the database in use
QString PROGRAM_DIR();    // absolute folder of the program itself

QString get_zelvanor_folder();
QString get_reports_folder();
QString get_backups_folder();
QString get_receipts_folder();
QString ensure_user_folders();

// A stored file path: relative to the data folder, or absolute as stored.
QString resolve_stored_path(const QString& stored);

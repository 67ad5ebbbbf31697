#pragma once
// Where the Assistant finds things. It lives in the sub-folder "Assistant"
// of the main program's folder; every path comes from the folder of its own
// executable, never from the working directory.
#include <QJsonObject>
#include <QString>
#include <functional>

inline constexpr const char* DATABASE_FILE_NAME = "MyData.db";
inline constexpr const char* LEGACY_DATABASE_FILE_NAME = "property_manager.db";
inline constexpr const char* LOCAL_SETTINGS_FILE_NAME = "assistant_settings.json";

// The organisation under which both programs file their per-user folders,
// and the two programs' names within it.
inline constexpr const char* ORGANIZATION_NAME = "Zelvanor";
inline constexpr const char* MAIN_PROGRAM_NAME = "Zelvanor";
inline constexpr const char* ASSISTANT_NAME = "Zelvanor Assistant";

// Gives the process the names above; called first thing at start-up, since
// the per-user folders are found through them.
void set_program_names();

// The folder that holds the Assistant's executable (absolute).
QString get_app_root();
// Places the Assistant somewhere else (checks from outside, tests); an empty
// text goes back to the executable's folder.
void set_app_root(const QString& folder);

// MyData.db in the main program's data folder when it is a regular file,
// otherwise the legacy name there, whether it exists or not. Only looks.
QString get_database_path();
// An explicit database file (the headless checks' --database); empty = none.
void set_database_path_override(const QString& path);

// The main program's folder: the parent of the Assistant's folder.
QString get_main_program_folder();

// The main program keeps its data in its own folder while files can be made
// there (portable), and otherwise, installed for every user, in its per-user
// application-data folder. The Assistant follows the same rule.
//
// True when a file can be made in `folder`, found out by making one and
// removing it at once: permission bits do not tell what a Windows access
// list, a read-only mount or a root user allow.
bool folder_accepts_new_files(const QString& folder);
using FolderWritableProbe = std::function<bool(const QString& folder)>;
// The main program's per-user application-data folder (empty when the
// system has none).
QString get_main_program_user_folder();
// `main_program_folder` when `is_writable` says so, else the per-user folder.
QString choose_main_data_folder(const QString& main_program_folder, const FolderWritableProbe& is_writable);
// The main program's data folder for the Assistant's current place, decided
// once per place (the file check reads the database path every two seconds).
QString get_main_data_folder();
// Replaces the probe (tests); an empty one goes back to the real probe.
void set_folder_writable_probe(const FolderWritableProbe& probe);

QString get_local_settings_path();
// The object in the local settings file; empty when the file is missing,
// unreadable, not JSON or not an object.
QJsonObject load_local_settings();
// Writes {"key": value} whole, without a final line break. A failure to
// write is not the user's concern: the choice lasts until the program ends.
bool save_local_settings(const QJsonObject& settings);

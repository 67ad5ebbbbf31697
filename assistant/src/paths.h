#pragma once
// Where the Assistant finds things. It lives in the sub-folder "Assistant"
// of the main program's folder; every path comes from the folder of its own
// executable, never from the working directory.
#include <QJsonObject>
#include <QString>

inline constexpr const char* DATABASE_FILE_NAME = "MyData.db";
inline constexpr const char* LEGACY_DATABASE_FILE_NAME = "property_manager.db";
inline constexpr const char* LOCAL_SETTINGS_FILE_NAME = "assistant_settings.json";

// The folder that holds the Assistant's executable (absolute).
QString get_app_root();
// Places the Assistant somewhere else (checks from outside, tests); an empty
// text goes back to the executable's folder.
void set_app_root(const QString& folder);

// MyData.db in the parent of the Assistant's folder when it is a regular
// file, otherwise the legacy name there, whether it exists or not. Only looks.
QString get_database_path();
// An explicit database file (the headless checks' --database); empty = none.
void set_database_path_override(const QString& path);

// The main program's data folder: the parent of the Assistant's folder.
QString get_main_program_folder();

QString get_local_settings_path();
// The object in the local settings file; empty when the file is missing,
// unreadable, not JSON or not an object.
QJsonObject load_local_settings();
// Writes {"key": value} whole, without a final line break. A failure to
// write is not the user's concern: the choice lasts until the program ends.
bool save_local_settings(const QJsonObject& settings);

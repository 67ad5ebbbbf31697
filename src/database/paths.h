#pragma once
// The data folder is the folder of the running program: copying the folder
// copies the program with its data. DATA_DIR and DATABASE_FILE are fixed once,
// the first time the data store is used.
#include <QString>

inline constexpr const char* DATE_FORMAT = "dd/MM/yyyy";  // DD/MM/YYYY
inline constexpr const char* DATABASE_NAME = "MyData.db";
inline constexpr const char* LEGACY_DATABASE_NAME = "property_manager.db";

// Fixes the data folder explicitly (start-up passes the program's folder,
// tests pass a temporary folder) and resolves the database file with the
// legacy-name rule. May be called again to point the store elsewhere.
void init_data_store(const QString& folder);

// Points the store at one database file as it is, without the legacy rule;
// with read_only every connection opens the file read-only (dump tool).
void use_database_file(const QString& file, bool read_only);

bool data_store_read_only();

QString DATA_DIR();       // absolute data folder
QString DATABASE_FILE();  // absolute path of the database in use

QString get_zelvanor_folder();
QString get_reports_folder();
QString get_backups_folder();
QString get_receipts_folder();
QString ensure_user_folders();

// A stored file path: relative to the data folder, or absolute as stored.
QString resolve_stored_path(const QString& stored);

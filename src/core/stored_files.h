#pragma once
// Files that the user attaches are copied into a folder of the data folder
// ("properties_files", "contracts_files") under a fresh name, and the copy's
// path relative to the data folder is stored. A stored copy is deleted only
// after the change that drops its row has been committed, and only when it
// lies inside its own folder: a path that points elsewhere (older data with
// absolute paths) is opened but never deleted.
#include <QString>
#include <stdexcept>

// The folder of the copies attached to contracts and their deposit movements.
inline constexpr const char* CONTRACTS_FILES_FOLDER = "contracts_files";

class FileCopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SplitName {
    QString name;
    QString extension;  // with its dot; empty when none
};
// The extension is the part from the last dot on; leading dots belong to the
// name (".hidden" has no extension).
SplitName split_file_name(const QString& file_name);

// Every character that is not a letter or digit (any script), "-" or "_"
// becomes "_"; empty input stays empty.
QString safe_file_name(const QString& name);

// Ten lowercase hexadecimal digits of a new random UUID.
QString random_hex10();

// The copy's file name: [prefix_]safe_hex10.ext (extension lower-cased);
// an empty safe name is replaced by `empty_name`.
QString stored_copy_name(const QString& source_file_name, const QString& prefix, const QString& empty_name);

// Copies `source` into the sub-folder `folder_name` of the data folder
// (created when missing) with its modification time; returns the stored path
// relative to the data folder. Throws FileCopyError with the file system's
// text. An empty source gives an empty path and copies nothing.
QString copy_into_data_folder(const QString& source, const QString& folder_name, const QString& prefix,
                              const QString& empty_name);

// Deletes a stored copy when it exists as a regular file inside the
// sub-folder `folder_name`; anything else is left alone. Never throws.
void delete_stored_file(const QString& stored_path, const QString& folder_name);

// Whether a resolved absolute path lies inside the given folder.
bool path_inside_folder(const QString& path, const QString& folder);

/*
 * Forwards to the desktop services and returns their result unchanged.
 */
#include "app/document_actions.h"

ShellResult open_document(const QString& path) { return open_path_or_browser(path); }

ShellResult print_document(const QString& path) { return print_file(path); }

#pragma once
// Opening and printing the documents the program writes (receipts, report
// and expense files), through the desktop services.
#include "app/desktop_services.h"

#include <QString>

// Opens the file for viewing with the program associated with its type; the
// file's local address in the browser when there is none. Nothing is printed.
ShellResult open_document(const QString& path);
// Prints the file with its associated program's print action; where the
// desktop has none (or refuses), the file opens in the browser to be printed
// from there.
ShellResult print_document(const QString& path);

#pragma once
// The commands of zelvanor-io: the arguments after the command's name;
// each returns the process exit code (0 done, 1 nothing could be done,
// 2 bad arguments or an unreadable file).
#include <QStringList>

int run_export_command(const QStringList& args);  // export DB OUT --format xlsx|csv
int run_import_command(const QStringList& args);  // import DB FILE [--kind K] [--dry-run]
int run_match_command(const QStringList& args);   // match DB STATEMENT [--format F] [--mapping NAME] [--apply]

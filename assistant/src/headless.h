#pragma once
// Checks from outside, without a window:
//   --copy-sheet CONTRACT_ID --country CODE [--language LANG] [--database PATH]
//       prints the contract's copy-sheet rows as JSON lines {"label", "value"}
//   --packs   prints every pack (links, scenarios, reminders, labels) as one
//             JSON line each, in the order of the country list
// --root FOLDER places the Assistant in FOLDER (the database is then looked
// for one level up, as at a normal start).
#include <QStringList>
#include <QTextStream>

// True when the arguments ask for a headless run.
bool is_headless(const QStringList& arguments);
// Runs it; returns the exit code. Output to `out`, problems to `err`.
int run_headless(const QStringList& arguments, QTextStream& out, QTextStream& err);
// Applies --root and --database (both runs accept them).
void apply_location_arguments(const QStringList& arguments);

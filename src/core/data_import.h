#pragma once
// A landlord's records brought in from a spreadsheet: the workbook or CSV
// files that the export writes (read back exactly, by the stored codes of
// their second heading row), or the landlord's own sheet, whose columns are
// matched by their headings and corrected by the user.
//
// An import is two steps. The preview reads every row against the database
// and what the file adds before it, and gives each row its outcome: new,
// the same as a record that exists (nothing is added, so importing a file
// twice adds nothing), conflicting with one (kept as it is, not changed), or
// refused with its reason. Writing then adds the new rows in one
// transaction, after a backup: any failure leaves the database as it was.
//
// Both steps may run off the interface thread; reasons are kept as Greek
// source texts and turned into the interface language where shown.
#include "core/data_tables.h"
#include "core/sheet_reader.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The kinds a sheet can hold, by the table code ("properties", ...).
std::optional<DataKind> import_kind_from_code(const QString& code);

// A field that a sheet's column can be matched to.
struct ImportField {
    QString code;     // the column code, as in the export's second heading row
    QString heading;  // Greek heading (translated where shown)
    ValueType type;
    bool required;
};
const std::vector<ImportField>& import_fields(DataKind kind);

// A heading as compared: lower case, without accents, only letters and digits.
QString normalized_heading(const QString& heading);
// The field code a heading means for the kind (Greek or English, with the
// common variants people write), or empty.
QString match_heading(DataKind kind, const QString& heading);

// One sheet as it will be read.
struct ImportTable {
    QString sheet_name;
    DataKind kind = DataKind::Payments;
    bool own_file = false;         // the export's own sheet (codes in its second row)
    int heading_row = 0;           // index into rows
    int first_data_row = 1;        // index into rows
    QStringList headings;          // as in the file
    QStringList mapping;           // per column: field code, or empty for "not imported"
    std::shared_ptr<const Sheet> sheet;
};

// The sheets of a file with their kinds and matched columns. `kind` forces
// the kind of every sheet (a landlord's CSV); otherwise the export's own
// sheets are known by their codes and other sheets by their headings (and
// name). Sheets that hold nothing importable (the charges, bank links,
// empty sheets) are left out.
std::vector<ImportTable> plan_import_tables(const SheetFile& file, std::optional<DataKind> kind = std::nullopt);

enum class RowOutcome { New, Same, Conflicting, Refused };
QString outcome_code(RowOutcome outcome);  // "new", "same", "conflicting", "refused"
QString outcome_text(RowOutcome outcome);  // Greek

struct PreviewRow {
    QString sheet;
    int row = 0;  // the row's number in the file (1 = the first row)
    DataKind kind = DataKind::Payments;
    RowOutcome outcome = RowOutcome::New;
    QString reason;  // Greek source text; empty for new rows
    QString detail;  // the heading (Greek) or the typed value it concerns
    bool detail_is_heading = false;
};
// The reason in the interface language (window thread).
QString preview_reason_text(const PreviewRow& row);

// A stop asked for by the user (cancel) or a failure inside the import.
class ImportCancelled : public std::runtime_error {
public:
    ImportCancelled() : std::runtime_error("import cancelled") {}
};
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// done, total; returning false cancels.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

struct ImportPlan;  // the rows to write, prepared by the preview
struct ImportPreview {
    std::vector<PreviewRow> rows;
    int new_rows = 0, same_rows = 0, conflicting_rows = 0, refused_rows = 0;
    std::shared_ptr<ImportPlan> plan;
};

// Reads the rows against the database in use (one read-only pass; nothing
// is written). Throws ImportCancelled when progress says stop.
ImportPreview preview_import(const std::vector<ImportTable>& tables, const ImportProgress& progress = {});

struct ImportResult {
    int written = 0;
    QString backup_path;
};
// Writes the preview's new rows in one transaction, after a backup of the
// database into the Backups folder. Throws ImportCancelled, ImportError,
// BackupError or SQLite::Exception; then nothing was written.
ImportResult apply_import(const ImportPreview& preview, const ImportProgress& progress = {});

// Tests: called after every row written, with the count so far; whatever it
// throws undoes the import. An empty function removes it.
void set_import_write_hook(std::function<void(int written)> hook);

// Reading typed values as people type them.
// Dates: DD/MM/YYYY, D/M/YY, YYYY-MM-DD, a spreadsheet's day number or date.
QDate import_date(const QVariant& cell);
// Money: "1.234,50", "1,234.50", "1234,5", "€ 850" or a number cell.
std::optional<double> import_money(const QVariant& cell);

inline const QString IMPORT_NOTHING_TEXT = QStringLiteral("Το αρχείο δεν έχει γραμμές για εισαγωγή.");

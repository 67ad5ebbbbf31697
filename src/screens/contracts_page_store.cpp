/*
 * Moves contracts between the database and plain structs: choice lists, the contracts list, one
 * contract for the form, the save and the deletion. Attachment edits pass through
 * ContractAttachments: loading fills it, remove_attachment_entry only records what was taken out,
 * and store_contract turns those records into row changes. Save and deletion share one pattern:
 * paths of files to drop are gathered inside the write transaction, and the files themselves are
 * deleted only after the commit, because a rollback cannot bring a file back. Optional tables are
 * looked up with table_exists before the reads and the deletion touch them.
 */
#include "screens/contracts_page_store.h"

#include "core/stored_files.h"
#include "database/connection.h"
#include "database/money.h"
#include "database/queries.h"
#include "database/schema.h"

#include <sqlite3.h>

#include <QSet>

#include <stdexcept>

void remove_attachment_entry(ContractAttachments& attachments, int index) {
    if (index < 0 || index >= attachments.files.size()) return;
    // Copied out by value because the kind and id are still needed once the entry has left the
    // list. Later entries move up by one, so an index taken before this call no longer fits: after
    // removing 0 from three entries, the old 2 is at 1.
    const ContractFileEntry entry = attachments.files.takeAt(index);
    switch (entry.kind) {
    // The legacy attachment is a column of the contract, not a row with an id, so a flag is
    // enough; store_contract then writes an empty path and queues the old file for deletion.
    case ContractFileEntry::Kind::Legacy: attachments.legacy_removed = true; break;
    case ContractFileEntry::Kind::Saved: attachments.removed_ids.append(entry.id); break;
    // A new entry has neither a row nor a copy in the data folder yet, so leaving the list is all
    // it takes.
    case ContractFileEntry::Kind::New: break;
    }
}

// NULL code, address or type is read as empty text, so the description is always built from real
// strings.
QList<PropertyChoice> read_property_choices() {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db,
        "SELECT id, COALESCE(code, ''), COALESCE(address, ''), COALESCE(property_type, '') "
        "FROM properties ORDER BY id DESC");
    QList<PropertyChoice> choices;
    while (q.executeStep()) {
        PropertyChoice choice;
        choice.id = q.getColumn(0).getInt64();
        choice.description = property_description(choice.id, column_text(q.getColumn(1)),
                                                  column_text(q.getColumn(2)), column_text(q.getColumn(3)));
        choice.text = choice_text(choice.id, choice.description);
        choices << choice;
    }
    return choices;
}

// The company expression is placed into the SQL text and refers to the table by the alias "t", so
// the alias after FROM and the one passed in must stay the same. Tenants with equal names are
// ordered by id, which keeps the list stable between reads.
QList<TenantChoice> read_tenant_choices() {
    SQLite::Database db = get_connection();
    // Plain character order: SQLite's binary collation compares UTF-8 bytes,
    // which orders as the code points do.
    SQLite::Statement q(db, QStringLiteral("SELECT id, COALESCE(full_name, ''), %1 FROM tenants t "
                                           "ORDER BY COALESCE(full_name, '') COLLATE BINARY, id")
                                .arg(tenant_company_expression(db, "t"))
                                .toStdString());
    QList<TenantChoice> choices;
    while (q.executeStep()) {
        TenantChoice choice;
        choice.id = q.getColumn(0).getInt64();
        choice.description = tenant_description(column_text(q.getColumn(1)), column_text(q.getColumn(2)));
        choice.text = choice_text(choice.id, choice.description);
        choices << choice;
    }
    return choices;
}

QList<ContractListRow> read_contract_list() {
    SQLite::Database db = get_connection();
    // Ids of contracts with attached rows are collected in one pass, so the main loop needs only a
    // set lookup and not one more query per contract. Without the table the set stays empty and
    // only the legacy path counts.
    QSet<qint64> with_files;
    if (table_exists(db, "contract_files")) {
        SQLite::Statement files(db, "SELECT DISTINCT contract_id FROM contract_files");
        while (files.executeStep()) with_files.insert(files.getColumn(0).getInt64());
    }
    SQLite::Statement q(db,
        "SELECT id, property_id, tenant_id, COALESCE(start_date, ''), COALESCE(end_date, ''), monthly_rent, "
        "COALESCE(increase_type, ''), increase_value, COALESCE(attachment_path, '') "
        "FROM contracts ORDER BY id DESC");
    QList<ContractListRow> rows;
    while (q.executeStep()) {
        ContractListRow row;
        row.id = q.getColumn(0).getInt64();
        row.property_id = q.getColumn(1).getInt64();
        row.tenant_id = q.getColumn(2).getInt64();
        row.start_date = column_text(q.getColumn(3));
        row.end_date = column_text(q.getColumn(4));
        row.monthly_rent = column_double(q.getColumn(5));
        row.increase_type = column_text(q.getColumn(6));
        row.increase_value = column_double(q.getColumn(7));
        // A legacy path of blanks alone counts as no file. A contract with path "  " and two rows
        // in contract_files is still marked, through the set.
        row.has_file = !column_text(q.getColumn(8)).trimmed().isEmpty() || with_files.contains(row.id);
        rows << row;
    }
    return rows;
}

namespace {

// Builds the file list in the order the form shows it. The legacy path is kept as loaded even when
// it is blank and gets no entry, since the save writes it back unless the entry was removed.
ContractAttachments read_attachments(SQLite::Database& db, qint64 contract_id, const QString& legacy_path) {
    ContractAttachments attachments;
    attachments.legacy_path = legacy_path;
    if (!legacy_path.trimmed().isEmpty())
        attachments.files << ContractFileEntry{ContractFileEntry::Kind::Legacy, 0, legacy_path};
    if (!table_exists(db, "contract_files")) return attachments;
    SQLite::Statement q(db, "SELECT id, file_path FROM contract_files WHERE contract_id = ? ORDER BY id");
    // The cast picks the 64-bit bind overload: qint64 and int64_t can be different types of the
    // same width, which would leave the call ambiguous.
    q.bind(1, static_cast<int64_t>(contract_id));
    while (q.executeStep())
        attachments.files << ContractFileEntry{ContractFileEntry::Kind::Saved, q.getColumn(0).getInt64(),
                                               column_text(q.getColumn(1))};
    return attachments;
}

}  // namespace

std::optional<LoadedContract> read_contract_for_form(qint64 contract_id) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db,
        "SELECT id, property_id, tenant_id, start_date, end_date, monthly_rent, deposit, deposit_months, "
        "deposit_paid, deposit_adjusts_with_rent, digital_duty_enabled, digital_duty_rate, increase_type, "
        "increase_value, increase_frequency_months, first_increase_date, notes, attachment_path "
        "FROM contracts WHERE id = ?");
    q.bind(1, static_cast<int64_t>(contract_id));
    if (!q.executeStep()) return std::nullopt;
    // Columns are read by position, 0 to 17 in the order of the SELECT; a column added in the
    // middle shifts every index after it.
    LoadedContract c;
    c.id = q.getColumn(0).getInt64();
    c.property_id = q.getColumn(1).getInt64();
    c.tenant_id = q.getColumn(2).getInt64();
    c.start_date = column_text(q.getColumn(3));
    c.end_date = column_text(q.getColumn(4));
    c.monthly_rent = column_variant(q.getColumn(5));
    c.deposit = column_variant(q.getColumn(6));
    c.deposit_months = column_variant(q.getColumn(7));
    c.deposit_paid = column_variant(q.getColumn(8));
    // Flags are read as numbers and anything but zero is true, so a stored 1 and a stored 1.0 mean
    // the same.
    c.deposit_adjusts_with_rent = column_double(q.getColumn(9)) != 0.0;
    c.digital_duty_enabled = column_double(q.getColumn(10)) != 0.0;
    c.digital_duty_rate = column_variant(q.getColumn(11));
    c.increase_type = column_text(q.getColumn(12));
    c.increase_value = column_variant(q.getColumn(13));
    c.increase_frequency_months = column_variant(q.getColumn(14));
    c.first_increase_date = column_text(q.getColumn(15));
    c.notes = column_text(q.getColumn(16));
    c.attachment_path = column_text(q.getColumn(17));
    // Needs attachment_path, so it must come after that column has been read.
    c.attachments = read_attachments(db, contract_id, c.attachment_path);
    if (table_exists(db, "contract_rent_periods")) {
        // The id settles the order of periods that share a number: stored numbers 1, 2, 2 come out
        // in id order and are then renumbered 1, 2, 3.
        SQLite::Statement p(db,
            "SELECT period_number, start_date, end_date, monthly_rent FROM contract_rent_periods "
            "WHERE contract_id = ? ORDER BY period_number, id");
        p.bind(1, static_cast<int64_t>(contract_id));
        while (p.executeStep())
            c.periods << RentPeriodRow{p.getColumn(0).getInt(), column_text(p.getColumn(1)),
                                       column_text(p.getColumn(2)), column_double(p.getColumn(3))};
        // The form numbers its years 1, 2, ... and a new year takes the next
        // number; stored numbers with a gap (1, 3) would make that number
        // collide on save. Their order is kept.
        for (int i = 0; i < c.periods.size(); ++i) c.periods[i].number = i + 1;
    }
    return c;
}

namespace {

// Fills placeholders 1 to 16, which the UPDATE and the INSERT in store_contract list in the same
// order. The caller binds 17, the attachment path, and for the UPDATE 18, the id. A new column has
// to be added to both statements and here together.
void bind_record(SQLite::Statement& q, const ContractRecord& r) {
    q.bind(1, static_cast<int64_t>(r.property_id));
    q.bind(2, static_cast<int64_t>(r.tenant_id));
    q.bind(3, r.start_date.toStdString());
    q.bind(4, r.end_date.toStdString());
    // The money columns are written to the cent (the form reads them so; a
    // record from elsewhere is held to the same).
    q.bind(5, round_money(r.monthly_rent));
    q.bind(6, round_money(r.deposit_paid));  // the older deposit column, kept in step
    q.bind(7, static_cast<int64_t>(r.deposit_months));
    q.bind(8, round_money(r.deposit_paid));
    q.bind(9, r.deposit_adjusts_with_rent ? 1 : 0);
    q.bind(10, r.digital_duty_enabled ? 1 : 0);
    q.bind(11, r.digital_duty_rate);
    q.bind(12, r.increase_type.toStdString());
    // Bound as given, without rounding to the cent, because the value is a money amount only for
    // some increase types; 2.125 keeps its third decimal.
    q.bind(13, r.increase_value);
    q.bind(14, static_cast<int64_t>(r.increase_frequency_months));
    q.bind(15, r.first_increase_date.toStdString());
    q.bind(16, r.notes.toStdString());
}

}  // namespace

qint64 store_contract(std::optional<qint64> contract_id, const ContractRecord& record,
                      const QList<RentPeriodRow>& periods, ContractAttachments& attachments) {
    // Declared outside the block below so that the paths outlive the transaction and its
    // connection.
    QStringList to_delete;
    qint64 id = 0;
    {
        SQLite::Database db = get_connection();
        // Any exception before the commit leaves this scope and undoes the contract row, the
        // periods and the file rows together.
        WriteTransaction tx(db);

        // The legacy attachment is written back as loaded, or dropped.
        const QString attachment_path = attachments.legacy_removed ? QString() : attachments.legacy_path;
        // Only queued here; if a later step throws, the function is left before any file is
        // deleted.
        if (attachments.legacy_removed) to_delete << attachments.legacy_path;

        if (contract_id) {
            SQLite::Statement q(db,
                "UPDATE contracts SET property_id = ?, tenant_id = ?, start_date = ?, end_date = ?, "
                "monthly_rent = ?, deposit = ?, deposit_months = ?, deposit_paid = ?, "
                "deposit_adjusts_with_rent = ?, digital_duty_enabled = ?, digital_duty_rate = ?, "
                "increase_type = ?, increase_value = ?, increase_frequency_months = ?, "
                "first_increase_date = ?, notes = ?, attachment_path = ? WHERE id = ?");
            bind_record(q, record);
            q.bind(17, attachment_path.toStdString());
            q.bind(18, static_cast<int64_t>(*contract_id));
            // A contract deleted since it was loaded is not silently "updated".
            if (q.exec() == 0) throw std::runtime_error("Το συμφωνητικό δεν βρέθηκε.");
            id = *contract_id;
        } else {
            SQLite::Statement q(db,
                "INSERT INTO contracts (property_id, tenant_id, start_date, end_date, monthly_rent, deposit, "
                "deposit_months, deposit_paid, deposit_adjusts_with_rent, digital_duty_enabled, "
                "digital_duty_rate, increase_type, increase_value, increase_frequency_months, "
                "first_increase_date, notes, attachment_path) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            bind_record(q, record);
            q.bind(17, attachment_path.toStdString());
            q.exec();
            // Must be read before the period and file inserts below, since each of those would
            // replace the last inserted id with its own.
            id = db.getLastInsertRowid();
        }

        // The periods are replaced as a whole, not compared one by one, so the given list is the
        // complete new state and an empty list leaves the contract with none. For a new contract
        // the delete matches nothing.
        SQLite::Statement clear(db, "DELETE FROM contract_rent_periods WHERE contract_id = ?");
        clear.bind(1, static_cast<int64_t>(id));
        clear.exec();
        for (const RentPeriodRow& period : periods) {
            SQLite::Statement q(db,
                "INSERT INTO contract_rent_periods (contract_id, period_number, start_date, end_date, monthly_rent) "
                "VALUES (?, ?, ?, ?, ?)");
            q.bind(1, static_cast<int64_t>(id));
            q.bind(2, period.number);
            q.bind(3, period.start_date.toStdString());
            q.bind(4, period.end_date.toStdString());
            q.bind(5, round_money(period.monthly_rent));
            q.exec();
        }

        for (const qint64 removed : attachments.removed_ids) {
            // Only the contract's own rows: an id from elsewhere is never touched.
            SQLite::Statement path(db, "SELECT file_path FROM contract_files WHERE id = ? AND contract_id = ?");
            path.bind(1, static_cast<int64_t>(removed));
            path.bind(2, static_cast<int64_t>(id));
            // A row that is already gone is skipped, and the save goes on.
            if (!path.executeStep()) continue;
            // The path has to be taken before the row is deleted, as nothing else holds it.
            to_delete << column_text(path.getColumn(0));
            // Ends the open read before the same row is deleted.
            path.reset();
            SQLite::Statement drop(db, "DELETE FROM contract_files WHERE id = ? AND contract_id = ?");
            drop.bind(1, static_cast<int64_t>(removed));
            drop.bind(2, static_cast<int64_t>(id));
            drop.exec();
        }

        for (const ContractFileEntry& entry : attachments.files) {
            // Legacy and saved entries already have their stored path and are left alone; only new
            // ones are copied and get a row.
            if (entry.kind != ContractFileEntry::Kind::New) continue;
            // The row keeps the path returned by the copy, not the user's source path, so the
            // contract does not depend on the original file. A failed copy throws before the
            // commit and the contract is not saved either.
            const QString stored = copy_into_data_folder(entry.path, CONTRACTS_FILES_FOLDER, QString(), "contract");
            SQLite::Statement q(db, "INSERT INTO contract_files (contract_id, file_path) VALUES (?, ?)");
            q.bind(1, static_cast<int64_t>(id));
            q.bind(2, stored.toStdString());
            q.exec();
        }

        tx.commit();
    }
    // Reached only after a successful commit; after a failure the ids are still there, so saving
    // again repeats the same removals.
    attachments.removed_ids.clear();
    for (const QString& path : to_delete) delete_stored_file(path, CONTRACTS_FILES_FOLDER);
    return id;
}

ContractDeletion delete_contract_with_files(qint64 contract_id) {
    QStringList to_delete;
    try {
        // Connection and transaction live inside the try block, so both are destroyed, and the
        // rollback done, before the catch body runs.
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        {
            // The paths are read first because the deletes below remove the rows that hold them.
            // The inner scope closes this statement before its contract is deleted.
            SQLite::Statement legacy(db, "SELECT COALESCE(attachment_path, '') FROM contracts WHERE id = ?");
            legacy.bind(1, static_cast<int64_t>(contract_id));
            if (legacy.executeStep()) to_delete << column_text(legacy.getColumn(0));
        }
        const bool has_files = table_exists(db, "contract_files");
        const bool has_periods = table_exists(db, "contract_rent_periods");
        if (has_files) {
            SQLite::Statement files(db, "SELECT file_path FROM contract_files WHERE contract_id = ? ORDER BY id");
            files.bind(1, static_cast<int64_t>(contract_id));
            while (files.executeStep()) to_delete << column_text(files.getColumn(0));
            SQLite::Statement drop(db, "DELETE FROM contract_files WHERE contract_id = ?");
            drop.bind(1, static_cast<int64_t>(contract_id));
            drop.exec();
        }
        if (has_periods) {
            SQLite::Statement drop(db, "DELETE FROM contract_rent_periods WHERE contract_id = ?");
            drop.bind(1, static_cast<int64_t>(contract_id));
            drop.exec();
        }
        // The contract goes last, after the rows that belong to it. If the database refuses this
        // delete, the file and period deletes above are undone with it. An id without a row
        // deletes nothing and still ends as Deleted.
        SQLite::Statement drop(db, "DELETE FROM contracts WHERE id = ?");
        drop.bind(1, static_cast<int64_t>(contract_id));
        drop.exec();
        tx.commit();
    } catch (const SQLite::Exception& e) {
        // Payments point at their contract without cascading, so the
        // database itself refuses; the transaction has been rolled back.
        if (e.getExtendedErrorCode() == SQLITE_CONSTRAINT_FOREIGNKEY) return ContractDeletion::HasPayments;
        // The extended code is compared because the primary constraint code also covers unique,
        // not-null and check failures; those, and errors such as a locked database, go on to the
        // caller unchanged.
        throw;
    }
    // Not reached when the contract has payments, so a refused deletion keeps its files on disk as
    // well as its rows.
    for (const QString& path : to_delete) delete_stored_file(path, CONTRACTS_FILES_FOLDER);
    return ContractDeletion::Deleted;
}

#pragma once
// What the contracts page reads from and writes to the database: the choice
// lists, the list of contracts, one contract for editing or extension, the
// save with its rent periods and attachment changes in one transaction, and
// the deletion. No widgets here, so tests drive these directly as well as
// through the page.
#include "core/contract_form_rules.h"
#include "core/stored_files.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One entry of the form's file list.
struct ContractFileEntry {
    enum class Kind { Legacy, Saved, New };
    Kind kind = Kind::New;
    qint64 id = 0;  // saved files only
    QString path;   // stored path (legacy, saved) or the source's full path (new)
};

// The attachment part of the page state.
struct ContractAttachments {
    QList<ContractFileEntry> files;  // legacy first, then saved by id, then new
    QList<qint64> removed_ids;       // saved files taken out, deleted at the next save
    QString legacy_path;             // the contract's attachment_path as loaded
    bool legacy_removed = false;
};

// Takes the entry at `index` out of the list, remembering what a save must
// drop; new entries are simply forgotten. Out of range: nothing.
void remove_attachment_entry(ContractAttachments& attachments, int index);

struct PropertyChoice {
    qint64 id = 0;
    QString description;
    QString text;  // "id - description"
};
struct TenantChoice {
    qint64 id = 0;
    QString description;
    QString text;
};

// Properties newest first; tenants by full name in plain character order.
QList<PropertyChoice> read_property_choices();
QList<TenantChoice> read_tenant_choices();

// One row of the contracts list, newest first.
struct ContractListRow {
    qint64 id = 0;
    qint64 property_id = 0;
    qint64 tenant_id = 0;
    QString start_date;
    QString end_date;
    double monthly_rent = 0.0;
    QString increase_type;
    double increase_value = 0.0;
    bool has_file = false;  // a legacy attachment or a row in contract_files
};
QList<ContractListRow> read_contract_list();

// A contract as the form loads it. Values keep their stored types so the
// form shows them as stored (500.0 for a real, 12 for an integer).
struct LoadedContract {
    qint64 id = 0;
    qint64 property_id = 0;
    qint64 tenant_id = 0;
    QString start_date;
    QString end_date;
    QVariant monthly_rent;
    QVariant deposit;
    QVariant deposit_months;
    QVariant deposit_paid;
    bool deposit_adjusts_with_rent = false;
    bool digital_duty_enabled = false;
    QVariant digital_duty_rate;
    QString increase_type;
    QVariant increase_value;
    QVariant increase_frequency_months;
    QString first_increase_date;
    QString notes;
    QString attachment_path;
    QList<RentPeriodRow> periods;  // by period number
    ContractAttachments attachments;
};
std::optional<LoadedContract> read_contract_for_form(qint64 contract_id);

// Inserts (no id) or updates the contract, rewrites its rent periods and
// stores the attachment changes, all in one transaction. New files are
// copied into "contracts_files"; copies of removed files are deleted only
// after the commit, and the removed ids are emptied only then. Throws
// SQLite::Exception or FileCopyError on failure, leaving the database and
// every existing file as they were. Returns the contract's id.
qint64 store_contract(std::optional<qint64> contract_id, const ContractRecord& record,
                      const QList<RentPeriodRow>& periods, ContractAttachments& attachments);

enum class ContractDeletion { Deleted, HasPayments };
// Deletes the contract with its files' rows and rent periods in one
// transaction, then its stored files (only those inside "contracts_files").
// A contract with payments is refused by the database and nothing at all is
// deleted. Other database errors are thrown.
ContractDeletion delete_contract_with_files(qint64 contract_id);

#pragma once
// The contract-history window: every contract a property or a tenant has
// had, in time order, coloured by status, with the rows that have files on
// a light-blue background; a double-click opens the contract's files.
#include <QString>
#include <optional>

class QWidget;

// Opens a history window belonging to `parent` (not modal; several may be
// open at once). Exactly one id is meant to be given; with both, the
// property wins; with neither, a warning and no window. The subject label
// (the property's code or the tenant's name as typed in the calling form)
// completes the title. Returns the window, or nullptr when none opened, so
// the caller (or a test) may look at it; the window deletes itself when
// closed.
QWidget* show_contract_history(QWidget* parent, std::optional<qint64> property_id = std::nullopt,
                               std::optional<qint64> tenant_id = std::nullopt,
                               const QString& subject_label = QString());

// Opens the files of one contract with the desktop's associated program:
// the legacy attachment and the contract_files rows, read afresh. Tells the
// user when there are none, or when none of them is on disk.
void open_contract_files(QWidget* parent, qint64 contract_id);

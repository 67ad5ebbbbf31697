#pragma once
// The statement window of a contract: its months (or its tenancy's) with
// the charge, the payments and the running balance, the summary beside the
// deposit held, PDF and Excel exports, and the batch of statements of every
// tenancy with a balance above an amount.
#include <QtGlobal>

class QWidget;

// Opens a window belonging to `parent` (not modal; it deletes itself when
// closed), the range from the contract's start month to the current month,
// for the whole tenancy. Returns it, or nullptr when the contract cannot be
// read (the user is told why).
QWidget* show_statement_window(QWidget* parent, qint64 contract_id);

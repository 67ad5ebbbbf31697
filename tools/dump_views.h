#pragma once
// Each view of zelvanor-dump: the arguments after the view's name; returns
// the process exit code. Output goes to standard output, one item a line.
#include <QStringList>

int run_charges_view(const QStringList& args);
int run_deposits_view(const QStringList& args);
int run_dashboard_view(const QStringList& args);  // dashboard
int run_reminders_view(const QStringList& args);  // reminders
int run_payments_view(const QStringList& args);  // payments
int run_grid_view(const QStringList& args);      // grid --year YYYY [--contract ID]
// reports --report KEY|all --from DD/MM/YYYY --to DD/MM/YYYY [--property ID] [--tenant ID]
int run_reports_view(const QStringList& args);
// statement --contract ID --from MM/YYYY --to MM/YYYY [--tenancy]
int run_statement_view(const QStringList& args);
int run_deposit_ledger_view(const QStringList& args);  // deposit-ledger --contract ID
int run_settlement_view(const QStringList& args);      // settlement --contract ID
int run_tax_year_view(const QStringList& args);  // tax-year --year YYYY
int run_translate_view(const QStringList& args);  // translate --language el|en
int run_original_view(const QStringList& args);   // original --language el|en

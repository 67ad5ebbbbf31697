#pragma once
// What needs the landlord's attention now: months still owed, deposits
// short of what the contract requires, contracts ending within 60 days and
// rent increases within 90 days. A pure function of one read of the data
// (OverviewData) and the day it is computed for.
#include "database/deposit_movements.h"
#include "database/overview_data.h"

#include <QDate>
#include <QString>
#include <unordered_map>
#include <vector>

inline constexpr const char* REMINDER_UNPAID = "Απλήρωτο";
inline constexpr const char* REMINDER_PARTIAL = "Μερικό";
inline constexpr int REMINDER_EXPIRY_DAYS = 60;
inline constexpr int REMINDER_INCREASE_DAYS = 90;

struct RentReminder {
    qint64 contract_id = 0;
    QDate month;  // first day of the month
    QString property;
    QString tenant;
    double expected = 0.0;
    double paid = 0.0;
    double balance = 0.0;
    QString status;  // REMINDER_UNPAID or REMINDER_PARTIAL (Greek source text)
};

struct DepositReminder {
    qint64 contract_id = 0;
    QString property;
    QString tenant;
    double required = 0.0;
    double paid = 0.0;
    double difference = 0.0;
};

struct ExpiryReminder {
    qint64 contract_id = 0;
    QString property;
    QString tenant;
    QDate end;
    int days_left = 0;
    bool renewed = false;  // already followed by its renewal (renewed_contracts)
};

struct IncreaseReminder {
    qint64 contract_id = 0;
    QString property;
    QString tenant;
    QDate date;
    QString value_text;  // "3.00%" or a money text
};

// A tenancy (the renewal chain of one property and tenant) whose latest
// contract has ended, with no renewal after it, while its deposit is still
// held or its rent is still owed.
struct SettleReminder {
    qint64 contract_id = 0;  // the tenancy's latest contract, the one the settlement opens on
    QString property;
    QString tenant;
    QDate end;
    double held = 0.0;
    double rent_owed = 0.0;
    double result = 0.0;  // held - rent owed: above zero due to the tenant, below zero owed by them
};

struct ReminderLists {
    std::vector<RentReminder> rent_items;        // by month, then largest balance
    std::vector<DepositReminder> deposit_items;  // largest difference first
    std::vector<ExpiryReminder> expiry_items;    // by end date
    std::vector<IncreaseReminder> increase_items;  // by date
    std::vector<SettleReminder> settle_items;      // oldest end first
    double rent_total = 0.0;
    double deposit_total = 0.0;
};

// "{full name}" or "{full name} - {company}" when the tenant has a company.
QString reminder_tenant_text(const TenantRecord* tenant);

// `money_symbol` is the currency symbol of the fixed-amount increase texts.
// `deposit_sums` are the deposit's movements and uses per contract (empty:
// only what was received at signing is held).
ReminderLists compute_reminders(const OverviewData& data, const QDate& today, const QString& money_symbol,
                                const std::unordered_map<qint64, DepositSums>& deposit_sums = {});

// Reads the data on its own connection and computes the lists for the
// clock's today in the chosen currency. Throws SQLite::Exception with the
// database's text when the data cannot be read.
ReminderLists load_reminders_data();

#pragma once
// Everything the overview pages (dashboard, reminders, expiry notices) read,
// taken in one go: the contracts with their rent periods, the payments summed
// by contract and month, the properties and the tenants. The figures are then
// pure functions of this record, so a page costs a handful of queries however
// many contracts and months it covers.
#include "database/charges.h"
#include "database/payment_totals.h"

#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

namespace SQLite { class Database; }

struct PropertyRecord {
    qint64 id = 0;
    QString code;
    QString address;
    QString status;
    QString energy_certificate_expiry_date;
};

struct TenantRecord {
    qint64 id = 0;
    QString full_name;
    QString company_name;  // empty when the tenants table has no such column
};

struct OverviewData {
    Portfolio portfolio;    // contracts by id, ascending
    PaymentTotals payments;
    std::vector<PropertyRecord> properties;  // by id
    std::vector<TenantRecord> tenants;       // by id
    // deposit_months as stored; empty for NULL, empty or unreadable text
    // (the charge reads all of these as 0, the reminders' window as 1).
    std::unordered_map<qint64, std::optional<double>> stored_deposit_months;

    const PropertyRecord* property(qint64 id) const;
    const TenantRecord* tenant(qint64 id) const;
    // Rebuilds the lookups after the lists were filled by hand (tests).
    void index();

private:
    std::unordered_map<qint64, size_t> property_at_;
    std::unordered_map<qint64, size_t> tenant_at_;
};

std::vector<PropertyRecord> load_property_records(SQLite::Database& db);
std::vector<TenantRecord> load_tenant_records(SQLite::Database& db);
// Throws SQLite::Exception with the database's text on failure.
OverviewData load_overview_data(SQLite::Database& db);

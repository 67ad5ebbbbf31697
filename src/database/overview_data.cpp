/*
 * Gathers the data of the overview pages into one in-memory record and answers lookups by id on
 * it. load_overview_data runs the separate loaders inside a single read transaction, ends it, then
 * builds the id lookups. After that the record needs no database, and property() and tenant() are
 * plain hash lookups.
 */
#include "database/overview_data.h"

#include "database/connection.h"
#include "database/queries.h"

#include <SQLiteCpp/SQLiteCpp.h>

// The pointer leads into the vector and holds until that vector changes; nullptr means the lookup
// has no such id.
const PropertyRecord* OverviewData::property(qint64 id) const {
    const auto it = property_at_.find(id);
    return it == property_at_.end() ? nullptr : &properties[it->second];
}

const TenantRecord* OverviewData::tenant(qint64 id) const {
    const auto it = tenant_at_.find(id);
    return it == tenant_at_.end() ? nullptr : &tenants[it->second];
}

// Stores positions rather than pointers, so the lookups still fit a copy of the record. Must run
// again after either list changes; for a repeated id, emplace keeps the first.
void OverviewData::index() {
    property_at_.clear();
    tenant_at_.clear();
    for (size_t i = 0; i < properties.size(); ++i) property_at_.emplace(properties[i].id, i);
    for (size_t i = 0; i < tenants.size(); ++i) tenant_at_.emplace(tenants[i].id, i);
}

std::vector<PropertyRecord> load_property_records(SQLite::Database& db) {
    SQLite::Statement q(db,
        "SELECT id, code, address, status, energy_certificate_expiry_date FROM properties ORDER BY id");
    std::vector<PropertyRecord> rows;
    while (q.executeStep()) {
        PropertyRecord p;
        p.id = q.getColumn(0).getInt64();
        p.code = column_text(q.getColumn(1));
        p.address = column_text(q.getColumn(2));
        p.status = column_text(q.getColumn(3));
        p.energy_certificate_expiry_date = column_text(q.getColumn(4));
        rows.push_back(std::move(p));
    }
    return rows;
}

std::vector<TenantRecord> load_tenant_records(SQLite::Database& db) {
    // An SQL expression cannot be bound as a parameter, so it is put into the query text.
    const QString company = tenant_company_expression(db, "t");
    SQLite::Statement q(db, QStringLiteral("SELECT t.id, t.full_name, %1 FROM tenants t ORDER BY t.id")
                                .arg(company)
                                .toStdString());
    std::vector<TenantRecord> rows;
    while (q.executeStep()) {
        TenantRecord t;
        t.id = q.getColumn(0).getInt64();
        t.full_name = column_text(q.getColumn(1));
        t.company_name = column_text(q.getColumn(2));
        rows.push_back(std::move(t));
    }
    return rows;
}

OverviewData load_overview_data(SQLite::Database& db) {
    // One read transaction, so the figures come from one state of the file
    // even if the companion program or another page writes meanwhile.
    SQLite::Transaction read(db, SQLite::TransactionBehavior::DEFERRED);
    OverviewData data;
    data.portfolio = load_portfolio(db);
    data.payments = load_payment_totals(db);
    data.properties = load_property_records(db);
    data.tenants = load_tenant_records(db);
    // A contract without a readable number still gets an entry, holding an empty optional, so it
    // can be told apart from an unknown contract id.
    SQLite::Statement q(db, "SELECT id, deposit_months FROM contracts");
    while (q.executeStep()) data.stored_deposit_months.emplace(q.getColumn(0).getInt64(), column_number(q.getColumn(1)));
    // Ends the read before the in-memory indexing, so writers wait no longer than the queries
    // take. If a loader throws, the transaction's destructor rolls back instead.
    read.commit();
    data.index();
    return data;
}

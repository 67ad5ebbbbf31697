#pragma once
// The figures of the dashboard: what is expected and received this month,
// what is owed up to today, the contracts in force and ending soon, the
// receipts of the last six months, occupancy and the best-earning
// properties. A pure function of one read of the data (OverviewData) and the
// day it is computed for; the page only draws what comes out.
#include "database/overview_data.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct ExpiringContract {
    qint64 contract_id = 0;
    QString property;  // "{code} - {address}"
    QString tenant;
    QDate end;
    bool renewed = false;  // already followed by its renewal (renewed_contracts)
};

struct OverdueMonth {
    qint64 contract_id = 0;
    QDate month;  // first day of the month
    QString property;
    QString tenant;
    double expected = 0.0;
    double paid = 0.0;
    double balance = 0.0;
};

struct TopProperty {
    qint64 property_id = 0;
    QString property;
    double total = 0.0;
};

struct DashboardFigures {
    int total_properties = 0;
    int rented_properties = 0;
    int active_contracts = 0;
    double expected_current_month = 0.0;
    double received_current_month = 0.0;
    double outstanding_total = 0.0;
    int partial_count = 0;
    int unpaid_count = 0;
    std::vector<ExpiringContract> expiring_contracts;  // by end date, earliest first
    std::vector<OverdueMonth> overdue_items;           // by month, then smallest balance
    std::vector<TopProperty> top_properties;           // at most five, highest first
    QStringList monthly_chart_labels;                  // "Jan" .. "Dec"
    std::vector<double> monthly_chart_values;

    // Received / expected x 100; 0 when nothing is expected.
    double collection_rate() const;
    // Rented / all properties x 100; 0 without properties.
    double occupancy() const;
};

inline constexpr int DASHBOARD_EXPIRY_DAYS = 30;
inline constexpr int DASHBOARD_CHART_MONTHS = 6;
inline constexpr int DASHBOARD_TOP_PROPERTIES = 5;
inline constexpr int DASHBOARD_OVERDUE_ROWS = 10;
inline constexpr int DASHBOARD_EXPIRY_ROWS = 6;

// "{code} - {address}", either part empty when missing.
QString property_label(const PropertyRecord* property);
// The tenant's full name, or the company name when the full name is empty.
QString dashboard_tenant_name(const TenantRecord* tenant);
// "Jan" .. "Dec", whatever the interface language.
QString english_month_abbreviation(const QDate& month);

DashboardFigures compute_dashboard_figures(const OverviewData& data, const QDate& today);

// Reads the data on its own connection and computes the figures for the
// clock's today. Never throws: a database that cannot be read gives the
// figures at their starting values (zeros and empty lists), with the chart
// months still labelled.
DashboardFigures load_dashboard_data();

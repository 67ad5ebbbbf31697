#pragma once
// The year-end figures a landlord copies into the rental income tax return:
// per property the months let, the rent, duty and total charged for the
// year's contract months (accrual), what was received in the year and for the
// year (cash), the year's expenses by category, and the tenancies with their
// tax numbers; totals over every property, and a list of what needs
// attention before filing.
//
// A pure function of plain records read once (every contract with its rent
// periods, the payments, the expenses, the properties and the tenants); the
// reports page, its spreadsheet and PDF and the dump tool all take their
// figures from here.
#include "database/charges.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace SQLite { class Database; }

// ---- What is read ---------------------------------------------------------

struct TaxYearPropertyRecord {
    qint64 id = 0;
    QString code;
    QString address;
    QString property_type;  // stored code
    QString atak_code;
    QString kaek_code;
    std::optional<double> square_meters;  // empty when not stored or unreadable
};

struct TaxYearTenantRecord {
    qint64 id = 0;
    QString full_name;
    QString company_name;  // empty when the tenants table has no such column
    QString tax_number;
};

// One stored payment, texts as stored (months are read by parse_month, so an
// older "7/2026" is July).
struct TaxYearPayment {
    qint64 id = 0;
    qint64 contract_id = 0;
    QString payment_date;
    QString payment_month;
    double amount = 0.0;  // the stored-number reader's value; NULL counts as 0
};

struct TaxYearExpense {
    qint64 id = 0;
    qint64 property_id = 0;
    QString expense_date;
    QString category;  // stored Greek text
    double amount = 0.0;
};

struct TaxYearData {
    Portfolio portfolio;  // contracts by id
    std::vector<TaxYearPropertyRecord> properties;  // by id
    std::vector<TaxYearTenantRecord> tenants;       // by id
    std::vector<TaxYearPayment> payments;           // by id
    std::vector<TaxYearExpense> expenses;           // by id
    bool greek_fields = true;  // the setting greek_fields_enabled: ATAK and KAEK shown and asked for
    QString currency_symbol;   // of the chosen currency, for the money texts of the screen and the PDF
};

// One read transaction: the portfolio, then payments, expenses, properties
// and tenants with one query each, and the Greek-fields setting. Throws
// SQLite::Exception with the database's text.
TaxYearData load_tax_year_data(SQLite::Database& db);

// ---- What is computed -----------------------------------------------------

inline constexpr int TAX_YEAR_CATEGORY_COUNT = 7;  // the expense categories, in their order

struct TaxYearTenancy {
    qint64 contract_id = 0;
    qint64 tenant_id = 0;
    QString name;
    QString company;
    QString tax_number;
    QDate first_month;  // first day of the first and last month let in the year
    QDate last_month;
    int months = 0;
};

// The money of a property, or of all of them.
struct TaxYearFigures {
    int months_let = 0;  // distinct months of the year (over all properties: their sum)
    double rent_charged = 0.0;
    double duty_charged = 0.0;
    double total_charged = 0.0;
    double received_in_year = 0.0;   // payments dated in the year
    double received_for_year = 0.0;  // payments for a month of the year
    std::array<double, TAX_YEAR_CATEGORY_COUNT> expenses{};  // by EXPENSE_CATEGORIES
    double expenses_total = 0.0;
    double net_cash = 0.0;           // received_in_year - expenses_total
    double open_at_year_end = 0.0;   // total_charged - received_for_year; negative when overpaid
};

struct TaxYearProperty {
    TaxYearPropertyRecord property;
    std::vector<TaxYearTenancy> tenancies;  // by first month, then contract id
    TaxYearFigures figures;
};

enum class TaxYearAttentionKind {
    MissingTaxNumber,  // a tenancy of the year whose tenant has no tax number
    MissingAtak,       // a listed property without ATAK (only with the Greek fields on)
    UnreadableDate,    // a stored date or month that could not be read: left out
    UnknownCategory,   // an expense of the year under a category not among the seven: counted as "Λοιπά"
};

struct TaxYearAttention {
    TaxYearAttentionKind kind = TaxYearAttentionKind::UnreadableDate;
    qint64 property_id = 0;
    qint64 contract_id = 0;  // 0 when the item is not about a contract
    qint64 tenant_id = 0;
    qint64 payment_id = 0;
    qint64 expense_id = 0;
    QString field{};  // the column of an unreadable date: start_date, end_date, payment_date, payment_month, expense_date
    QString text{};   // the stored text that could not be read, the tenant's name or the category
    QString property_label{};  // "{code} - {address}" of the property concerned
};

struct TaxYearSummary {
    int year = 0;
    bool greek_fields = true;
    QString currency_symbol;
    std::vector<TaxYearProperty> properties;  // by code, then id
    TaxYearFigures totals;
    std::vector<TaxYearAttention> attention;
};

// Tax years the summary is computed for (four-digit years).
inline constexpr int TAX_YEAR_FIRST = 1900;
inline constexpr int TAX_YEAR_LAST = 9999;
// The year a tax return is usually prepared for: the one before `today`'s.
int default_tax_year(const QDate& today);

// The summary of `year`. A property is listed when, in the year, it has a
// contract month, a payment dated in the year or for a month of it, or an
// expense. A contract whose start or end date cannot be read is left out of
// the months and charges (its payments still count by their own dates) and
// listed for attention, as are payments and expenses whose dates cannot be
// read. Every money figure is rounded to the cent once, after its sum.
TaxYearSummary compute_tax_year(const TaxYearData& data, int year);

// ---- Texts ---------------------------------------------------------------

// Greek texts (the screen translates them; the exports keep them in Greek).
inline const QString TAX_YEAR_TITLE = QStringLiteral("Στοιχεία φορολογικής δήλωσης");

// The Greek sentence of an attention item; names and stored texts are marked
// with keep_as_typed so that the screen translates only the words around them.
QString tax_year_attention_text(const TaxYearAttention& item);
// The same without the marks, for the files.
QString tax_year_attention_plain_text(const TaxYearAttention& item);

// "01/2026" or empty for an invalid month.
QString tax_year_month_text(const QDate& month);
// The tenant as the summary names it: the full name, the company alone when
// there is no name.
QString tax_year_tenant_text(const TaxYearTenancy& tenancy);

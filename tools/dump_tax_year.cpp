// The tax-year view of zelvanor-dump: the year-end figures of the rental
// income return, computed by the same function as the reports page, from the
// same single read. One line per property, then the totals, then what needs
// attention; keys sorted, money as numbers.
#include "core/expense_records.h"
#include "core/tax_year.h"
#include "database/connection.h"
#include "dump_json.h"
#include "dump_views.h"

#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace {

// A JSON object whose keys come out sorted whatever order they are set in.
class SortedObject {
public:
    // The value must already be JSON text, as nothing is quoted or escaped here. Setting a key a
    // second time replaces the first value. The returned reference lets the typed setters be
    // chained.
    SortedObject& raw(const char* key, std::string json) {
        values_[key] = std::move(json);
        return *this;
    }
    SortedObject& text(const char* key, const QString& value) { return raw(key, json_string(value)); }
    SortedObject& number(const char* key, double value) { return raw(key, json_number(value)); }
    SortedObject& integer(const char* key, long long value) { return raw(key, std::to_string(value)); }
    // The map walks its keys in byte order and each pair goes to JsonLine in that order, which is
    // where the sorting takes effect.
    std::string str() const {
        JsonLine line;
        for (const auto& [key, json] : values_) line.raw(key.c_str(), json);
        return line.str();
    }

private:
    std::map<std::string, std::string> values_;
};

// Adds to an object that already holds its own keys, so a property line and the totals line share
// the same figures. The list of expenses has TAX_YEAR_CATEGORY_COUNT entries, zero amounts
// included. Entry i of f.expenses is paired with name i of EXPENSE_CATEGORIES, so both must keep
// the same order.
void add_figures(SortedObject& o, const TaxYearFigures& f) {
    std::vector<std::string> expenses;
    for (int i = 0; i < TAX_YEAR_CATEGORY_COUNT; ++i)
        expenses.push_back(SortedObject().number("amount", f.expenses[i]).text("category", EXPENSE_CATEGORIES.at(i)).str());
    o.integer("months_let", f.months_let)
        .number("rent_charged", f.rent_charged)
        .number("duty_charged", f.duty_charged)
        .number("total_charged", f.total_charged)
        .number("received_in_year", f.received_in_year)
        .number("received_for_year", f.received_for_year)
        .raw("expenses", json_array(expenses))
        .number("expenses_total", f.expenses_total)
        .number("net_cash", f.net_cash)
        .number("open_at_year_end", f.open_at_year_end);
}

std::string tenancy_json(const TaxYearTenancy& t) {
    return SortedObject()
        .integer("contract_id", t.contract_id)
        .integer("tenant_id", t.tenant_id)
        .text("name", t.name)
        .text("company", t.company)
        .text("tax_number", t.tax_number)
        .text("first_month", tax_year_month_text(t.first_month))
        .text("last_month", tax_year_month_text(t.last_month))
        .integer("months", t.months)
        .str();
}

// These texts are part of the output format. A kind added to the enum needs a case here, or it is
// printed with an empty kind.
const char* attention_kind(TaxYearAttentionKind kind) {
    switch (kind) {
    case TaxYearAttentionKind::MissingTaxNumber: return "missing_tax_number";
    case TaxYearAttentionKind::MissingAtak: return "missing_atak";
    case TaxYearAttentionKind::UnreadableDate: return "unreadable_date";
    case TaxYearAttentionKind::UnknownCategory: return "unknown_category";
    }
    return "";
}

// An id of 0 means that the item does not concern such a record, and its key is then left out
// instead of being printed as 0. The property id is written in every case, and a missing ATAK code
// carries no text.
std::string attention_json(const TaxYearAttention& item) {
    SortedObject o;
    o.text("kind", QString::fromLatin1(attention_kind(item.kind))).integer("property_id", item.property_id);
    if (item.contract_id) o.integer("contract_id", item.contract_id);
    if (item.tenant_id) o.integer("tenant_id", item.tenant_id);
    if (item.payment_id) o.integer("payment_id", item.payment_id);
    if (item.expense_id) o.integer("expense_id", item.expense_id);
    if (!item.field.isEmpty()) o.text("field", item.field);
    if (item.kind != TaxYearAttentionKind::MissingAtak) o.text("text", item.text);
    return o.str();
}

int tax_year_fail(const char* message, int code) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", message);
    return code;
}

}  // namespace

// Exit code 2 stands for a wrong command line and 1 for a failure while reading or computing.
int run_tax_year_view(const QStringList& args) {
    if (args.size() != 2 || args.at(0) != QLatin1String("--year"))
        return tax_year_fail("tax-year needs --year YYYY", 2);
    // The number alone is not enough, since toInt also accepts forms such as "+2024" or "02024";
    // the pattern asks for four digits. In turn "0999" fits the pattern but fails the range. Text
    // that does not convert gives 0, which is below the first year as well.
    static const QRegularExpression four_digits(QStringLiteral("^\\d{4}$"));
    const int year = args.at(1).toInt();
    if (!four_digits.match(args.at(1)).hasMatch() || year < TAX_YEAR_FIRST || year > TAX_YEAR_LAST)
        return tax_year_fail("tax-year needs --year YYYY (1900-9999)", 2);

    // Declared outside the try block so that it outlives the connection: db is closed at the end
    // of the block, and all printing below works from this summary alone.
    TaxYearSummary summary;
    try {
        SQLite::Database db = get_connection();
        summary = compute_tax_year(load_tax_year_data(db), year);
    } catch (const std::exception& e) {
        return tax_year_fail(e.what(), 1);
    }
    for (const TaxYearProperty& p : summary.properties) {
        SortedObject o;
        o.text("kind", "property")
            .integer("property_id", p.property.id)
            .text("code", p.property.code)
            .text("address", p.property.address)
            .text("property_type", p.property.property_type);
        // The Greek registry numbers exist only while the Greek fields are on.
        if (summary.greek_fields) o.text("atak_code", p.property.atak_code).text("kaek_code", p.property.kaek_code);
        // An unknown area is printed as null, so that it can't be mistaken for an area of zero.
        o.raw("square_meters", p.property.square_meters ? json_number(*p.property.square_meters) : "null");
        std::vector<std::string> tenancies;
        for (const TaxYearTenancy& t : p.tenancies) tenancies.push_back(tenancy_json(t));
        o.raw("tenancies", json_array(tenancies));
        add_figures(o, p.figures);
        std::puts(o.str().c_str());
    }
    SortedObject totals;
    // The properties count equals the number of property lines printed before this one, which lets
    // a reader check that none was lost.
    totals.text("kind", "totals").integer("year", summary.year).integer("properties",
                                                                         static_cast<long long>(summary.properties.size()));
    add_figures(totals, summary.totals);
    std::puts(totals.str().c_str());
    std::vector<std::string> items;
    for (const TaxYearAttention& item : summary.attention) items.push_back(attention_json(item));
    // This line is printed even when nothing needs attention, so the output has the same closing
    // line for every year.
    std::puts(SortedObject().text("kind", "attention").raw("items", json_array(items)).str().c_str());
    return 0;
}

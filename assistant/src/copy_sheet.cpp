/*
 * Turns one contract record into the labelled text rows of a country's copy sheet. build_copy_rows
 * hands the pack's builder name to build_values, the chosen builder narrows one shared map of
 * values to the keys of its country, and the pack's label list then sets the order and drops empty
 * values. Money texts contain the currency symbol held in one process-wide string, so the symbol
 * has to be set before the values are built. Changing it later leaves finished texts as they were.
 */
#include "copy_sheet.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Above this no amount is real: the sheet shows the number as the file holds
// it rather than cents that the stored value cannot carry.
constexpr double LARGEST_REAL_AMOUNT = 1e12;

// The shortest digits that read back as the same number, written out in
// plain decimal form: 1e5 gives "100000", 1e-7 "0.0000001", 1e23
// "100000000000000000000000" (not the "99999999999999991611392" of the exact
// binary value). Finite values only.
QString plain_decimal(double value) {
    // to_chars writes no terminator, so the text is taken from the range that ends at result.ptr.
    char buffer[32];  // the longest shortest form: "-1.7976931348623157e+308"
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc()) return QString();
    const std::string scientific(buffer, result.ptr);
    // An infinity or NaN would be written without an 'e', which is why both callers sort those out
    // before they come here.
    const size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    // The decimal point stands after this many digits (zeros added as needed).
    const long point = std::strtol(scientific.c_str() + e + 1, nullptr, 10) + 1;
    // Three cases, by where the point falls. 1e-7 has digits "1" and point -6, so six zeros follow
    // "0.". 1e5 has digits "1" and point 6, so five zeros are appended. 82.5 is "8.25e+01", digits
    // "825" and point 2, which splits into "82" and "5".
    std::string plain;
    if (point <= 0)
        plain = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (static_cast<size_t>(point) >= digits.size())
        plain = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    else
        plain = digits.substr(0, static_cast<size_t>(point)) + '.' + digits.substr(static_cast<size_t>(point));
    return QString::fromLatin1((negative ? "-" : "") + plain);
}

QString& currency_symbol() {
    static QString symbol = QStringLiteral("€");
    return symbol;
}

// Every value that a sheet can show; each country keeps its subset.
CopyValues common_values(const ContractRecord& record) {
    // A key missing from the record's maps reads as an empty string, and build_copy_rows later
    // leaves that row out.
    CopyValues values;
    values["owner_name"] = record.owner.value("name");
    values["owner_tax_number"] = record.owner.value("tax_number");
    values["owner_address"] = record.owner.value("address");
    values["property_code"] = record.property.value("code");
    values["property_address"] = record.property.value("address");
    values["property_floor"] = record.property.value("floor");
    // A missing, zero or non-finite area counts as unknown and gives no text. A missing rent
    // differs: format_money turns it into a zero amount, so its row stays.
    const double area = record.square_meters.value_or(0.0);
    values["property_sqm"] = (std::isfinite(area) && area != 0.0) ? shortest_decimal(area) : QString();
    values["property_atak"] = record.property.value("atak_code");
    values["property_kaek"] = record.property.value("kaek_code");
    values["property_epc_class"] = record.property.value("energy_certificate_class");
    values["property_epc_expiry"] = record.property.value("energy_certificate_expiry_date");
    values["tenant_name"] = record.tenant.value("full_name");
    values["tenant_company"] = record.tenant.value("company_name");
    values["tenant_tax_number"] = record.tenant.value("tax_number");
    values["contract_start"] = record.contract.value("start_date");
    values["contract_end"] = record.contract.value("end_date");
    values["contract_rent"] = format_money(record.monthly_rent);
    return values;
}

// A key that `values` lacks is still inserted, with empty text, so the result holds every key
// asked for.
CopyValues keep(const CopyValues& values, const QStringList& keys) {
    CopyValues kept;
    for (const QString& key : keys) kept.insert(key, values.value(key));
    return kept;
}

// These names must match the keys set in common_values exactly. A misspelt one raises no error;
// its value is empty and the row disappears from the sheet.
const QStringList PROPERTY_KEYS{"property_code", "property_address", "property_floor", "property_sqm"};
const QStringList CERTIFICATE_KEYS{"property_epc_class", "property_epc_expiry"};
const QStringList TENANT_KEYS{"tenant_name", "tenant_company"};
const QStringList CONTRACT_KEYS{"contract_start", "contract_end", "contract_rent"};
const QStringList OWNER_KEYS{"owner_name", "owner_address"};
const QStringList TAX_NUMBER_KEYS{"tenant_tax_number", "owner_tax_number"};

}  // namespace

QString current_currency_symbol() { return currency_symbol(); }
void set_current_currency_symbol(const QString& symbol) { currency_symbol() = symbol; }

QString format_money(std::optional<double> value) {
    double amount = value.value_or(0.0);
    if (!std::isfinite(amount)) amount = 0.0;
    // Exactly 10^12 still takes the grouped path below. The limit also bounds the "%.2f" text:
    // 10^12 needs 16 characters, while the largest doubles would need over 300 and overrun the
    // 64-byte buffer's room.
    if (std::fabs(amount) > LARGEST_REAL_AMOUNT) {
        // No grouping, and "," before any decimals as in every money text.
        return plain_decimal(amount).replace('.', ',') + ' ' + current_currency_symbol();
    }
    // printf rounds the exact binary value, ties to even: the rounding the
    // sheet promises.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    QString digits = QString::fromLatin1(buffer);
    QString sign;
    // The sign comes off before grouping, since it would count as a digit: "-123" would turn into
    // "-.123".
    if (digits.startsWith('-')) {
        digits.remove(0, 1);
        // -0.001 rounds to -0.00: no sign on a zero amount.
        if (digits != QLatin1String("0.00")) sign = QStringLiteral("-");
    }
    const qsizetype point = digits.indexOf('.');
    QString whole = digits.left(point);
    const QString decimals = digits.mid(point + 1);
    // Works from the right, so an insertion never shifts the places still to come: "1234567"
    // becomes "1234.567" at 4, then "1.234.567" at 1. Stopping at 0 keeps "123" from getting a
    // leading point.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, '.');
    return sign + whole + ',' + decimals + ' ' + current_currency_symbol();
}

QString shortest_decimal(double value) {
    if (!std::isfinite(value)) return QString();
    QString text = plain_decimal(value);
    if (!text.contains('.')) text += QStringLiteral(".0");
    return text;
}

CopyValues gr_build_values(const ContractRecord& record) {
    CopyValues values = keep(common_values(record), PROPERTY_KEYS + CERTIFICATE_KEYS + TENANT_KEYS + CONTRACT_KEYS +
                                                        OWNER_KEYS + TAX_NUMBER_KEYS +
                                                        QStringList{"property_atak", "property_kaek"});
    // Shown whether or not the duty is switched on for the contract.
    const QString rate = shortest_decimal(record.digital_duty_rate);
    // A rate of 3.6 gives "3.6%" and a zero rate "0.0%", which keeps its row. A non-finite rate
    // stays empty instead of leaving a lone percent sign.
    values["digital_duty_rate"] = rate.isEmpty() ? QString() : rate + '%';
    return values;
}

CopyValues ph_build_values(const ContractRecord& record) {
    CopyValues values = keep(common_values(record), PROPERTY_KEYS + TENANT_KEYS + CONTRACT_KEYS + OWNER_KEYS + TAX_NUMBER_KEYS);
    // Documentary stamp tax: 1.50 for every 250 of annual rent or part of it.
    double monthly = record.monthly_rent.value_or(0.0);
    if (!std::isfinite(monthly)) monthly = 0.0;
    const double annual = monthly * 12.0;
    // A monthly rent of 1010 makes 12120 a year, 48.48 steps of 250, rounded up to 49, so 73.50.
    // Without a positive rent the text is empty and the row is left out.
    values["dst_estimate"] = annual > 0 ? format_money(std::ceil(annual / 250.0) * 1.5) : QString();
    return values;
}

CopyValues ch_build_values(const ContractRecord& record) {
    return keep(common_values(record), PROPERTY_KEYS + TENANT_KEYS + CONTRACT_KEYS + OWNER_KEYS);
}

CopyValues es_build_values(const ContractRecord& record) {
    return keep(common_values(record), PROPERTY_KEYS + CERTIFICATE_KEYS + TENANT_KEYS + CONTRACT_KEYS + OWNER_KEYS + TAX_NUMBER_KEYS);
}

// Shares the Spanish key set, as the Italian builder does, so a key added to es_build_values
// reaches all three countries.
CopyValues pt_build_values(const ContractRecord& record) { return es_build_values(record); }

CopyValues fr_build_values(const ContractRecord& record) {
    return keep(common_values(record), PROPERTY_KEYS + CERTIFICATE_KEYS + TENANT_KEYS + CONTRACT_KEYS + OWNER_KEYS);
}

CopyValues it_build_values(const ContractRecord& record) { return es_build_values(record); }

// The name is matched exactly, including case. An unknown one gives an empty map, and so a sheet
// without rows, not an error.
CopyValues build_values(const QString& builder, const ContractRecord& record) {
    if (builder == "gr") return gr_build_values(record);
    if (builder == "ph") return ph_build_values(record);
    if (builder == "ch") return ch_build_values(record);
    if (builder == "es") return es_build_values(record);
    if (builder == "pt") return pt_build_values(record);
    if (builder == "fr") return fr_build_values(record);
    if (builder == "it") return it_build_values(record);
    return {};
}

QVector<CopyRow> build_copy_rows(const CountryPack& pack, const std::optional<ContractRecord>& record,
                                 const QString& language) {
    QVector<CopyRow> rows;
    if (!record) return rows;
    const CopyValues values = build_values(pack.value_builder, *record);
    for (const CopyFieldLabel& field : pack.copy_field_labels) {
        // A label whose key the country's builder does not supply reads as empty here and is
        // skipped like any other empty value.
        const QString value = values.value(field.key);
        if (!value.isEmpty()) rows.push_back({pick_lang(field.labels, language), value});
    }
    return rows;
}

QString copy_all_text(const QVector<CopyRow>& rows) {
    QStringList lines;
    for (const CopyRow& row : rows) lines << row.first + QStringLiteral(": ") + row.second;
    return lines.join('\n');
}

#pragma once
// The copy sheet: one contract turned into labelled values for the chosen
// country's forms.
#include "database.h"
#include "packs.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

using CopyValues = QMap<QString, QString>;
using CopyRow = QPair<QString, QString>;  // label, value

// The symbol that every money text uses ("€" until the database says else).
QString current_currency_symbol();
void set_current_currency_symbol(const QString& symbol);

// Two decimals (the nearest hundredth of the stored value, ties to even),
// "." between thousands, "," before the decimals, a blank and the symbol in
// use. No value counts as 0. An amount beyond 10^12 is no real amount: it
// shows as the plain number, without grouping, with "," before any
// decimals (2e12 -> "2000000000000 €").
QString format_money(std::optional<double> value);
// The shortest decimal text that reads back as the same number, always with
// a fractional part and never in exponent form: 75 -> "75.0", 82.5 -> "82.5",
// 1e5 -> "100000.0". Empty for infinities and NaN.
QString shortest_decimal(double value);

// The value builders, one per country.
CopyValues gr_build_values(const ContractRecord& record);
CopyValues ph_build_values(const ContractRecord& record);
CopyValues ch_build_values(const ContractRecord& record);
CopyValues es_build_values(const ContractRecord& record);
CopyValues pt_build_values(const ContractRecord& record);
CopyValues fr_build_values(const ContractRecord& record);
CopyValues it_build_values(const ContractRecord& record);
CopyValues build_values(const QString& builder, const ContractRecord& record);

// The pack's rows in order, labels in `language` (English as fallback);
// rows whose value is empty are left out. No record, no rows.
QVector<CopyRow> build_copy_rows(const CountryPack& pack, const std::optional<ContractRecord>& record,
                                 const QString& language);
// "label: value" lines joined by line breaks, none after the last.
QString copy_all_text(const QVector<CopyRow>& rows);

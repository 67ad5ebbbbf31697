#pragma once
// The tables that leave the program in an export and come back in an import:
// for each, the stored columns in the order they are written, the Greek
// heading shown above each (translated into the interface language on
// export) and the kind of value it holds. The export writes the stored code
// of every column in a second heading row, so that the import reads the
// program's own files back whatever language they were written in.
#include <QString>
#include <QStringList>
#include <vector>

enum class ValueType {
    Text,
    Integer,  // ids, counts, flags
    Number,   // a plain number (square metres, rates, months)
    Money,    // two decimals
    Date,     // stored DD/MM/YYYY; a real date in a spreadsheet
    Month,    // stored MM/YYYY
};

struct DataColumn {
    const char* code;     // the stored column (or a helper column such as property_code)
    const char* heading;  // Greek source text
    ValueType type;
};

enum class DataKind { Properties, Tenants, Contracts, RentPeriods, Payments, Expenses, BankLinks, Charges };

struct RecordTable {
    DataKind kind;
    const char* code;     // the table's name in files: "properties", "payments", ...
    const char* heading;  // the sheet's Greek name
    std::vector<DataColumn> columns;
};

// Every exported table in the workbook's order; the import kinds are the
// first five of them with the rent periods.
const std::vector<RecordTable>& data_tables();
const RecordTable& data_table(DataKind kind);
// The table with this file name ("payments"), or nullptr.
const RecordTable* data_table_by_code(const QString& code);
bool importable_kind(DataKind kind);

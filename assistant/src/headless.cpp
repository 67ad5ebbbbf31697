/*
 * Serves the runs without a window: it prints either all packs or one contract's copy sheet, one
 * JSON object per line. The location arguments are applied first because opening the database
 * depends on them, and the id and country are checked before the file is touched. The exit code is
 * 0 on success, 1 when the database, the contract or a query fails, and 2 for unusable arguments.
 */
#include "headless.h"

#include "copy_sheet.h"
#include "database.h"
#include "packs.h"
#include "paths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Looks at the first occurrence only. A name that is absent or stands last gives an empty string,
// which the callers treat as not given.
QString option_value(const QStringList& arguments, const QString& name) {
    const qsizetype at = arguments.indexOf(name);
    return (at >= 0 && at + 1 < arguments.size()) ? arguments.at(at + 1) : QString();
}

QString json_line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}  // namespace

bool is_headless(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--copy-sheet")) || arguments.contains(QStringLiteral("--packs"));
}

void apply_location_arguments(const QStringList& arguments) {
    const QString root = option_value(arguments, QStringLiteral("--root"));
    if (!root.isEmpty()) set_app_root(root);
    const QString database = option_value(arguments, QStringLiteral("--database"));
    if (!database.isEmpty()) set_database_path_override(database);
}

int run_headless(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    apply_location_arguments(arguments);
    // Takes precedence over --copy-sheet when both are given, and needs no database.
    if (arguments.contains(QStringLiteral("--packs"))) {
        for (const QString& code : country_order()) out << json_line(pack_to_json(pack_for(code))) << '\n';
        return 0;
    }
    bool ok = false;
    // An empty text does not convert either, so a missing id ends in the same message as a
    // malformed one.
    const qint64 contract_id = option_value(arguments, QStringLiteral("--copy-sheet")).toLongLong(&ok);
    if (!ok) {
        err << "--copy-sheet needs a contract id\n";
        return 2;
    }
    const QString country = option_value(arguments, QStringLiteral("--country"));
    // Checked here because pack_for would quietly answer an unknown code with the first country's
    // pack.
    if (!country_packs().contains(country)) {
        err << "unknown country: " << country << " (one of " << country_order().join(", ") << ")\n";
        return 2;
    }
    QString language = option_value(arguments, QStringLiteral("--language"));
    if (language.isEmpty()) language = QStringLiteral("el");

    const Connection connection = open_database();
    if (!connection) {
        err << t("status_not_found", "en") << " " << get_database_path() << '\n';
        return 1;
    }
    try {
        // Has to come before build_copy_rows, whose money texts take up the symbol as they are
        // made.
        set_current_currency_symbol(fetch_currency_symbol(*connection));
        const std::optional<ContractRecord> record = fetch_contract_export_data(*connection, contract_id);
        if (!record) {
            err << "no contract with id " << contract_id << '\n';
            return 1;
        }
        for (const CopyRow& row : build_copy_rows(pack_for(country), record, language))
            out << json_line(QJsonObject{{"label", row.first}, {"value", row.second}}) << '\n';
    } catch (const QueryError& error) {
        err << error.what() << '\n';
        return 1;
    }
    return 0;
}

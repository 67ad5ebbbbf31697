// OFX and QFX statements through libofx: the library parses the file and
// hands over the account and each transaction through callbacks.
#include "core/bank_statement.h"

#include "database/money.h"

#include <libofx/libofx.h>

#include <QDateTime>
#include <QFile>
#include <QMutex>

namespace {

struct OfxRead {
    BankStatement statement;
    bool account_seen = false;
    int count = 0;
};

QString ofx_text(const char* text, int valid) { return valid ? QString::fromUtf8(text).trimmed() : QString(); }

int on_account(const struct OfxAccountData data, void* user) {
    auto* read = static_cast<OfxRead*>(user);
    read->account_seen = true;
    // account_id is the bank's id, the branch and the account joined by
    // spaces; the account number field is cut short for an IBAN, so the
    // account is the last part of the id.
    const QStringList id_parts = ofx_text(data.account_id, data.account_id_valid).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (read->statement.account.isEmpty() && !id_parts.isEmpty()) read->statement.account = id_parts.last().toUpper();
    if (read->statement.account.isEmpty())
        read->statement.account = ofx_text(data.account_number, data.account_number_valid).toUpper();
    if (data.currency_valid) read->statement.currency = QString::fromLatin1(data.currency).toUpper();
    return 0;
}

int on_transaction(const struct OfxTransactionData data, void* user) {
    auto* read = static_cast<OfxRead*>(user);
    StatementLine line;
    line.line = ++read->count;
    if (data.date_posted_valid) line.date = QDateTime::fromSecsSinceEpoch(data.date_posted).date();
    line.amount = data.amount_valid ? round_money(data.amount) : 0.0;
    line.currency = data.currency_valid ? QString::fromLatin1(data.currency).toUpper() : read->statement.currency;
    // An amount the library reports as still in a foreign currency, without
    // saying which: marked "XXX" (no currency), so it is shown and left alone.
    if (!data.currency_valid && data.amounts_are_foreign_currency_valid && data.amounts_are_foreign_currency)
        line.currency = QStringLiteral("XXX");
    const QString name = ofx_text(data.name, data.name_valid);
    const QString memo = ofx_text(data.memo, data.memo_valid);
    line.text = memo.isEmpty() ? name : name.isEmpty() ? memo : name + QLatin1Char(' ') + memo;
    line.reference = ofx_text(data.reference_number, data.reference_number_valid);
    if (line.reference.isEmpty()) line.reference = ofx_text(data.fi_id, data.fi_id_valid);
    // OFX has no debtor fields; the payee name of a credit is the payer.
    if (line.amount > 0) line.debtor_name = name;
    read->statement.lines.push_back(line);
    return 0;
}

}  // namespace

StatementReadResult read_ofx_statement(const QString& path) {
    StatementReadResult result;
    if (!QFile::exists(path)) {
        result.error = {0, QStringLiteral("cannot open the file")};
        return result;
    }
    // The library keeps its message switches in globals.
    static QMutex library;
    QMutexLocker lock(&library);
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    OfxRead read;
    read.statement.format = QStringLiteral("ofx");
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_account_cb(context, on_account, &read);
    ofx_set_transaction_cb(context, on_transaction, &read);
    const int status = libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
    libofx_free_context(context);
    if (status != 0 || !read.account_seen) {
        result.error = {0, QStringLiteral("not a readable OFX statement")};
        return result;
    }
    for (const StatementLine& l : read.statement.lines)
        if (!l.date.isValid()) {
            result.error = {l.line, QStringLiteral("transaction without a readable date")};
            return result;
        }
    result.statement = std::move(read.statement);
    return result;
}

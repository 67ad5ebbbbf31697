#pragma once
// The payment receipt: an HTML page for one stored payment, written in the
// interface language by this code itself (its texts do not go through the
// translation table). Every stored text is HTML-escaped, so notes such as
// "<script>" or "A & B" print literally.
#include "core/payment_rules.h"
#include "database/money.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>

// The payment with its contract's property and tenant. Throws
// std::runtime_error("Payment not found.") when no payment has that id, and
// SQLite::Exception on database errors.
PaymentRecord get_payment_receipt_data(qint64 payment_id);

// Amounts of the documents are written by receipt_money (database/money.h).
// "PM-" and the payment id with at least six digits: 7 -> "PM-000007".
QString payment_receipt_number(qint64 payment_id);
// Ampersand, angle brackets and both quote marks.
QString html_escaped(const QString& text);

// The whole document for a language ("en" English, anything else Greek).
QString payment_receipt_html(const PaymentRecord& payment, const QString& language, const QString& currency_symbol,
                             const QDateTime& made_at);

// The folder of HTML receipts: "Zelvanor" in the system's temporary folder.
QString receipt_temp_folder();

// Writes the receipt of a stored payment and returns the file's path. Without
// a destination the file is "receipt_PM-000042.html" in receipt_temp_folder()
// (created when missing), overwritten when it exists. A file that cannot be
// written throws std::runtime_error with the system's message.
QString build_receipt_html(qint64 payment_id, const QString& destination = QString());

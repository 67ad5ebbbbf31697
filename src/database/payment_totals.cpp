#include "database/payment_totals.h"

#include "database/connection.h"

PaymentTotals load_payment_totals(SQLite::Database& db) {
    PaymentTotals totals;
    SQLite::Statement q(db, "SELECT contract_id, payment_month, SUM(amount), COUNT(*) FROM payments"
                            " GROUP BY contract_id, payment_month");
    while (q.executeStep())
        totals.sums.insert({q.getColumn(0).getInt64(), column_text(q.getColumn(1))},
                           {column_double(q.getColumn(2)), q.getColumn(3).getInt()});
    return totals;
}

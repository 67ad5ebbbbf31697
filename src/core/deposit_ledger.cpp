/*
 * Builds a tenancy's deposit history from contracts, stored movements and deposit payments, and
 * works out and records the settlement at move-out. The loaders gather the records of the whole
 * renewal chain; the compute functions turn them into a dated ledger and then into a result,
 * without touching the database. Recording reads the same data again inside its own transaction,
 * so what it writes follows from the stored records and not from figures shown earlier. Sums are
 * taken in whole cents and turned back into euros at the end. A positive result is refunded, a
 * negative one is owed by the tenant.
 */
#include "core/deposit_ledger.h"

#include "core/dashboard_figures.h"
#include "core/owed_months.h"
#include "core/reminders.h"
#include "core/stored_files.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/overview_data.h"
#include "database/payments.h"

#include <QStringList>

#include <algorithm>

namespace {

// The rank serves twice: it orders entries of the same day, and it is the index into the five sums
// of compute_deposit_ledger. Keep it within 0 to 4, and change the reading of the sums together
// with it. The refund, and a kind not listed, get 4.
int kind_rank(const QString& kind) {
    if (kind == QLatin1String(LEDGER_RECEIVED)) return 0;
    if (kind == QLatin1String(MOVEMENT_TOP_UP)) return 1;
    if (kind == QLatin1String(LEDGER_USE)) return 2;
    if (kind == QLatin1String(MOVEMENT_DEDUCTION)) return 3;
    return 4;
}

// Stored data in both languages, as the grid's own deposit notes.
const char* const COVER_NOTES = "Κάλυψη από εγγύηση (εκκαθάριση)";

}  // namespace

// A kind that is not named here counts as money out, so a new kind that brings money in has to be
// added.
bool ledger_kind_adds(const QString& kind) {
    return kind == QLatin1String(LEDGER_RECEIVED) || kind == QLatin1String(MOVEMENT_TOP_UP);
}

// An unknown kind is shown by its stored code instead of an empty text.
QString ledger_kind_text(const QString& kind) {
    if (kind == QLatin1String(LEDGER_RECEIVED)) return QStringLiteral("Καταβολή εγγύησης");
    if (kind == QLatin1String(MOVEMENT_TOP_UP)) return QStringLiteral("Συμπλήρωση εγγύησης");
    if (kind == QLatin1String(LEDGER_USE)) return QStringLiteral("Χρήση για ενοίκιο");
    if (kind == QLatin1String(MOVEMENT_DEDUCTION)) return QStringLiteral("Παρακράτηση");
    if (kind == QLatin1String(MOVEMENT_REFUND)) return QStringLiteral("Επιστροφή εγγύησης");
    return kind;
}

// Empty parts are left out, so no separator stands alone: a use with month 03/2024 and no notes
// gives just "03/2024". Codes and notes pass through translation, while the month and the
// reference stay as stored.
QString ledger_entry_details(const LedgerEntry& e) {
    QStringList parts;
    if (!e.month.isEmpty()) parts << e.month;
    if (!e.reason.isEmpty()) parts << tr_text(deduction_reason_text(e.reason));
    if (!e.payment_method.isEmpty()) parts << tr_text(e.payment_method);
    if (!e.reference_number.isEmpty()) parts << e.reference_number;
    if (!e.notes.isEmpty()) parts << tr_stored_text(e.notes);
    return parts.join(QStringLiteral(" · "));
}

// Merges the three sources into one list, sorts it by date and then runs the balance through it.
// The order of these steps matters, since held_after depends on everything before the entry. For
// example, 500 received, a top-up of 100 and a use of 200 give changes of +500, +100 and -200, and
// held_after of 500, 600 and 400.
DepositLedger compute_deposit_ledger(const std::vector<ChainContract>& chain,
                                     const std::vector<StoredDepositMovement>& movements,
                                     const std::vector<DepositUse>& uses) {
    DepositLedger ledger;
    for (const ChainContract& c : chain) {
        // Added before the skip below, so that a renewal with no deposit of its own still belongs
        // to the chain.
        ledger.contract_ids.push_back(c.id);
        // A renewal usually carries the deposit over with nothing stored:
        // only what was actually paid at a signing is a movement.
        if (c.deposit_paid == 0.0) continue;
        LedgerEntry e;
        e.kind = LEDGER_RECEIVED;
        e.date_text = c.start_date;
        e.amount = c.deposit_paid;
        e.contract_id = c.id;
        ledger.entries.push_back(e);
    }
    for (const StoredDepositMovement& m : movements) {
        LedgerEntry e;
        e.kind = m.movement_type;
        e.date_text = m.movement_date;
        e.amount = m.amount;
        e.contract_id = m.contract_id;
        e.record_id = m.id;
        e.reason = m.reason;
        e.payment_method = m.payment_method;
        e.reference_number = m.reference_number;
        e.notes = m.notes;
        e.file_path = m.file_path;
        ledger.entries.push_back(e);
        // Noted while loading, so that record_settlement can refuse a second refund without
        // searching the entries.
        if (m.movement_type == QLatin1String(MOVEMENT_REFUND)) ledger.has_refund = true;
    }
    for (const DepositUse& u : uses) {
        LedgerEntry e;
        e.kind = LEDGER_USE;
        e.date_text = u.payment_date;
        e.amount = u.amount;
        e.contract_id = u.contract_id;
        e.record_id = u.payment_id;
        e.month = u.payment_month;
        e.notes = u.notes;
        ledger.entries.push_back(e);
    }
    // Parsed once for all three sources, because the sort needs real dates: as text, "02/01/2025"
    // would come before "15/12/2024".
    for (LedgerEntry& e : ledger.entries) e.date = parse_date(e.date_text);
    std::stable_sort(ledger.entries.begin(), ledger.entries.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
        // Entries with an unreadable date go to the end. They still count in the totals.
        if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
        if (a.date != b.date) return a.date < b.date;
        // On the same day, money received comes before money taken out, so a deposit received and
        // used on one day does not show a negative balance in between.
        const int ra = kind_rank(a.kind), rb = kind_rank(b.kind);
        if (ra != rb) return ra < rb;
        return a.record_id < b.record_id;
    });

    // Summed in cents so that a long chain of movements leaves no phantom
    // fraction of a cent in the figure held.
    qint64 held_cents = 0;
    // Indexed by kind_rank: received, top-ups, uses, deductions, refunds.
    qint64 sums[5] = {0, 0, 0, 0, 0};
    for (LedgerEntry& e : ledger.entries) {
        const qint64 cents = qRound64(e.amount * 100.0);
        const bool adds = ledger_kind_adds(e.kind);
        // Amounts are stored positive; the sign comes from the kind alone.
        held_cents += adds ? cents : -cents;
        sums[kind_rank(e.kind)] += cents;
        e.change = (adds ? cents : -cents) / 100.0;
        e.held_after = held_cents / 100.0;
    }
    ledger.received = sums[0] / 100.0;
    ledger.top_ups = sums[1] / 100.0;
    ledger.uses = sums[2] / 100.0;
    ledger.deductions = sums[3] / 100.0;
    ledger.refunds = sums[4] / 100.0;
    ledger.held = held_cents / 100.0;
    return ledger;
}

namespace {
// The movement and use readers take plain ids, so the chain is reduced to them, in its own order.
std::vector<qint64> ids_of(const std::vector<ChainContract>& chain) {
    std::vector<qint64> ids;
    for (const ChainContract& c : chain) ids.push_back(c.id);
    return ids;
}
}  // namespace

// Any contract of the tenancy gives the same approach: the chain is found first, then the
// movements and uses of all its contracts are read.
DepositLedger load_deposit_ledger(SQLite::Database& db, qint64 contract_id) {
    const std::vector<ChainContract> chain = load_deposit_chain(db, contract_id);
    const std::vector<qint64> ids = ids_of(chain);
    return compute_deposit_ledger(chain, load_deposit_movements(db, ids), load_deposit_uses(db, ids));
}

// Takes the deductions still being entered as a separate sum, because those already recorded have
// lowered the ledger's held figure. Passing recorded ones here would count them twice.
Settlement compute_settlement(const SettlementData& data, const QDate& today, double new_deductions) {
    Settlement s;
    s.contract_ids = data.ledger.contract_ids;
    s.held = data.ledger.held;
    // The latest contract: the one that ends last (no end counts as latest),
    // the later id on a tie.
    for (const ChainContract& c : data.chain) {
        const QDate start = parse_date(c.start_date);
        if (start.isValid() && (!s.start.isValid() || start < s.start)) s.start = start;
    }
    const ChainContract* latest = nullptr;
    for (const ChainContract& c : data.chain) {
        if (!latest) {
            latest = &c;
            continue;
        }
        const QDate a = parse_date(c.end_date), b = parse_date(latest->end_date);
        // A contract without a readable end replaces whichever was chosen before, and one with an
        // end never replaces an open-ended one. With equal ends the one further along the chain
        // wins, hence the >=.
        const bool later = !a.isValid() ? true : (b.isValid() && a >= b);
        if (later) latest = &c;
    }
    if (latest) {
        s.contract_id = latest->id;
        s.end = parse_date(latest->end_date);
        // A contract that ends today has not ended yet; it counts from tomorrow.
        s.ended = s.end.isValid() && s.end < today;
    }

    MonthTexts months;
    qint64 owed_cents = 0;
    // A contract without stored periods gets this empty list. It is a named object so that the
    // choice below yields a reference and copies no periods.
    static const std::vector<RentPeriod> none;
    for (const ContractTerms& terms : data.terms) {
        const auto found = data.periods.find(terms.id);
        walk_open_months(terms, found == data.periods.end() ? none : found->second, data.payments, today, months,
                         [&](const OwedMonth& m) {
                             s.open_months.push_back({terms.id, m.month, m.expected, round_money(m.paid), m.balance});
                             // Each balance is rounded to cents before it is added, so the total
                             // equals the sum of the months as shown.
                             owed_cents += qRound64(m.balance * 100.0);
                         });
    }
    // The months were gathered contract by contract. Sorting puts the oldest first across the
    // chain, which deposit_cover_amounts relies on; months that are equal keep the order of their
    // contracts.
    std::stable_sort(s.open_months.begin(), s.open_months.end(),
                     [](const OpenMonth& a, const OpenMonth& b) { return a.month < b.month; });
    s.rent_owed = owed_cents / 100.0;
    s.deductions = round_money(new_deductions);
    // With 1000 held, 700 of rent owed and 450 of deductions the result is -150: refund_due is 0
    // and tenant_owes is 150. At exactly zero both are 0.
    const qint64 result_cents = qRound64(s.held * 100.0) - owed_cents - qRound64(s.deductions * 100.0);
    s.result = result_cents / 100.0;
    s.refund_due = result_cents > 0 ? s.result : 0.0;
    s.tenant_owes = result_cents < 0 ? -s.result : 0.0;
    return s;
}

// With 1000 held and three months of 400 open, the amounts are 400, 400 and 200. The list can be
// shorter than the months, and is empty when nothing is held or the balance is negative. Amount i
// belongs to open month i.
std::vector<double> deposit_cover_amounts(double held, const std::vector<OpenMonth>& open_months) {
    std::vector<double> amounts;
    qint64 available = qRound64(held * 100.0);
    for (const OpenMonth& m : open_months) {
        if (available <= 0) break;
        const qint64 cents = std::min(available, qRound64(m.balance * 100.0));
        amounts.push_back(cents / 100.0);
        available -= cents;
    }
    return amounts;
}

std::optional<SettlementData> load_settlement_data(SQLite::Database& db, qint64 contract_id) {
    SettlementData data;
    data.chain = load_deposit_chain(db, contract_id);
    if (data.chain.empty()) return std::nullopt;
    for (const ChainContract& c : data.chain) {
        std::optional<ContractTerms> terms = load_contract_terms(db, c.id);
        // A contract whose terms cannot be loaded is left out, so terms may be shorter than chain.
        // Match the two by contract id, not by position.
        if (!terms) continue;
        data.terms.push_back(*terms);
        data.periods[c.id] = load_rent_periods(db, c.id);
    }
    data.payments = load_payment_totals(db);
    const std::vector<qint64> ids = ids_of(data.chain);
    data.ledger = compute_deposit_ledger(data.chain, load_deposit_movements(db, ids), load_deposit_uses(db, ids));
    return data;
}

// Everything is computed afresh from the stored records; the entry brings only the user's choices
// and typed amounts. Database rows and copied files have to succeed or vanish together, which is
// why the whole work sits in one try block.
void record_settlement(const SettlementEntry& entry) {
    const QString date = date_text(entry.date);
    // Declared outside the try block so that the handler can still see which files were copied.
    QStringList copies;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        const std::optional<SettlementData> data = load_settlement_data(db, entry.contract_id);
        if (!data) throw DepositError("Το συμβόλαιο δεν υπάρχει πλέον.");
        // Refused before anything is written or copied.
        if (entry.refund && data->ledger.has_refund)
            throw DepositError("Η επιστροφή της εγγύησης έχει ήδη καταχωρηθεί.");
        // No new deductions are passed, because only the deposit held, the open months and the
        // latest contract are used from the result. The entry's date stands for today, so an
        // open-ended contract is counted up to the settlement's month.
        const Settlement settlement = compute_settlement(*data, entry.date, 0.0);
        // Deductions and the refund go on the tenancy's latest contract, even when the entry names
        // an earlier one of the chain.
        const qint64 on_contract = settlement.contract_id ? settlement.contract_id : entry.contract_id;

        if (entry.cover_rent) {
            // The rent is covered from the deposit as held before this settlement's deductions.
            // With 1000 held, 700 open and a deduction of 450, the full 700 is paid and the ledger
            // ends at -150.
            const std::vector<double> amounts = deposit_cover_amounts(settlement.held, settlement.open_months);
            for (size_t i = 0; i < amounts.size(); ++i) {
                const OpenMonth& m = settlement.open_months[i];
                PaymentValues use;
                // The use is booked on the contract the month belongs to, which may be an older
                // one than the contract that takes the deductions.
                use.contract_id = m.contract_id;
                use.payment_month = month_text(m.month);
                use.payment_date = date;
                use.amount = amounts[i];
                use.payment_method = QStringLiteral("other");
                use.notes = QString::fromUtf8(COVER_NOTES);
                // This type is what makes the payment appear as a use in the ledger.
                use.payment_type = QStringLiteral("deposit");
                add_payment(db, use);
            }
        }
        for (const SettlementDeduction& d : entry.deductions) {
            StoredDepositMovement m;
            m.contract_id = on_contract;
            m.movement_type = MOVEMENT_DEDUCTION;
            m.movement_date = date;
            m.amount = d.amount;
            m.reason = d.reason;
            m.notes = d.notes;
            if (!d.file_source.isEmpty()) {
                m.file_path = copy_into_data_folder(d.file_source, CONTRACTS_FILES_FOLDER, "deposit", "deposit");
                // Remembered before the movement is stored, so a failure on the next line still
                // removes the copy.
                copies << m.file_path;
            }
            add_deposit_movement(db, m);
        }
        if (entry.refund) {
            StoredDepositMovement m;
            m.contract_id = on_contract;
            m.movement_type = MOVEMENT_REFUND;
            m.movement_date = date;
            m.amount = entry.refund->amount;
            m.payment_method = entry.refund->payment_method;
            m.reference_number = entry.refund->reference_number;
            add_deposit_movement(db, m);
        }
        // Inside the try block on purpose: a commit that fails must delete the copies too.
        tx.commit();
    } catch (...) {
        // The transaction and connection are already destroyed when the handler runs, as they
        // belong to the try block. The files go last and the error is passed on for the caller to
        // report.
        for (const QString& copy : copies) delete_stored_file(copy, CONTRACTS_FILES_FOLDER);
        throw;
    }
}

// Left joins keep the row when the property or tenant is missing, and the texts concerned stay
// empty. A contract that does not exist gives empty parties as well.
SettlementParties load_settlement_parties(SQLite::Database& db, qint64 contract_id) {
    SettlementParties parties;
    SQLite::Statement q(db,
        "SELECT p.code, p.address, t.full_name, t.tax_number, c.tenant_id FROM contracts c "
        "LEFT JOIN properties p ON p.id = c.property_id LEFT JOIN tenants t ON t.id = c.tenant_id WHERE c.id = ?");
    q.bind(1, static_cast<int64_t>(contract_id));
    if (!q.executeStep()) return parties;
    PropertyRecord property;
    property.code = column_text(q.getColumn(0));
    property.address = column_text(q.getColumn(1));
    // A null code means there is no property to name, so no label is built from empty parts.
    parties.property = q.getColumn(0).isNull() ? QString() : property_label(&property);
    parties.tenant_tax_number = column_text(q.getColumn(3));
    const qint64 tenant_id = q.getColumn(4).getInt64();
    // The company through the one reader that knows whether the column exists.
    for (const TenantRecord& t : load_tenant_records(db))
        if (t.id == tenant_id) parties.tenant = reminder_tenant_text(&t);
    return parties;
}

// Stands apart from the settlement: a top-up can be recorded at any time and raises the held
// figure at the next ledger load.
void record_deposit_top_up(qint64 contract_id, const QDate& date, double amount, const QString& notes) {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    StoredDepositMovement m;
    m.contract_id = contract_id;
    m.movement_type = MOVEMENT_TOP_UP;
    m.movement_date = date_text(date);
    m.amount = amount;
    m.notes = notes;
    add_deposit_movement(db, m);
    tx.commit();
}

// The limit is inclusive: on 1 March 2025 a contract that ends on 30 April 2025 may be settled,
// one that ends on 1 May may not. Ends in the past always pass, and an open-ended tenancy is
// refused until it has an end date.
bool settlement_allowed(const Settlement& settlement, const QDate& today) {
    return settlement.end.isValid() && settlement.end <= today.addDays(SETTLEMENT_ENDING_DAYS);
}

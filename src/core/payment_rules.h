#pragma once
// The rules of recording payments, without any widget: what the payments
// page, the bulk dialog and the dump tool accept and compute. Texts are the
// Greek source texts; the page translates them on their way to the screen.
#include "database/charges.h"
#include "database/payment_records.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PaymentTotals;

// The six stored payment methods, in the order the drop-downs offer them.
const QStringList& payment_method_codes();
inline const QString DEFAULT_PAYMENT_METHOD = QStringLiteral("bank_deposit");

// Exactly two digits of month 01-12, "/", four digits of year.
bool valid_month(const QString& text);
// Exactly DD/MM/YYYY forming a real calendar date.
bool valid_date(const QString& text);

// The id in a contract choice text: the first "#" followed by digits,
// anywhere in the text. The shown text passes through translation, so the id
// is never looked up by the whole text.
std::optional<qint64> resolve_contract_id(const QString& choice_text);

// The status label of a contract on `today` and its colour: ended before
// today "[Ληγμένο]", starting after today "[Μελλοντικό]", otherwise
// "[Τρέχον]". An empty or unreadable date does not take part.
struct ContractStatusLabel {
    QString label;
    QColor color;
};
ContractStatusLabel contract_status_label(const QString& start_date, const QString& end_date, const QDate& today);

// A contract as the drop-downs of the payments page offer it.
struct ContractChoice {
    qint64 id = 0;
    QString text;  // "{status} #{id} | {code} - {address} | {tenant}"
    QColor color;
    QString start_date;
    QString end_date;
};
ContractChoice contract_choice(const ContractChoiceSource& source, const QDate& today);
// Contracts that have not ended on `today` (no end date, an unreadable one,
// or one on or after today), future ones included, in the order given.
std::vector<ContractChoice> active_contract_choices(const std::vector<ContractChoice>& all, const QDate& today);

// How the month's payments compare with the month's charge, exactly: only
// the noise of adding binary fractions (far below a thousandth of a cent)
// is ignored, so 400 + 450 against 850 is full while 849.999 is partial.
enum class PaymentCoverage : quint8 { Partial, Full, Overpaid };
PaymentCoverage payment_coverage(double month_total, double charge_total);
QString payment_status_text(PaymentCoverage coverage);  // "Μερική", "Πλήρης", "Επιπλέον"
QString payment_status_tag(PaymentCoverage coverage);   // "partial", "paid", "overpaid"

// A text of a history row, held by one pointer to the program's single
// copy of it: a row's texts repeat across the rows of its contract, month,
// date or method, so on an agency's half a million payments no row owns a
// text of its own. The copies are never freed (one per distinct text: on an
// agency's portfolio a few megabytes), so a row stays valid however long it
// is kept.
class RowText {
public:
    RowText() = default;
    // The single copy of `text`; safe from any thread.
    static RowText shared(const QString& text);
    const QString& text() const { return text_ ? *text_ : empty(); }
    operator const QString&() const { return text(); }
    std::string toStdString() const { return text().toStdString(); }
    bool isEmpty() const { return text().isEmpty(); }
    friend bool operator==(const RowText& a, const RowText& b) { return a.text() == b.text(); }
    friend bool operator==(const RowText& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const RowText& a, const char* b) { return a.text() == QString::fromUtf8(b); }

private:
    explicit RowText(const QString* text) : text_(text) {}
    static const QString& empty();
    const QString* text_ = nullptr;
};

// One row of the payment history.
struct PaymentHistoryRow {
    qint64 id = 0;
    qint64 contract_id = 0;
    RowText month;
    RowText date;
    RowText property;  // "{code} - {address}"
    RowText tenant;
    double rent = 0.0;
    double digital_duty = 0.0;
    double total_rent = 0.0;
    double amount = 0.0;
    double total_month = 0.0;
    double balance = 0.0;  // total_rent - total_month, to the cent
    RowText method;  // stored code
    RowText payment_type;
    RowText parties_lowered;  // "{property} {tenant}" in lower case
    PaymentCoverage coverage = PaymentCoverage::Full;
    // Which of month, date and method are stored in lower case already: the
    // search then looks in them as they are.
    enum : quint8 { MONTH_LOWER = 1, DATE_LOWER = 2, METHOD_LOWER = 4 };
    quint8 lower_texts = 0;
};

// Builds history rows from payment records read in as many slices as the
// caller likes: each contract's charges come from the portfolio, its
// property and tenant texts are made once, across every slice. A
// payment whose contract is gone gets a charge of 0, an unreadable month the
// contract's base rent. The portfolio and the totals must outlive it.
class PaymentHistoryBuilder {
public:
    PaymentHistoryBuilder(const Portfolio& portfolio, const PaymentTotals& totals);
    ~PaymentHistoryBuilder();
    PaymentHistoryBuilder(const PaymentHistoryBuilder&) = delete;
    PaymentHistoryBuilder& operator=(const PaymentHistoryBuilder&) = delete;
    // Appends the rows of `records` to `rows`, in their order.
    void append(const std::vector<PaymentRecord>& records, std::vector<PaymentHistoryRow>& rows);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Every payment's row, in the order of `records`.
std::vector<PaymentHistoryRow> build_payment_history(const std::vector<PaymentRecord>& records,
                                                     const Portfolio& portfolio, const PaymentTotals& totals);

// The search of the history: a row passes when the needle is contained in
// "{id} {month} {date} {property} {tenant} {method}" in lower case. No row
// keeps that text: a needle is sought in the row's parts, or, when it may
// run across two of them, in the text assembled in a buffer reused from row
// to row; a search is used on one thread at a time.
class HistorySearch {
public:
    // `needle` as typed: it is trimmed and lowered here.
    explicit HistorySearch(const QString& needle);
    const QString& needle() const { return needle_; }
    bool matches(const PaymentHistoryRow& row);

private:
    QString needle_;
    bool spans_texts_ = false;  // the needle holds a space
    bool may_be_id_ = false;    // digits and minus signs alone
    QString text_;
};
// Whether a row passes the search text (trimmed, lower case, contained).
bool history_row_matches(const PaymentHistoryRow& row, const QString& search);

// The charge info box of the form, Greek: three lines with the duty, one
// line without.
QString charge_info_text(const QString& month, const Charge& charge, const QString& currency_symbol);

// Bulk entry: every month from `from` to `to` (both MM/YYYY, included), in
// calendar order; empty when from is after to or either is unreadable.
QStringList bulk_month_range(const QString& from, const QString& to);
// How many months the range holds (0 when reversed or unreadable). A range
// of more than BULK_MAX_MONTHS (ten years) is refused: no contract runs that
// long unrecorded, and a typo in a year ("2205") would fill centuries.
int bulk_range_months(const QString& from, const QString& to);
inline constexpr int BULK_MAX_MONTHS = 120;
// The range the dialog offers for a contract: its first month to its last
// owed month, but not past the month of `today` (bulk entry records months
// already gone by); a contract not yet begun offers its first month alone.
// Nothing when the start date cannot be read.
struct BulkRange {
    QString from;
    QString to;
};
std::optional<BulkRange> bulk_default_range(const QString& start_date, const QString& end_date, const QDate& today);
struct BulkPreviewRow {
    QString month;
    double amount = 0.0;  // the month's charge total
    bool already_recorded = false;
    bool outside = false;  // not one of the contract's months: never created
    bool will_create() const { return !already_recorded && !outside; }
};
// One row per month of the range; `existing` are the months (MM/YYYY, as
// load_paid_months gives them) that already hold a payment of any type.
// Which months are the contract's comes from its terms (contract_months), so
// a range running past its end is marked, not filled with months it never
// owed.
std::vector<BulkPreviewRow> bulk_preview(const ChargeSchedule& schedule, const QStringList& months,
                                         const QSet<QString>& existing);
// The question before recording and the report after, Greek, with the
// singular for one payment and, when some months of the range lie outside
// the contract, a line saying that they are left out.
QString bulk_confirm_text(int to_create, int outside);
QString bulk_done_text(int created);
inline const QString BULK_PAYMENT_NOTES = QStringLiteral("Μαζική καταχώρηση παλαιότερων μηνών");
// The day a payment made from a month alone is dated: the 5th of it.
QString payment_date_for_month(const QString& month);

#include "core/payment_rules.h"

#include "database/money.h"
#include "core/colors.h"
#include "core/contract_form_rules.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/payment_totals.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

const QStringList& payment_method_codes() {
    static const QStringList codes = {"bank_deposit", "cash", "card", "standing_order", "bank_transfer", "other"};
    return codes;
}

// The month needs both digits, so "7/2026" is refused here although parse_month can read it.
bool valid_month(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(0[1-9]|1[0-2])/\\d{4}$"));
    return pattern.match(text).hasMatch();
}

bool valid_date(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return false;
    // The pattern checks only the digits; QDate checks the calendar, so 31/02/2026 is refused, and
    // 29/02 passes in 2024 but not in 2026.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// The first "#" followed by digits wins. contract_choice writes the id ahead of the property code
// and address, so a "#5" inside an address cannot be taken for it.
std::optional<qint64> resolve_contract_id(const QString& choice_text) {
    static const QRegularExpression pattern(QStringLiteral("#(\\d+)"));
    const QRegularExpressionMatch m = pattern.match(choice_text);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = m.captured(1).toLongLong(&ok);
    // Digits too long for a 64-bit number match the pattern but fail here, and give no id instead
    // of a wrong one.
    if (!ok) return std::nullopt;
    return id;
}

ContractStatusLabel contract_status_label(const QString& start_date, const QString& end_date, const QDate& today) {
    // Only the stored form DD/MM/YYYY counts; anything else is absent.
    const QDate start = valid_date(start_date.trimmed()) ? parse_stored_date(start_date) : QDate();
    const QDate end = valid_date(end_date.trimmed()) ? parse_stored_date(end_date) : QDate();
    // The end is tested first, so a past end date wins whatever the start says. On the end day
    // itself the contract is still current, and so is one without usable dates.
    if (end.isValid() && end < today) return {QStringLiteral("[Ληγμένο]"), QColor(STATUS_COLORS.expired)};
    if (start.isValid() && start > today) return {QStringLiteral("[Μελλοντικό]"), QColor(STATUS_COLORS.future)};
    return {QStringLiteral("[Τρέχον]"), QColor(STATUS_COLORS.current)};
}

ContractChoice contract_choice(const ContractChoiceSource& source, const QDate& today) {
    const ContractStatusLabel status = contract_status_label(source.start_date, source.end_date, today);
    ContractChoice choice;
    choice.id = source.id;
    choice.text = QStringLiteral("%1 #%2 | %3 - %4 | %5")
                      .arg(status.label, QString::number(source.id), source.property_code, source.property_address,
                           tenant_description(source.tenant_name, source.company_name));
    choice.color = status.color;
    choice.start_date = source.start_date;
    choice.end_date = source.end_date;
    return choice;
}

// Only the end date is looked at, so contracts that have not started yet stay in the list, as do
// those whose end is missing or unreadable. A contract ending today is kept, in step with
// contract_status_label.
std::vector<ContractChoice> active_contract_choices(const std::vector<ContractChoice>& all, const QDate& today) {
    std::vector<ContractChoice> active;
    for (const ContractChoice& choice : all) {
        const QString end_text = choice.end_date.trimmed();
        const QDate end = valid_date(end_text) ? parse_stored_date(end_text) : QDate();
        if (!end.isValid() || end >= today) active.push_back(choice);
    }
    return active;
}

PaymentCoverage payment_coverage(double month_total, double charge_total) {
    // Sums of binary fractions carry noise in the last bits (283.33 * 2 +
    // 283.34 is not exactly 850); a millionth of a unit is far below any
    // amount a person types, so the comparison stays exact for real amounts.
    const double difference = month_total - charge_total;
    // Two zeros count as Full, so a month with no charge and no payment is not partial. A real
    // shortfall of one cent, 849.99 against 850, is still Partial.
    if (std::fabs(difference) < 1e-6) return PaymentCoverage::Full;
    return difference < 0 ? PaymentCoverage::Partial : PaymentCoverage::Overpaid;
}

QString payment_status_text(PaymentCoverage coverage) {
    static const QString partial = QStringLiteral("Μερική"), overpaid = QStringLiteral("Επιπλέον"),
                         full = QStringLiteral("Πλήρης");
    switch (coverage) {
    case PaymentCoverage::Partial: return partial;
    case PaymentCoverage::Overpaid: return overpaid;
    case PaymentCoverage::Full: break;
    }
    return full;
}

QString payment_status_tag(PaymentCoverage coverage) {
    static const QString partial = QStringLiteral("partial"), overpaid = QStringLiteral("overpaid"),
                         full = QStringLiteral("paid");
    switch (coverage) {
    case PaymentCoverage::Partial: return partial;
    case PaymentCoverage::Overpaid: return overpaid;
    case PaymentCoverage::Full: break;
    }
    return full;
}

namespace {
// The charge of each contract and month. A charge is a few roundings of the
// contract's terms, no dearer than looking it up among half a million, so
// only each contract's last month is kept: its payments for one month
// mostly come together, and the list is built without a table of every
// contract's every month beside it.
class ChargeCache {
public:
    explicit ChargeCache(const Portfolio& portfolio) {
        contracts_.reserve(portfolio.contracts.size());
        for (const ContractTerms& terms : portfolio.contracts)
            contracts_.emplace(terms.id, Contract(ChargeSchedule(terms, portfolio.periods_of(terms.id))));
    }
    // The part of a charge a history row shows.
    struct RowCharge {
        double rent = 0.0;
        double digital_duty = 0.0;
        double total = 0.0;
    };
    // The charge of a month given by its month_index(), the month its stored
    // text names ("7/2026" and "07/2026" charge the same); -1, a month not
    // readable, is charged as the contract's base.
    RowCharge charge_at(qint64 contract_id, int index) {
        const auto contract = contracts_.find(contract_id);
        if (contract == contracts_.end()) return {};  // a contract that is gone charges nothing
        Contract& c = contract->second;
        if (!c.last_known || c.last_index != index) {
            const Charge full = index < 0 ? c.schedule.charge(QDate()) : c.schedule.charge(index);
            c.last = {full.rent, full.digital_duty, full.total};
            c.last_index = index;
            c.last_known = true;
        }
        return c.last;
    }

private:
    struct Contract {
        explicit Contract(ChargeSchedule schedule) : schedule(std::move(schedule)) {}
        ChargeSchedule schedule;
        bool last_known = false;
        int last_index = 0;
        RowCharge last;
    };
    std::unordered_map<qint64, Contract> contracts_;
};
}  // namespace

RowText RowText::shared(const QString& text) {
    // Node-based, so a copy never moves once made; never destroyed, so rows
    // kept by pages still read at exit. The copies are kept in parts by
    // their hash, each with a lock of its own: the halves of the history,
    // built side by side, each ask for thousands of texts, and under one
    // lock they would mostly wait for each other.
    struct Part {
        std::mutex mutex;
        std::unordered_set<QString> copies;
    };
    constexpr size_t PARTS = 32;
    static auto* parts = new std::array<Part, PARTS>;
    Part& part = (*parts)[std::hash<QString>()(text) % PARTS];
    const std::lock_guard lock(part.mutex);
    return RowText(&*part.copies.insert(text).first);
}

const QString& RowText::empty() {
    static const QString none;
    return none;
}

struct PaymentHistoryBuilder::State {
    explicit State(const Portfolio& portfolio, const PaymentTotals& totals) : cache(portfolio), totals(totals) {}
    ChargeCache cache;
    const PaymentTotals& totals;
    // The property and tenant texts, and their lower-case form for the
    // search, once per contract: every payment of a contract shares them.
    struct Parties {
        RowText property, tenant, lowered;
    };
    std::unordered_map<qint64, Parties> parties_of;
    // The single copies this builder has asked for, by their texts: the
    // program's copies are shared by every thread and looked up under a
    // lock, so each distinct text is asked for once per builder, not once
    // per slice (two builders side by side would otherwise queue on the
    // lock for every date).
    std::unordered_map<QString, RowText> known_texts;
    RowText shared(const QString& text) {
        auto [found, added] = known_texts.try_emplace(text);
        if (added) found->second = RowText::shared(text);
        return found->second;
    }
};

PaymentHistoryBuilder::PaymentHistoryBuilder(const Portfolio& portfolio, const PaymentTotals& totals)
    : state_(std::make_unique<State>(portfolio, totals)) {}

PaymentHistoryBuilder::~PaymentHistoryBuilder() = default;

void PaymentHistoryBuilder::append(const std::vector<PaymentRecord>& records, std::vector<PaymentHistoryRow>& rows) {
    State& s = *state_;
    rows.reserve(rows.size() + records.size());
    // The records decode each distinct month, date, method and type text
    // once and share it, so while they live a text is known by where its
    // characters are: its single copy is looked up once per distinct text.
    struct Place {
        const QChar* data;
        qsizetype size;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash {
        size_t operator()(const Place& p) const { return std::hash<const void*>()(p.data) ^ size_t(p.size); }
    };
    // With each text what every row of it needs: whether it is lower case
    // already and, for a month, the month it names (-1: none), worked out
    // once per distinct text rather than for every row.
    struct Known {
        RowText text;
        bool lower = false;
        int month_index = -1;
    };
    std::unordered_map<Place, Known, PlaceHash> known;
    auto shared = [&known, &s](const QString& text) -> const Known& {
        const auto [found, added] = known.try_emplace(Place{text.constData(), text.size()});
        if (added) found->second = {s.shared(text), text.isLower(), -1};
        return found->second;
    };
    std::unordered_map<Place, Known, PlaceHash> known_months;
    auto month_of = [&known_months, &s](const QString& text) -> const Known& {
        const auto [found, added] = known_months.try_emplace(Place{text.constData(), text.size()});
        if (added) found->second = {s.shared(text), text.isLower(), month_index_of_text(text)};
        return found->second;
    };
    for (const PaymentRecord& record : records) {
        const Known& month = month_of(record.payment_month);
        const Known& date = shared(record.payment_date);
        const Known& method = shared(record.payment_method);
        const auto charge = s.cache.charge_at(record.contract_id, month.month_index);
        auto parties = s.parties_of.find(record.contract_id);
        if (parties == s.parties_of.end()) {
            const QString property = record.property_code + QStringLiteral(" - ") + record.property_address;
            const QString tenant = tenant_description(record.tenant_name, record.company_name);
            State::Parties made;
            made.property = s.shared(property);
            made.tenant = s.shared(tenant);
            made.lowered = s.shared((property + QLatin1Char(' ') + tenant).toLower());
            parties = s.parties_of.emplace(record.contract_id, std::move(made)).first;
        }
        PaymentHistoryRow row;
        row.id = record.id;
        row.contract_id = record.contract_id;
        row.month = month.text;
        row.date = date.text;
        row.property = parties->second.property;
        row.tenant = parties->second.tenant;
        row.rent = charge.rent;
        row.digital_duty = charge.digital_duty;
        row.total_rent = charge.total;
        row.amount = record.amount;
        row.total_month = s.totals.total_at(record.contract_id, month.month_index);
        row.balance = round_money(charge.total - row.total_month);
        if (row.balance == 0.0) row.balance = 0.0;  // no "-0"
        row.coverage = payment_coverage(row.total_month, charge.total);
        row.method = method.text;
        row.payment_type = shared(record.payment_type).text;
        row.parties_lowered = parties->second.lowered;
        row.lower_texts = (month.lower ? PaymentHistoryRow::MONTH_LOWER : 0) |
                          (date.lower ? PaymentHistoryRow::DATE_LOWER : 0) |
                          (method.lower ? PaymentHistoryRow::METHOD_LOWER : 0);
        rows.push_back(std::move(row));
    }
}

std::vector<PaymentHistoryRow> build_payment_history(const std::vector<PaymentRecord>& records,
                                                     const Portfolio& portfolio, const PaymentTotals& totals) {
    std::vector<PaymentHistoryRow> rows;
    PaymentHistoryBuilder(portfolio, totals).append(records, rows);
    return rows;
}

HistorySearch::HistorySearch(const QString& needle)
    : needle_(needle.trimmed().toLower()),
      spans_texts_(needle_.contains(QLatin1Char(' '))),
      may_be_id_(std::all_of(needle_.cbegin(), needle_.cend(),
                             [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); })) {}

bool HistorySearch::matches(const PaymentHistoryRow& row) {
    if (needle_.isEmpty()) return true;
    // The row's text is "{id} {month} {date} {parties} {method}", lower
    // case. A needle without a space cannot run across two of its parts, so
    // it is sought in each part alone, with no text put together.
    if (!spans_texts_) {
        if (may_be_id_ && QString::number(row.id).contains(needle_)) return true;
        const auto holds = [this, &row](const RowText& shared, quint8 lower) {
            const QString& text = shared.text();
            return (row.lower_texts & lower) ? text.contains(needle_) : text.toLower().contains(needle_);
        };
        return row.parties_lowered.text().contains(needle_) || holds(row.method, PaymentHistoryRow::METHOD_LOWER) ||
               holds(row.month, PaymentHistoryRow::MONTH_LOWER) || holds(row.date, PaymentHistoryRow::DATE_LOWER);
    }
    // One that holds a space may ("2026 05/"): the whole text is assembled,
    // in a buffer reused from row to row.
    text_.clear();
    text_ += QString::number(row.id);
    text_ += QLatin1Char(' ');
    text_ += row.month.text().toLower();
    text_ += QLatin1Char(' ');
    text_ += row.date.text().toLower();
    text_ += QLatin1Char(' ');
    text_ += row.parties_lowered.text();
    text_ += QLatin1Char(' ');
    text_ += row.method.text().toLower();
    return text_.contains(needle_);
}

bool history_row_matches(const PaymentHistoryRow& row, const QString& search) {
    return HistorySearch(search).matches(row);
}

QString charge_info_text(const QString& month, const Charge& charge, const QString& currency_symbol) {
    // Without a digital duty the short form gives only the total. The rate is written with two
    // decimals, so 3.6 reads 3.60%.
    if (charge.digital_duty > 0) {
        return QStringLiteral("Μίσθωμα για %1: %2\nΨηφιακό τέλος %3%: %4\nΣυνολικό πληρωτέο: %5")
            .arg(month, format_money(charge.rent, currency_symbol),
                 QString::number(charge.digital_duty_rate, 'f', 2), format_money(charge.digital_duty, currency_symbol),
                 format_money(charge.total, currency_symbol));
    }
    return QStringLiteral("Ενοίκιο για %1: %2").arg(month, format_money(charge.total, currency_symbol));
}

// Both ends are included, so 11/2025 to 02/2026 gives four months. A range that runs backwards or
// an unreadable end gives an empty list.
QStringList bulk_month_range(const QString& from, const QString& to) {
    QStringList months;
    const QDate first = parse_month(from);
    const QDate last = parse_month(to);
    if (!first.isValid() || !last.isValid()) return months;
    for (QDate month = first; month <= last; month = add_months(month, 1)) months << month_text(month);
    return months;
}

int bulk_range_months(const QString& from, const QString& to) {
    const QDate first = parse_month(from);
    const QDate last = parse_month(to);
    if (!first.isValid() || !last.isValid()) return 0;
    const int count = (last.year() - first.year()) * 12 + (last.month() - first.month()) + 1;
    return std::max(count, 0);
}

std::optional<BulkRange> bulk_default_range(const QString& start_date, const QString& end_date, const QDate& today) {
    const ContractMonths months = contract_months(parse_stored_date(start_date), parse_stored_date(end_date));
    if (!months.valid()) return std::nullopt;
    const QDate until = months.last_until(today);
    return BulkRange{month_text(months.first), month_text(until.isValid() ? until : months.first)};
}

std::vector<BulkPreviewRow> bulk_preview(const ChargeSchedule& schedule, const QStringList& months,
                                         const QSet<QString>& existing) {
    const ContractTerms& terms = schedule.terms();
    const ContractMonths owed = contract_months(parse_stored_date(terms.start_date), parse_stored_date(terms.end_date));
    std::vector<BulkPreviewRow> rows;
    rows.reserve(months.size());
    for (const QString& month : months) {
        const QDate first = parse_month(month);
        rows.push_back({month, schedule.charge(first).total, existing.contains(payment_month_key(month)),
                        !first.isValid() || !owed.contains(first)});
    }
    return rows;
}

QString bulk_confirm_text(int to_create, int outside) {
    QString text = to_create == 1
                       ? QStringLiteral("Θα δημιουργηθεί 1 πληρωμή. Συνέχεια;")
                       : QStringLiteral("Θα δημιουργηθούν %1 πληρωμές (μία ανά μήνα). Συνέχεια;").arg(to_create);
    if (outside == 1)
        text += QStringLiteral("\n\n1 μήνας εκτός συμβολαίου δεν θα καταχωρηθεί.");
    else if (outside > 1)
        text += QStringLiteral("\n\n%1 μήνες εκτός συμβολαίου δεν θα καταχωρηθούν.").arg(outside);
    return text;
}

QString bulk_done_text(int created) {
    return created == 1 ? QStringLiteral("Καταχωρήθηκε 1 πληρωμή.")
                        : QStringLiteral("Καταχωρήθηκαν %1 πληρωμές.").arg(created);
}

// The month must already be in MM/YYYY form, as it is joined without a check: "07/2026" gives
// "05/07/2026". The fifth exists in every month, so a valid month always gives a valid date.
QString payment_date_for_month(const QString& month) { return QStringLiteral("05/") + month; }

/*
 * Proposes, for each line of a bank statement, the contract and months that it pays. Matcher first
 * indexes open balances, names, property codes, references and IBANs; match() then gathers
 * evidence from the line's text, fits the amount to the open months, scores the contracts and
 * grades the best one. Accepted proposals use up their months, so lines are matched in date order
 * and earlier ones affect later ones. Fingerprints mark lines that were recorded before, which
 * bypass the matching. read_month_shares() and month_shares_text() convert between a typed list of
 * months and the amounts assigned to them.
 */
#include "core/statement_matching.h"

#include "core/owed_months.h"
#include "core/text_folding.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>
#include <set>
#include <unordered_set>

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an outcome is added. A value outside the enum gives an empty string.
QString outcome_code(MatchOutcome outcome) {
    switch (outcome) {
    case MatchOutcome::Certain: return QStringLiteral("certain");
    case MatchOutcome::Likely: return QStringLiteral("likely");
    case MatchOutcome::Possible: return QStringLiteral("possible");
    case MatchOutcome::None: return QStringLiteral("none");
    case MatchOutcome::Recorded: return QStringLiteral("recorded");
    case MatchOutcome::Skipped: return QStringLiteral("skipped");
    }
    return QString();
}

QString reason_code(MatchReason reason) {
    switch (reason) {
    case MatchReason::ContractId: return QStringLiteral("contract_id");
    case MatchReason::PropertyCode: return QStringLiteral("property_code");
    case MatchReason::TenantName: return QStringLiteral("tenant_name");
    case MatchReason::TenantSurname: return QStringLiteral("tenant_partial_name");
    case MatchReason::CompanyName: return QStringLiteral("company_name");
    case MatchReason::DebtorName: return QStringLiteral("debtor_name");
    case MatchReason::StoredReference: return QStringLiteral("stored_reference");
    case MatchReason::DebtorIban: return QStringLiteral("debtor_iban");
    case MatchReason::AmountExact: return QStringLiteral("amount_exact");
    case MatchReason::AmountMonths: return QStringLiteral("amount_months");
    case MatchReason::AmountPartial: return QStringLiteral("amount_partial");
    case MatchReason::AmountSpread: return QStringLiteral("amount_spread");
    case MatchReason::AmountShared: return QStringLiteral("amount_shared");
    case MatchReason::NoOpenMonth: return QStringLiteral("no_open_month");
    case MatchReason::Debit: return QStringLiteral("debit");
    case MatchReason::OtherCurrency: return QStringLiteral("other_currency");
    case MatchReason::RecordedBefore: return QStringLiteral("recorded_before");
    }
    return QString();
}

// A line's identity is a SHA-256 over the account, date, amount in cents, reference and text. Any
// change to these parts or to their order changes every hash, and lines recorded earlier would no
// longer be recognised.
std::vector<QString> statement_fingerprints(const BankStatement& statement) {
    std::vector<QString> prints;
    prints.reserve(statement.lines.size());
    QHash<QByteArray, int> seen;
    const QByteArray account = statement.account.trimmed().toUpper().toUtf8();
    for (const StatementLine& l : statement.lines) {
        QByteArray key = account;
        for (const QString& part : {date_text(l.date), QString::number(std::llround(l.amount * 100.0)),
                                    fold_text(l.reference), fold_text(l.text)}) {
            // The separator keeps neighbouring parts apart: without it "ab" followed by "c" would
            // give the same key as "a" followed by "bc".
            key.append('\x1f');
            key.append(part.toUtf8());
        }
        // Identical lines in one statement get the numbers 0, 1, 2 and so on, so two equal
        // transfers on one day remain two payments. The count is taken before the number is added
        // to the key; reading the same statement again gives the same prints.
        const int occurrence = seen[key]++;
        key.append('\x1f');
        key.append(QByteArray::number(occurrence));
        prints.push_back(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()));
    }
    return prints;
}

namespace {

// Amounts are compared as whole cents, because sums of doubles rarely meet exactly: 350.10 becomes
// 35010.
qint64 cents(double amount) { return std::llround(amount * 100.0); }

struct OpenBalanceMonth {
    QDate month;
    // The month as text is what take() compares with the shares of a proposal, so both have to be
    // written in the same form.
    QString text;
    double balance = 0.0;
};

// What is still payable on one contract while a statement is being matched. take() reduces `open`
// and moves `next` on; `indexed` remembers the keys in the amount index so that they can be
// removed again.
struct ContractState {
    const ContractTerms* terms = nullptr;
    std::vector<OpenBalanceMonth> open;  // oldest first, balances above 0
    QDate next;                   // the month after the last one walked, when the contract has it
    std::vector<qint64> indexed;  // amounts under which the contract is in the amount index
};

// The months walked for a contract: its own months up to the month after
// today's, the balance of each as the reminders compute it.
std::vector<OpenBalanceMonth> walk_open_months(const ContractTerms& c, const OverviewData& data, const QDate& today,
                                        MonthTexts& texts, QDate* next) {
    std::vector<OpenBalanceMonth> open;
    const ContractMonths months = contract_months(parse_date(c.start_date), parse_date(c.end_date));
    if (!months.valid()) return open;
    // One month ahead is included, so that rent paid early finds its month. On 10/07/2026 the walk
    // can reach August 2026, if the contract runs that long.
    const QDate advance = add_months(today, 1);
    const QDate last = months.last_until(advance);
    if (next) *next = QDate();
    if (!last.isValid()) return open;
    const ChargeSchedule schedule(c, data.portfolio.periods_of(c.id));
    walk_owed_months(schedule, data.payments, c.id, months.first, last, texts, [&](const OwedMonth& m) {
        if (m.balance > 0.0) open.push_back({m.month, m.text, m.balance});
    });
    if (next) {
        // `next` is the fallback for a tenant who owes nothing. It stays invalid when the contract
        // has no further month, and fit_amount() then finds nowhere to put a payment.
        const QDate after = add_months(last, 1);
        if (months.contains(after)) *next = after;
    }
    return open;
}

// How an amount sits on the open months. Exact is one whole month and Months a run of whole months
// from the oldest; Partial and Spread leave a remainder somewhere. NoOpen puts the amount on the
// month after the last one walked, and None means there is no month to take it.
enum class Fit { None, Exact, Months, Partial, Spread, NoOpen };

struct AmountFit {
    Fit kind = Fit::None;
    std::vector<MonthShare> months;
};

// The tests run from the most to the least telling, and the first that holds wins. The examples
// below use open months of 400 for May, 500 for June and 500 for July.
AmountFit fit_amount(const ContractState& s, double amount) {
    AmountFit fit;
    const qint64 want = cents(amount);
    if (s.open.empty()) {
        if (s.next.isValid()) {
            fit.kind = Fit::NoOpen;
            fit.months.push_back({month_text(s.next), amount});
        }
        return fit;
    }
    // The oldest month goes first, so that when several months have the same balance the debt is
    // settled from the oldest.
    if (cents(s.open.front().balance) == want) {
        fit.kind = Fit::Exact;
        fit.months.push_back({s.open.front().text, amount});
        return fit;
    }
    qint64 sum = cents(s.open.front().balance);
    for (size_t k = 1; k < s.open.size(); ++k) {
        // Only months that follow each other count as a run, so a gap ends the search. An amount
        // of 900 equals 400 + 500 and covers May and June.
        if (add_months(s.open[k - 1].month, 1) != s.open[k].month) break;
        sum += cents(s.open[k].balance);
        if (sum == want) {
            fit.kind = Fit::Months;
            for (size_t j = 0; j <= k; ++j) fit.months.push_back({s.open[j].text, s.open[j].balance});
            return fit;
        }
        // Open balances are above zero, so the sum can't come back down to the amount once it has
        // passed it.
        if (sum > want) break;
    }
    // Now any single month may fit. An amount of 500 is not May's 400 and the run jumps to 900, so
    // it lands on June, the older of the two months at 500.
    for (const OpenBalanceMonth& m : s.open)
        if (cents(m.balance) == want) {
            fit.kind = Fit::Exact;
            fit.months.push_back({m.text, amount});
            return fit;
        }
    // Less than the oldest month needs, such as 300 against 400, is a part payment of that month.
    if (want < cents(s.open.front().balance)) {
        fit.kind = Fit::Partial;
        fit.months.push_back({s.open.front().text, amount});
        return fit;
    }
    // More than fits: whole months oldest first, the rest on the last one.
    fit.kind = Fit::Spread;
    // An amount of 1000 gives 400, 500 and 100. Gaps between months don't matter here, unlike in
    // the run above.
    qint64 left = want;
    for (const OpenBalanceMonth& m : s.open) {
        if (left <= 0) break;
        const qint64 take = std::min(left, cents(m.balance));
        fit.months.push_back({m.text, take / 100.0});
        left -= take;
    }
    // Money beyond all the open months is not dropped: 1600 fills 400, 500 and 500, and the
    // remaining 200 raises July's share to 700. The shares thus still add up to the amount of the
    // line.
    if (left > 0) fit.months.back().amount = round_money(fit.months.back().amount + left / 100.0);
    return fit;
}

bool exact(Fit f) { return f == Fit::Exact || f == Fit::Months; }

// The amounts under which a contract can be found from the amount alone:
// each open month's balance and the sums of consecutive months from the
// oldest.
std::vector<qint64> index_amounts(const ContractState& s) {
    std::vector<qint64> amounts;
    qint64 sum = 0;
    bool run = true;
    for (size_t k = 0; k < s.open.size(); ++k) {
        amounts.push_back(cents(s.open[k].balance));
        // After a gap the sums stop for good, as they do in fit_amount(), but the later months are
        // still listed by their own balance.
        if (run && k > 0 && add_months(s.open[k - 1].month, 1) != s.open[k].month) run = false;
        // Sums cover at most the first 24 open months. The first month alone is not added as a
        // sum, since its balance is already in the list. Balances of 400, 500 and 500 give 400,
        // 500, 900 and 1400, in cents.
        if (run && k < 24) {
            sum += cents(s.open[k].balance);
            if (k > 0) amounts.push_back(sum);
        }
    }
    std::sort(amounts.begin(), amounts.end());
    // Each amount has to appear once per contract: match() takes the length of an index entry as
    // the number of contracts that share the amount.
    amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
    return amounts;
}

// Edit distance up to 1 (one letter inserted, dropped, changed or two
// neighbours swapped).
bool within_one_edit(const QString& a, const QString& b) {
    if (a == b) return true;
    const qsizetype n = a.size(), m = b.size();
    if (std::abs(n - m) > 1) return false;
    if (n == m) {
        // With equal lengths it is enough to compare by position. One difference is a changed
        // letter; two count only when they are neighbours and crosswise equal, as in "maria" and
        // "mraia".
        qsizetype first = -1, count = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i]) {
                if (first < 0) first = i;
                ++count;
            }
        if (count == 1) return true;
        return count == 2 && first + 1 < n && a[first] == b[first + 1] && a[first + 1] == b[first];
    }
    const QString& longer = n > m ? a : b;
    const QString& shorter = n > m ? b : a;
    qsizetype i = 0, j = 0;
    bool skipped = false;
    // The longer word may skip one letter and must otherwise agree. If the shorter word ends
    // first, the extra letter is the last one, as in "nikos" and "niko", and that passes too.
    while (i < longer.size() && j < shorter.size()) {
        if (longer[i] == shorter[j]) {
            ++i, ++j;
        } else if (!skipped) {
            skipped = true;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Name words of tenants and companies, found again in a statement's words
// despite a letter wrong or the other alphabet.
class WordIndex {
public:
    // Returns the word's number.
    int add(const QString& key) {
        // Adding a known word returns its old number, so names that share a word share one entry.
        const auto found = number_.find(key);
        if (found != number_.end()) return found->second;
        const int id = static_cast<int>(keys_.size());
        keys_.push_back(key);
        number_.emplace(key, id);
        // Longer words are also stored under each spelling with one letter removed: "nikos" under
        // "ikos", "nkos", "nios", "niks" and "niko". Words under four letters are left out, as one
        // letter changes too much of them, and are found only when they match exactly.
        if (key.size() >= 4) {
            variants_[key].push_back(id);
            for (qsizetype i = 0; i < key.size(); ++i) {
                QString shorter = key;
                shorter.remove(i, 1);
                variants_[shorter].push_back(id);
            }
        }
        return id;
    }
    const QString& key(int id) const { return keys_[static_cast<size_t>(id)]; }
    // The numbers of the known words that `key` may be.
    void find(const QString& key, std::vector<int>& out) const {
        out.clear();
        const auto exact_word = number_.find(key);
        if (exact_word != number_.end()) out.push_back(exact_word->second);
        if (key.size() < 4) return;
        auto look = [&](const QString& variant) {
            const auto found = variants_.find(variant);
            if (found == variants_.end()) return;
            // Sharing a shortened spelling is not proof enough. "marko" and "arkos" both shorten
            // to "arko" but are further than one edit apart, so each hit is checked against the
            // full word.
            for (const int id : found->second)
                if (within_one_edit(keys_[static_cast<size_t>(id)], key)) out.push_back(id);
        };
        // The key itself finds equal words and stored words with one extra letter. The shortened
        // forms below find those with a letter missing, changed or swapped.
        look(key);
        for (qsizetype i = 0; i < key.size(); ++i) {
            QString shorter = key;
            shorter.remove(i, 1);
            look(shorter);
        }
        // A word can be reached through several spellings, so repeats are removed before the
        // caller sees the list.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    // A word's number is its position here, so entries must not be removed or reordered.
    std::vector<QString> keys_;
    std::unordered_map<QString, int, Hash> number_;
    std::unordered_map<QString, std::vector<int>, Hash> variants_;
};

struct QStringHash {
    size_t operator()(const QString& s) const { return qHash(s); }
};

// Words of company names that say what kind of company it is, not which.
bool legal_form_word(const QString& w) {
    static const QSet<QString> words = {
        QStringLiteral("ae"),  QStringLiteral("oe"),  QStringLiteral("ee"),   QStringLiteral("epe"),
        QStringLiteral("ike"), QStringLiteral("ltd"), QStringLiteral("sa"),   QStringLiteral("gmbh"),
        QStringLiteral("inc"), QStringLiteral("llc"), QStringLiteral("plc"),  QStringLiteral("co"),
        QStringLiteral("kai"), QStringLiteral("and"), QStringLiteral("the"),  QStringLiteral("company"),
        QStringLiteral("etaireia"), QStringLiteral("etairia"), QStringLiteral("limited"), QStringLiteral("srl"),
        QStringLiteral("bv"),  QStringLiteral("ag"),  QStringLiteral("mon"),  QStringLiteral("monoprosopi"),
    };
    return words.contains(w);
}

// A name's words as keys, one letter words (initials) left out.
std::vector<QString> name_keys(const QString& name, bool company) {
    std::vector<QString> keys;
    for (const QString& w : latin_words(name)) {
        // Legal forms are checked on the plain word, before sound_key() changes its spelling.
        // Company names also lose their two-letter words, which say too little to identify anyone.
        if (w.size() < 2 || (company && (legal_form_word(w) || w.size() < 3))) continue;
        bool digits = true;
        for (const QChar ch : w)
            if (!ch.isDigit()) digits = false;
        if (digits) continue;
        keys.push_back(sound_key(w));
    }
    // Each key is kept once. names_in() calls a name complete when the number of distinct words
    // found equals the number stored, which a repeated word would make impossible.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// A code or reference as one run of letters and digits in Latin letters.
QString compact_key(const QString& text) { return latin_text(text).remove(QLatin1Char(' ')); }

bool has_letter_and_digit(const QString& key) {
    bool letter = false, digit = false;
    for (const QChar ch : key) {
        if (ch.isDigit()) digit = true;
        else if (ch.isLetter()) letter = true;
    }
    return letter && digit;
}

// Evidence that a line is about a contract.
struct Evidence {
    std::vector<MatchReason> reasons;
    void add(MatchReason r) {
        // Several parts of a line can give the same reason; it is kept once, in the order of first
        // discovery.
        if (std::find(reasons.begin(), reasons.end(), r) == reasons.end()) reasons.push_back(r);
    }
    // How strongly the reasons point at the contract: the strongest reason,
    // one more when reasons of two independent kinds agree.
    int strength() const {
        // A tenant name alone gives 2, and a property code that agrees with it makes 3. A tenant
        // name and a debtor name are both of the name kind, so together they remain at 2. A
        // contract number with a known IBAN reaches 4. Amount reasons have no weight here, as
        // match() scores the amount separately.
        int best = 0;
        bool names = false, codes = false, iban = false;
        for (const MatchReason r : reasons) {
            int w = 0;
            switch (r) {
            case MatchReason::ContractId:
            case MatchReason::StoredReference: w = 3, codes = true; break;
            case MatchReason::DebtorIban: w = 3, iban = true; break;
            case MatchReason::PropertyCode: w = 2, codes = true; break;
            case MatchReason::TenantName:
            case MatchReason::CompanyName:
            case MatchReason::DebtorName: w = 2, names = true; break;
            case MatchReason::TenantSurname: w = 1, names = true; break;
            default: break;
            }
            best = std::max(best, w);
        }
        const int kinds = (names ? 1 : 0) + (codes ? 1 : 0) + (iban ? 1 : 0);
        return best + (kinds >= 2 ? 1 : 0);
    }
};

// Holds the indexes and the balances that remain while one statement is matched. match() changes
// the state through take(), so the order of calls affects the results. `data` and `settings` are
// kept by reference and must outlive the object.
class Matcher {
public:
    Matcher(const OverviewData& data, const MatchHistory& history, const MatchSettings& settings)
        : data_(data), settings_(settings) {
        MonthTexts texts;
        states_.reserve(data.portfolio.contracts.size());
        for (const ContractTerms& c : data.portfolio.contracts) {
            ContractState s;
            s.terms = &c;
            s.open = walk_open_months(c, data, settings.today, texts, &s.next);
            // The position is noted before the state is added, so it equals the index the state is
            // about to get.
            state_at_.emplace(c.id, states_.size());
            states_.push_back(std::move(s));
            by_tenant_[c.tenant_id].push_back(c.id);
            by_property_[c.property_id].push_back(c.id);
        }
        for (ContractState& s : states_) index_contract(s);

        for (const TenantRecord& t : data.tenants) {
            auto add_name = [&](const QString& name, bool company) {
                const std::vector<QString> keys = name_keys(name, company);
                if (keys.empty()) return;
                // A one-word name must be long enough to mean someone.
                if (keys.size() == 1 && keys.front().size() < 4) return;
                NameEntry entry{t.id, company, {}};
                for (const QString& k : keys) {
                    const int word = words_.add(k);
                    entry.words.push_back(word);
                    // names_.size() is the number that `entry` receives when it is pushed below,
                    // so nothing may be added to names_ in between.
                    word_names_[word].push_back(static_cast<int>(names_.size()));
                }
                names_.push_back(std::move(entry));
            };
            add_name(t.full_name, false);
            if (!t.company_name.trimmed().isEmpty()) add_name(t.company_name, true);
        }
        for (const PropertyRecord& p : data.properties) {
            // Short codes need both a letter and a digit, or ordinary words and numbers would
            // match them. "A1" is accepted, "AB" and "12" are not, while "1234" passes on its
            // length.
            const QString key = compact_key(p.code);
            if (key.size() >= 2 && (has_letter_and_digit(key) || key.size() >= 4)) codes_[key].push_back(p.id);
        }
        // References stored on payments, each kept only when it belongs to
        // one tenant: a word such as "rent" typed on everyone's payments
        // says nothing.
        for (const auto& [reference, contract] : history.payment_references) {
            const QString key = compact_key(reference);
            if (key.size() < 5 || !has_letter_and_digit(key)) continue;
            const auto at = state_at_.find(contract);
            if (at == state_at_.end()) continue;
            const qint64 tenant = states_[at->second].terms->tenant_id;
            auto [it, inserted] = reference_tenant_.emplace(key, tenant);
            // Once two tenants have used a reference it is marked -1, and it stays so, because a
            // further tenant also differs from -1. The lookups accept only values above 0.
            if (!inserted && it->second != tenant) it->second = -1;
        }
        for (const auto& [iban, contract] : history.debtor_ibans) {
            const auto at = state_at_.find(contract);
            if (at == state_at_.end() || iban.isEmpty()) continue;
            // Keys are in capitals without spaces, and collect_evidence() compares
            // line.debtor_iban with them as it stands. One account may pay for several tenants, so
            // a set is kept and each of them gets the evidence.
            iban_tenants_[iban.toUpper().remove(QLatin1Char(' '))].insert(states_[at->second].terms->tenant_id);
        }
    }

    // Lines that can't be rent received are skipped first. Candidates then come from the evidence
    // and from the amount index, and are scored, sorted and graded. Unless the outcome is only
    // Possible, the chosen months are taken out of the balances before returning.
    LineProposal match(const StatementLine& line) {
        LineProposal p;
        p.line = line;
        // A line without a currency is treated as being in the configured one.
        const QString currency = line.currency.isEmpty() ? settings_.currency : line.currency;
        if (line.amount <= 0.0) {
            p.outcome = MatchOutcome::Skipped;
            p.reasons.push_back(MatchReason::Debit);
            return p;
        }
        if (currency.compare(settings_.currency, Qt::CaseInsensitive) != 0) {
            p.outcome = MatchOutcome::Skipped;
            p.reasons.push_back(MatchReason::OtherCurrency);
            return p;
        }

        // An ordered map makes the candidates arrive by contract id, so the same input gives the
        // same order each time.
        std::map<qint64, Evidence> evidence;  // by contract id
        collect_evidence(line, evidence);

        struct Candidate {
            qint64 id;
            int strength;
            AmountFit fit;
            int score;
        };
        std::vector<Candidate> candidates;
        for (auto& [id, e] : evidence) {
            const ContractState* s = state(id);
            if (!s) continue;
            AmountFit fit = fit_amount(*s, line.amount);
            if (fit.kind == Fit::None) continue;  // the contract has no month left to pay
            const int strength = e.strength();
            candidates.push_back({id, strength, std::move(fit), 0});
        }
        // Contracts found by the amount alone.
        const auto by_amount = amount_index_.find(cents(line.amount));
        int exact_amount_contracts = 0;
        if (by_amount != amount_index_.end()) {
            // Counts all contracts that fit the amount, including those with evidence, and is used
            // below to report that the amount is shared.
            exact_amount_contracts = static_cast<int>(by_amount->second.size());
            for (const qint64 id : by_amount->second) {
                // Contracts with evidence are already candidates, and a second entry for one
                // contract would compete with itself.
                if (evidence.count(id)) continue;
                const ContractState* s = state(id);
                AmountFit fit = fit_amount(*s, line.amount);
                if (!exact(fit.kind)) continue;
                candidates.push_back({id, 0, std::move(fit), 0});
            }
        }
        if (candidates.empty()) {
            p.outcome = MatchOutcome::None;
            return p;
        }
        // Found by the amount alone, one month's rent is a better guess than
        // a sum of months that happens to come to the same figure.
        for (Candidate& c : candidates)
            c.score = c.strength * 2 + (c.fit.kind == Fit::Exact                     ? 3
                                        : c.fit.kind == Fit::Months                  ? (c.strength > 0 ? 3 : 2)
                                        : c.fit.kind == Fit::NoOpen                  ? 0
                                                                                     : 1);
        // Strength counts double, so evidence and amount can balance out: strength 2 with an exact
        // month gives 2 * 2 + 3 = 7, the same as strength 3 with a partial payment, 3 * 2 + 1. An
        // exact month without any evidence scores 3, and a sum of months 2.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            if (a.score != b.score) return a.score > b.score;
            // The contract that has owed longest first, then the newest.
            const QDate ma = oldest(a.id), mb = oldest(b.id);
            // Contracts with an open month come before those without. The date and id only settle
            // the order of equal scores.
            if (ma != mb) return ma.isValid() && (!mb.isValid() || ma < mb);
            return a.id > b.id;
        });
        const Candidate& best = candidates.front();
        // A tie is judged by the score alone. The finer ordering picks which contract to show but
        // doesn't make the choice any surer, so a tie lowers the outcome to Possible.
        const bool tie = candidates.size() > 1 && candidates[1].score == best.score;
        const bool best_exact = exact(best.fit.kind);
        // Another contract as well supported by a name or reference and as
        // well by the amount: a person has to choose.
        bool rival = false;
        // A rival can have a lower score. If the best has strength 3 and an exact amount, another
        // with strength 2 and an exact amount still prevents Certain, and the result is Likely.
        for (size_t i = 1; i < candidates.size(); ++i)
            if (candidates[i].strength >= 2 && exact(candidates[i].fit.kind) == best_exact) rival = true;

        // Certain needs strong evidence, an exact amount and no competitor. Without a tie, Likely
        // is reached by strong evidence with any fit, by weak evidence with an exact amount, or by
        // an exact amount alone when it points to a single candidate.
        if (best.strength >= 2 && best_exact && !rival && !tie)
            p.outcome = MatchOutcome::Certain;
        else if (!tie && ((best.strength >= 2) || (best.strength == 1 && best_exact) ||
                          (best.strength == 0 && best_exact && candidates.size() == 1)))
            p.outcome = MatchOutcome::Likely;
        else
            p.outcome = MatchOutcome::Possible;

        p.contract_id = best.id;
        p.months = best.fit.months;
        // A contract found by its amount alone has no evidence entry, so the amount reason added
        // below is its first.
        if (const auto found = evidence.find(best.id); found != evidence.end()) p.reasons = found->second.reasons;
        switch (best.fit.kind) {
        case Fit::Exact: p.reasons.push_back(MatchReason::AmountExact); break;
        case Fit::Months: p.reasons.push_back(MatchReason::AmountMonths); break;
        case Fit::Partial: p.reasons.push_back(MatchReason::AmountPartial); break;
        case Fit::Spread: p.reasons.push_back(MatchReason::AmountSpread); break;
        case Fit::NoOpen: p.reasons.push_back(MatchReason::NoOpenMonth); break;
        case Fit::None: break;
        }
        // Tells the reader that the amount fits other contracts too, even when the evidence
        // settled the choice.
        if (best_exact && exact_amount_contracts > 1) p.reasons.push_back(MatchReason::AmountShared);
        // A mere possibility keeps no months from the lines after it: the
        // tenant who really paid them may come further down.
        if (p.outcome != MatchOutcome::Possible) take(best.id, p.months);
        return p;
    }

    // A proposal's months are no longer open for the lines after it.
    void take(qint64 contract_id, const std::vector<MonthShare>& months) {
        // Shares are matched to open months by their text. A month that is only partly paid stays
        // open with what remains, so a later line can complete it, and settled months leave the
        // list without disturbing the order of the rest.
        ContractState* s = state(contract_id);
        if (!s) return;
        for (const MonthShare& share : months)
            for (OpenBalanceMonth& m : s->open)
                if (m.text == share.month) m.balance = owed_balance(m.balance, share.amount);
        s->open.erase(std::remove_if(s->open.begin(), s->open.end(), [](const OpenBalanceMonth& m) { return m.balance <= 0.0; }),
                      s->open.end());
        if (s->open.empty() && s->next.isValid()) {
            // Paid up to the month after today's: a further payment goes to the month after.
            bool taken_next = false;
            for (const MonthShare& share : months)
                if (share.month == month_text(s->next)) taken_next = true;
            // `next` moves only when this payment used it. If 09/2026 was taken, it becomes
            // 10/2026, or invalid when the contract has no such month; a later payment then finds
            // no place on this contract.
            if (taken_next) {
                const ContractMonths cm = contract_months(parse_date(s->terms->start_date), parse_date(s->terms->end_date));
                const QDate after = add_months(s->next, 1);
                s->next = cm.contains(after) ? after : QDate();
            }
        }
        // The old amounts must go first, because index_contract() overwrites the list of keys that
        // unindex_contract() needs to find them.
        unindex_contract(*s);
        index_contract(*s);
    }

    // Null for an unknown id. The pointers stay valid after construction, since states_ doesn't
    // grow any more.
    const ContractState* state(qint64 id) const {
        const auto at = state_at_.find(id);
        return at == state_at_.end() ? nullptr : &states_[at->second];
    }
    ContractState* state(qint64 id) {
        const auto at = state_at_.find(id);
        return at == state_at_.end() ? nullptr : &states_[at->second];
    }

private:
    // One full or company name of a tenant, so a tenant can have two entries. `words` holds
    // distinct word numbers from words_.
    struct NameEntry {
        qint64 tenant;
        bool company;
        std::vector<int> words;
    };

    // An invalid date stands for a contract without open months, which the candidate sort puts
    // last.
    QDate oldest(qint64 id) const {
        const ContractState* s = state(id);
        return s && !s->open.empty() ? s->open.front().month : QDate();
    }

    void index_contract(ContractState& s) {
        s.indexed = index_amounts(s);
        for (const qint64 a : s.indexed) amount_index_[a].push_back(s.terms->id);
    }
    void unindex_contract(ContractState& s) {
        // Walks only the amounts the contract was stored under, instead of searching the whole
        // index, and drops an entry when its last contract leaves.
        for (const qint64 a : s.indexed) {
            auto it = amount_index_.find(a);
            if (it == amount_index_.end()) continue;
            auto& ids = it->second;
            ids.erase(std::remove(ids.begin(), ids.end(), s.terms->id), ids.end());
            if (ids.empty()) amount_index_.erase(it);
        }
        s.indexed.clear();
    }

    // The evidence is about a person, so each of the tenant's contracts receives it. The fit of
    // the amount then has to separate them.
    void add_tenant(std::map<qint64, Evidence>& evidence, qint64 tenant, MatchReason reason) {
        const auto found = by_tenant_.find(tenant);
        if (found == by_tenant_.end()) return;
        for (const qint64 id : found->second) evidence[id].add(reason);
    }

    // Which names of tenants and companies the words hold in full, and
    // which tenants' names only in part (a word of the name that few
    // tenants share).
    void names_in(const QStringList& words, std::vector<int>& full, std::vector<int>& partial) {
        full.clear();
        partial.clear();
        std::unordered_map<int, std::unordered_set<int>> hits;  // name -> its words found
        std::vector<int> found;
        for (const QString& w : words) {
            if (w.size() < 2) continue;
            // One word of the line may resemble several known words, and all of them are followed.
            words_.find(sound_key(w), found);
            for (const int word : found) {
                const auto names = word_names_.find(word);
                if (names == word_names_.end()) continue;
                // A set, so a word repeated in the line doesn't make a name look more complete
                // than it is.
                for (const int name : names->second) hits[name].insert(word);
            }
        }
        for (const auto& [name, got] : hits) {
            const NameEntry& entry = names_[static_cast<size_t>(name)];
            if (got.size() == entry.words.size()) {
                full.push_back(name);
            } else if (!entry.company) {
                // One found word is enough for a partial match if its key has at least five
                // letters and no more than three stored names contain it. Of a two-word name, a
                // rare long surname therefore counts while a common first name does not. Company
                // names have to be found in full.
                for (const int word : got)
                    if (words_key_size(word) >= 5 && word_names_[word].size() <= 3) {
                        partial.push_back(name);
                        break;
                    }
            }
        }
    }
    qsizetype words_key_size(int word) const { return words_.key(word).size(); }

    void collect_evidence(const StatementLine& line, std::map<qint64, Evidence>& evidence) {
        // Banks may put the useful words in either field, so text and reference are searched
        // together.
        const QString said = line.text + QLatin1Char(' ') + line.reference;
        const QString latin = latin_text(said);
        const QStringList words = latin.split(QLatin1Char(' '), Qt::SkipEmptyParts);

        // "#12", "contract 12", "symvolaio 12" (in Greek letters too).
        static const QRegularExpression contract_re(
            QStringLiteral("(?:#\\s*|\\b(?:contract|ctr|symv\\w*|symf\\w*|misth\\w*)\\s*(?:no\\s*|ar\\s*)?)(\\d{1,9})\\b"));
        const QString with_hash = fold_text(said).isEmpty() ? QString() : latin_with_hash(said);
        auto it = contract_re.globalMatch(with_hash);
        while (it.hasNext()) {
            // A number that belongs to no known contract is ignored, which discards invoice
            // numbers and the like unless they happen to equal a contract id.
            const qint64 id = it.next().captured(1).toLongLong();
            if (state(id)) evidence[id].add(MatchReason::ContractId);
        }

        // Property codes and stored references: one word or a few words run together.
        for (qsizetype i = 0; i < words.size(); ++i) {
            QString run;
            // Runs of up to four words are joined without spaces, the form in which the keys are
            // stored. The words "a" and "12" are tried as "a" and then as "a12", so a code written
            // with a space is found as well.
            for (qsizetype j = i; j < std::min(words.size(), i + 4); ++j) {
                run += words[j];
                if (const auto code = codes_.find(run); code != codes_.end())
                    for (const qint64 property : code->second) {
                        const auto contracts = by_property_.find(property);
                        if (contracts == by_property_.end()) continue;
                        for (const qint64 id : contracts->second) evidence[id].add(MatchReason::PropertyCode);
                    }
                if (const auto ref = reference_tenant_.find(run); ref != reference_tenant_.end() && ref->second > 0)
                    add_tenant(evidence, ref->second, MatchReason::StoredReference);
            }
        }
        // The whole reference is tried as one key too, as it may have more words than the runs
        // above cover. Finding it twice does no harm, because a reason is kept once.
        if (!line.reference.isEmpty()) {
            const QString ref_key = compact_key(line.reference);
            if (const auto ref = reference_tenant_.find(ref_key); ref != reference_tenant_.end() && ref->second > 0)
                add_tenant(evidence, ref->second, MatchReason::StoredReference);
        }

        std::vector<int> full, partial;
        names_in(words, full, partial);
        for (const int name : full) {
            const NameEntry& entry = names_[static_cast<size_t>(name)];
            add_tenant(evidence, entry.tenant, entry.company ? MatchReason::CompanyName : MatchReason::TenantName);
        }
        for (const int name : partial) add_tenant(evidence, names_[static_cast<size_t>(name)].tenant, MatchReason::TenantSurname);
        if (!line.debtor_name.trimmed().isEmpty()) {
            // names_in() clears both lists first, so the results for the line's text are not
            // carried over. A full personal name here is reported as the debtor's, which has the
            // same weight as a tenant name in the text.
            names_in(latin_words(line.debtor_name), full, partial);
            for (const int name : full) {
                const NameEntry& entry = names_[static_cast<size_t>(name)];
                add_tenant(evidence, entry.tenant, entry.company ? MatchReason::CompanyName : MatchReason::DebtorName);
            }
            for (const int name : partial)
                add_tenant(evidence, names_[static_cast<size_t>(name)].tenant, MatchReason::TenantSurname);
        }

        if (!line.debtor_iban.isEmpty()) {
            const auto tenants = iban_tenants_.find(line.debtor_iban);
            if (tenants != iban_tenants_.end())
                for (const qint64 tenant : tenants->second) add_tenant(evidence, tenant, MatchReason::DebtorIban);
        }
    }

    // latin_text() keeps only letters and digits; the contract pattern
    // needs the "#" too.
    static QString latin_with_hash(const QString& said) {
        QString spaced = said;
        // The sign is swapped for a made-up word that passes through latin_text(), and swapped
        // back together with the space after it. "#12" becomes " 0hash0 12" and ends as "#12"
        // again.
        spaced.replace(QLatin1Char('#'), QStringLiteral(" 0hash0 "));
        QString latin = latin_text(spaced);
        latin.replace(QStringLiteral("0hash0 "), QStringLiteral("#"));
        return latin;
    }

    const OverviewData& data_;
    const MatchSettings& settings_;
    std::vector<ContractState> states_;
    // Maps a contract id to its position in states_.
    std::unordered_map<qint64, size_t> state_at_;
    std::unordered_map<qint64, std::vector<qint64>> by_tenant_;
    std::unordered_map<qint64, std::vector<qint64>> by_property_;
    // Amount in cents to the contracts that it would settle exactly. It has to follow each change
    // of the open months, which take() ensures.
    std::unordered_map<qint64, std::vector<qint64>> amount_index_;
    WordIndex words_;
    std::vector<NameEntry> names_;
    // Word number to positions in names_. The length of a list is how many names share the word,
    // which names_in() uses to judge how rare it is.
    std::unordered_map<int, std::vector<int>> word_names_;
    std::unordered_map<QString, std::vector<qint64>, QStringHash> codes_;
    std::unordered_map<QString, qint64, QStringHash> reference_tenant_;  // -1: several tenants
    std::unordered_map<QString, std::set<qint64>, QStringHash> iban_tenants_;
};

}  // namespace

std::vector<LineProposal> match_statement(const BankStatement& statement, const OverviewData& data,
                                          const MatchHistory& history, const MatchSettings& settings) {
    Matcher matcher(data, history, settings);
    const std::vector<QString> prints = statement_fingerprints(statement);
    std::vector<LineProposal> proposals(statement.lines.size());
    std::vector<size_t> order(statement.lines.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The lines are visited oldest first, so earlier transfers claim the older months. The sort is
    // stable, which keeps lines of the same day in their original order, and only indexes are
    // sorted, so the proposals come back in the order of the statement.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return statement.lines[a].date < statement.lines[b].date;
    });
    for (const size_t i : order) {
        const StatementLine& line = statement.lines[i];
        // A line recorded before is reported with its contract, or 0 when that isn't known, and
        // takes no months from the lines after it.
        if (history.recorded_fingerprints.contains(prints[i])) {
            LineProposal& p = proposals[i];
            p.line = line;
            p.outcome = MatchOutcome::Recorded;
            p.contract_id = history.fingerprint_contract.value(prints[i], 0);
            p.reasons.push_back(MatchReason::RecordedBefore);
        } else {
            proposals[i] = matcher.match(line);
        }
        proposals[i].fingerprint = prints[i];
    }
    return proposals;
}

std::vector<MonthShare> open_months_of(const OverviewData& data, qint64 contract_id, const QDate& today) {
    std::vector<MonthShare> months;
    for (const ContractTerms& c : data.portfolio.contracts) {
        if (c.id != contract_id) continue;
        MonthTexts texts;
        QDate next;
        // The balances come straight from the data, without the proposals a Matcher has made in
        // the meantime. An unknown contract gives an empty list.
        for (const OpenBalanceMonth& m : walk_open_months(c, data, today, texts, &next)) months.push_back({m.text, m.balance});
    }
    return months;
}

MonthSharesResult read_month_shares(const QString& text, double amount, const std::vector<MonthShare>& open) {
    MonthSharesResult result;
    struct Typed {
        QString month;
        std::optional<qint64> cents;
    };
    std::vector<Typed> typed;
    // Months are separated by semicolons or white space, so an "=" has to stand directly between
    // its month and amount, as in "05/2026=400; 06/2026".
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QDate month = parse_month(eq < 0 ? part : part.left(eq));
        if (!month.isValid()) {
            result.error = QStringLiteral("Οι μήνες πρέπει να είναι σε μορφή ΜΜ/ΕΕΕΕ.");
            return result;
        }
        // Writing the month back in its standard form makes "7/2026" and "07/2026" equal, so the
        // check for repeated months catches both spellings.
        Typed t{month_text(month), std::nullopt};
        if (eq >= 0) {
            const std::optional<double> value = parse_money(part.mid(eq + 1));
            if (!value || !(*value > 0.0)) {
                result.error = QStringLiteral("Κάθε ποσό μήνα πρέπει να είναι θετικός αριθμός.");
                return result;
            }
            t.cents = cents(*value);
        }
        for (const Typed& earlier : typed)
            if (earlier.month == t.month) {
                result.error = QStringLiteral("Ο ίδιος μήνας δόθηκε δύο φορές.");
                return result;
            }
        typed.push_back(t);
    }
    if (typed.empty()) {
        result.error = QStringLiteral("Δώσε τουλάχιστον έναν μήνα.");
        return result;
    }
    // Typed amounts are set aside first, wherever they stand in the list, so the months without
    // one share only what is left.
    qint64 left = cents(amount);
    for (const Typed& t : typed)
        if (t.cents) left -= *t.cents;
    std::vector<qint64> shares(typed.size(), 0);
    size_t last_free = typed.size();
    for (size_t i = 0; i < typed.size(); ++i)
        if (!typed[i].cents) last_free = i;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i].cents) {
            shares[i] = *typed[i].cents;
            continue;
        }
        // The last month without an amount takes the whole remainder, and those before it take
        // what they owe. For 1000 on "05/2026; 06/2026=300; 07/2026" with 400 open in May, 700 is
        // left: May gets 400 and July 300.
        if (i == last_free) {
            shares[i] = left;
        } else {
            qint64 owed = 0;
            for (const MonthShare& m : open)
                if (m.month == typed[i].month) owed = cents(m.amount);
            // A month that isn't open owes 0 here and is refused below, unless it is the last free
            // one and receives the remainder.
            shares[i] = std::min(owed, left);
        }
        left -= shares[i];
    }
    qint64 total = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
        // Also catches typed amounts that exceed the total, since the months without an amount are
        // then left with a negative share.
        if (shares[i] <= 0) {
            result.error = QStringLiteral("Κάθε ποσό μήνα πρέπει να είναι θετικός αριθμός.");
            return result;
        }
        total += shares[i];
    }
    // With a free month the remainder makes the total come out right. This check matters when each
    // month has a typed amount and they don't add up to the line.
    if (total != cents(amount)) {
        result.error = QStringLiteral("Τα ποσά των μηνών πρέπει να δίνουν ακριβώς το ποσό της κίνησης.");
        return result;
    }
    for (size_t i = 0; i < typed.size(); ++i)
        result.months.push_back({typed[i].month, static_cast<double>(shares[i]) / 100.0});
    return result;
}

// Writes the form that read_month_shares() splits, month=amount joined by semicolons, so a
// proposal can be offered as text for editing.
QString month_shares_text(const std::vector<MonthShare>& months) {
    QStringList parts;
    for (const MonthShare& m : months) parts << m.month + QLatin1Char('=') + format_amount(m.amount);
    return parts.join(QStringLiteral("; "));
}

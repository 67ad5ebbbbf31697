/*
 * Finds contracts and energy certificates whose end falls within a window of days and turns them
 * into a notice in one of two languages. run_expiry_check drives the whole path: settings, one
 * read of the data, the two filters, the record of the day, then the texts. The filters and the
 * composer take their data, date and language as arguments, so they can run without a database or
 * a clock. The two get_ functions run a single filter on a fresh connection and neither consult
 * the settings nor record the day.
 */
#include "core/expiry_notices.h"

#include "core/contract_renewals.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/settings.h"

#include <QStringList>
#include <algorithm>

namespace {
QString notice_property_label(const PropertyRecord& p) { return p.code + QStringLiteral(" · ") + p.address; }

bool within(const QDate& date, const QDate& today, int days) {
    // Both ends count: with today 10/03 and 30 days, the last date let in is 09/04. A window of 0
    // or less still covers today and tomorrow.
    return date.isValid() && date >= today && date <= today.addDays(std::max(days, 1));
}

// The read of the notice: contracts, properties and tenants, no payments.
OverviewData load_notice_data(SQLite::Database& db) {
    OverviewData data;
    data.portfolio.contracts = load_all_contract_terms(db);
    data.properties = load_property_records(db);
    data.tenants = load_tenant_records(db);
    // Runs once all three lists are in place; expiring_contracts_in then finds each contract's
    // property and tenant by id through this data.
    data.index();
    return data;
}

void add_section(QStringList& sections, const QString& title, const QStringList& lines) {
    // An empty list adds no section at all, so the joined message has neither a bare title nor a
    // stray blank line.
    if (lines.isEmpty()) return;
    // Caps the height of the message: 15 lines show the first 12 and then "+3". The lists arrive
    // sorted by date, so the ones left out are the latest to expire.
    QStringList shown = lines.mid(0, EXPIRY_NOTICE_MAX_LINES);
    if (lines.size() > EXPIRY_NOTICE_MAX_LINES)
        shown << QStringLiteral("+%1").arg(lines.size() - EXPIRY_NOTICE_MAX_LINES);
    sections << title + QLatin1Char(':') + QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
}
}  // namespace

int expiry_window_days(const QString& setting) {
    bool ok = false;
    const int days = setting.trimmed().toInt(&ok);
    if (!ok) return EXPIRY_NOTICE_DEFAULT_DAYS;
    // Numbers out of range are pulled to the nearest limit instead of falling back to the default:
    // "0" and "-5" give 1, "400" gives 365.
    return std::clamp(days, 1, EXPIRY_NOTICE_MAX_DAYS);
}

QDate parse_expiry_date(const QString& value) {
    const QDate stored = parse_stored_date(value);
    if (stored.isValid()) return stored;
    const QString text = value.trimmed();
    // For text the first reading did not accept, only the exact ten-character form is tried, so a
    // date followed by a time gives no date.
    if (text.size() != 10) return QDate();
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

std::vector<ExpiringContractNotice> expiring_contracts_in(const OverviewData& data, const QDate& today, int days) {
    std::vector<ExpiringContractNotice> items;
    // A contract already followed by its renewal ends without the tenancy
    // ending: nothing to act on, so the notice leaves it out.
    const std::unordered_set<qint64> renewed = renewed_contracts(data.portfolio.contracts);
    for (const ContractTerms& c : data.portfolio.contracts) {
        if (renewed.count(c.id)) continue;
        const PropertyRecord* property = data.property(c.property_id);
        const TenantRecord* tenant = data.tenant(c.tenant_id);
        // Both are needed below, for the label and for the name, so a contract lacking either is
        // skipped before they are dereferenced.
        if (!property || !tenant) continue;
        const QDate end = parse_expiry_date(c.end_date);
        if (!within(end, today, days)) continue;
        // A full name of nothing but spaces counts as empty. Trimming serves the test alone; the
        // name is shown as stored.
        const QString name = tenant->full_name.trimmed().isEmpty() ? tenant->company_name : tenant->full_name;
        items.push_back({c.id, end, notice_property_label(*property), name, static_cast<int>(today.daysTo(end))});
    }
    // The sort compares dates alone and is stable, so contracts ending on the same day keep the
    // order in which they were loaded.
    std::stable_sort(items.begin(), items.end(),
                     [](const ExpiringContractNotice& a, const ExpiringContractNotice& b) { return a.end < b.end; });
    return items;
}

std::vector<ExpiringCertificateNotice> expiring_certificates_in(const OverviewData& data, const QDate& today,
                                                                int days) {
    std::vector<ExpiringCertificateNotice> items;
    for (const PropertyRecord& p : data.properties) {
        // A property with no certificate date is passed over before any parsing.
        if (p.energy_certificate_expiry_date.trimmed().isEmpty()) continue;
        const QDate expiry = parse_expiry_date(p.energy_certificate_expiry_date);
        if (!within(expiry, today, days)) continue;
        items.push_back({p.id, expiry, notice_property_label(p), static_cast<int>(today.daysTo(expiry))});
    }
    std::stable_sort(items.begin(), items.end(), [](const ExpiringCertificateNotice& a,
                                                    const ExpiringCertificateNotice& b) { return a.expiry < b.expiry; });
    return items;
}

std::vector<ExpiringContractNotice> get_expiring_contracts(int days) {
    SQLite::Database db = get_connection();
    return expiring_contracts_in(load_notice_data(db), clock_today(), days);
}

std::vector<ExpiringCertificateNotice> get_expiring_energy_certificates(int days) {
    SQLite::Database db = get_connection();
    return expiring_certificates_in(load_notice_data(db), clock_today(), days);
}

ExpiryNotice compose_expiry_notice(const std::vector<ExpiringContractNotice>& contracts,
                                   const std::vector<ExpiringCertificateNotice>& certificates, int days,
                                   const QString& language) {
    // Any language other than exactly "en" takes the Greek branch in each text below.
    const bool en = language == QLatin1String("en");
    const QString days_word = en ? QStringLiteral(" days") : QStringLiteral(" ημέρες");
    const QString dash = QStringLiteral(" — ");
    // The days left in brackets together with their word: "(3 days)".
    const auto left = [&](int n) { return QStringLiteral(" (%1%2)").arg(n).arg(days_word); };

    QStringList contract_lines;
    for (const ExpiringContractNotice& c : contracts)
        contract_lines << QStringLiteral("• ") + c.property + dash + c.tenant + dash + date_text(c.end) +
                              left(c.days_left);
    QStringList certificate_lines;
    for (const ExpiringCertificateNotice& c : certificates)
        certificate_lines << QStringLiteral("• ") + c.property + dash + date_text(c.expiry) + left(c.days_left);

    QStringList sections;
    add_section(sections, en ? QStringLiteral("Contract expirations") : QStringLiteral("Λήξεις συμφωνητικών"),
                contract_lines);
    add_section(sections,
                en ? QStringLiteral("Energy certificates (EPC) expiring")
                   : QStringLiteral("Λήξεις Πιστοποιητικών Ενεργειακής Απόδοσης (ΠΕΑ)"),
                certificate_lines);

    ExpiryNotice notice;
    // Counts whole lists, including items that add_section folds into its "+N" line, so the total
    // can exceed the lines shown.
    notice.total = static_cast<int>(contracts.size() + certificates.size());
    notice.title = en ? QStringLiteral("Zelvanor — Upcoming expirations") : QStringLiteral("Zelvanor — Επερχόμενες λήξεις");
    notice.message = sections.join(QStringLiteral("\n\n"));
    notice.notification_body = en ? QStringLiteral("%1 item(s) expiring within %2 days.").arg(notice.total).arg(days)
                                  : QStringLiteral("%1 στοιχεία λήγουν μέσα σε %2 ημέρες.").arg(notice.total).arg(days);
    return notice;
}

std::optional<ExpiryNotice> run_expiry_check(const QString& language) {
    const QMap<QString, QString> settings = get_all_settings();
    // A setting that was never stored counts as on; any stored value other than "1" turns the
    // check off.
    if (settings.value("expiry_notifications_enabled", "1") != QLatin1String("1")) return std::nullopt;
    // Today is taken once and used for the stored key and for both filters, so a check running
    // across midnight cannot mix two days.
    const QDate today = clock_today();
    const QString today_key = today.toString(Qt::ISODate);
    if (settings.value("last_expiry_notification_date") == today_key) return std::nullopt;
    const int days = expiry_window_days(settings.value("expiry_notification_days", "30"));

    std::vector<ExpiringContractNotice> contracts;
    std::vector<ExpiringCertificateNotice> certificates;
    {
        // The block ends the connection's life before set_setting is called, and both filters
        // share the one read.
        SQLite::Database db = get_connection();
        const OverviewData data = load_notice_data(db);
        contracts = expiring_contracts_in(data, today, days);
        if (settings.value("greek_fields_enabled", "1") == QLatin1String("1"))
            certificates = expiring_certificates_in(data, today, days);
    }
    // Recorded only now that the collection succeeded.
    set_setting("last_expiry_notification_date", today_key);
    // Tested after the day is recorded, so a day with nothing to report is not checked again.
    if (contracts.empty() && certificates.empty()) return std::nullopt;
    return compose_expiry_notice(contracts, certificates, days, language);
}

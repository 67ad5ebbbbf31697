#pragma once
// The notice of contracts and energy certificates that expire soon, checked
// once a day shortly after start-up. The lists and the composed texts are
// pure functions; the check reads the settings and records the day; the
// window shows the result (app/expiry_notifications.h).
#include "database/overview_data.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

struct ExpiringContractNotice {
    qint64 contract_id = 0;
    QDate end;
    QString property;  // "{code} · {address}"
    QString tenant;    // full name, or the company name when that is empty
    int days_left = 0;
};

struct ExpiringCertificateNotice {
    qint64 property_id = 0;
    QDate expiry;
    QString property;
    int days_left = 0;
};

struct ExpiryNotice {
    QString title;              // "Zelvanor — ..." in the interface language
    QString message;            // the sections of the warning box
    QString notification_body;  // "{total} item(s) expiring within {days} days."
    int total = 0;              // contracts and certificates together
};

inline constexpr int EXPIRY_NOTICE_MAX_LINES = 12;
inline constexpr int EXPIRY_NOTICE_DEFAULT_DAYS = 30;
inline constexpr int EXPIRY_NOTICE_MAX_DAYS = 365;

// The window of the setting expiry_notification_days: a whole number
// limited to 1..365; anything else ("abc", "12.5", empty) gives 30.
int expiry_window_days(const QString& setting);
// DD/MM/YYYY, else YYYY-MM-DD; anything else is no date.
QDate parse_expiry_date(const QString& value);

// Items dated from today to today + days, both included (days below 1 count
// as 1), earliest first; equal dates in id order. Contracts whose property or
// tenant is missing, contracts already followed by their renewal
// (renewed_contracts), and dates that cannot be read, are left out.
std::vector<ExpiringContractNotice> expiring_contracts_in(const OverviewData& data, const QDate& today, int days);
std::vector<ExpiringCertificateNotice> expiring_certificates_in(const OverviewData& data, const QDate& today,
                                                                int days);

// The same on the database for the clock's today; database errors propagate.
std::vector<ExpiringContractNotice> get_expiring_contracts(int days);
std::vector<ExpiringCertificateNotice> get_expiring_energy_certificates(int days);

// The texts in "el" or "en" (anything else gives Greek).
ExpiryNotice compose_expiry_notice(const std::vector<ExpiringContractNotice>& contracts,
                                   const std::vector<ExpiringCertificateNotice>& certificates, int days,
                                   const QString& language);

// The once-a-day check on the stored settings: nothing when the notices are
// off or the check already ran today; otherwise the items are collected,
// today is recorded as last_expiry_notification_date (also when nothing was
// found), and the notice comes back when there is something to say. A
// database error propagates before the day is recorded, so the check runs
// again at the next start-up.
std::optional<ExpiryNotice> run_expiry_check(const QString& language);

#pragma once
// The rules the settings page applies to what the user typed before anything
// is stored: the days before a contract's expiry notice and the address of a
// bank link.
#include <QString>
#include <optional>

inline constexpr int MIN_NOTIFICATION_DAYS = 1;
inline constexpr int MAX_NOTIFICATION_DAYS = 365;

// The days of the expiry notice from the typed text: a whole decimal number,
// blanks around it and a leading sign allowed, clamped to 1 … 365 (so "0" and
// "-3" give 1, "1000" and a number too long for any integer type give 365).
// Anything else ("12.5", a word, nothing) gives no value.
std::optional<int> parse_notification_days(const QString& text);

// The address to store for a bank link typed by the user (already trimmed):
// an address that starts neither with "http://" nor with "https://" gets
// "https://" in front. The scheme is compared without regard to case, so an
// address typed as "HTTPS://bank.example" is kept rather than turned into
// "https://HTTPS://bank.example".
QString bank_link_address(const QString& typed_address);

#include "core/settings_rules.h"

#include <algorithm>

std::optional<int> parse_notification_days(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) {
        negative = trimmed[at] == u'-';
        ++at;
    }
    if (at == trimmed.size()) return std::nullopt;
    // Only the ASCII digits: a stray full-width or Arabic-Indic digit is a typing
    // slip, not a number the user meant.
    qint64 value = 0;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        if (c < u'0' || c > u'9') return std::nullopt;
        // Past the upper bound the exact value no longer matters: stop growing
        // before it could overflow.
        if (value <= MAX_NOTIFICATION_DAYS) value = value * 10 + (c.unicode() - u'0');
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<qint64>(value, MIN_NOTIFICATION_DAYS, MAX_NOTIFICATION_DAYS));
}

QString bank_link_address(const QString& typed_address) {
    if (typed_address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        typed_address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return typed_address;
    return QStringLiteral("https://") + typed_address;
}

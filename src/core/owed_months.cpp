/*
 * Grows a gap-free run of month slots to cover the index asked for and fills a slot on its first
 * use.
 */
#include "core/owed_months.h"

#include "database/dates.h"

void MonthTexts::reach(int index) {
    if (texts_.empty()) base_ = index;
    // Growing can move the stored elements, so a reference handed out earlier holds only until a
    // month outside the run is asked for.
    if (index < base_) {
        const size_t grow = static_cast<size_t>(base_ - index);
        texts_.insert(texts_.begin(), grow, QString());
        days_.insert(days_.begin(), grow, QDate());
        base_ = index;
    }
    if (static_cast<size_t>(index - base_) >= texts_.size()) {
        texts_.resize(static_cast<size_t>(index - base_) + 1);
        days_.resize(texts_.size());
    }
    const size_t at = static_cast<size_t>(index - base_);
    if (!days_[at].isValid()) {
        // Index 24318 is 2026 * 12 + 6, which gives 01/07/2026.
        days_[at] = QDate(index / 12, index % 12 + 1, 1);
        texts_[at] = month_text(days_[at]);
    }
}

const QString& MonthTexts::text(int index) {
    reach(index);
    return texts_[static_cast<size_t>(index - base_)];
}

const QDate& MonthTexts::first_day(int index) {
    reach(index);
    return days_[static_cast<size_t>(index - base_)];
}

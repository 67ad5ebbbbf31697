#pragma once
// Which contracts are already followed by their renewal: another contract of
// the same property and tenant that starts within a month of this one's end
// (before or after it) and later than this one starts. Such a contract ends
// without the tenancy ending, so the start-up notice leaves it out, while
// the dashboard and the reminders still list it, marked as renewed.
#include "database/charges.h"

#include <unordered_set>
#include <vector>

// Dates read by parse_date; a contract whose end cannot be read is never
// renewed. One sort per property and tenant: instant on 10,000 contracts.
std::unordered_set<qint64> renewed_contracts(const std::vector<ContractTerms>& contracts);

// The mark shown beside a renewed contract.
inline constexpr const char* RENEWED_MARK = "ανανεώθηκε";

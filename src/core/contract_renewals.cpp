/*
 * Groups contracts by property and tenant, then searches each group's sorted start dates for one
 * that falls in a window around each contract's end.
 */
#include "core/contract_renewals.h"

#include "database/dates.h"

#include <algorithm>
#include <map>
#include <utility>

std::unordered_set<qint64> renewed_contracts(const std::vector<ContractTerms>& contracts) {
    struct Dated {
        QDate start;
        QDate end;
        qint64 id;
    };
    std::map<std::pair<qint64, qint64>, std::vector<Dated>> tenancies;
    for (const ContractTerms& c : contracts)
        tenancies[{c.property_id, c.tenant_id}].push_back({parse_date(c.start_date), parse_date(c.end_date), c.id});

    std::unordered_set<qint64> renewed;
    std::vector<QDate> starts;
    for (const auto& entry : tenancies) {
        const std::vector<Dated>& group = entry.second;
        if (group.size() < 2) continue;
        starts.clear();
        // A contract without a readable start cannot serve as a renewal, but can still be renewed,
        // judged by its end alone.
        for (const Dated& d : group)
            if (d.start.isValid()) starts.push_back(d.start);
        std::sort(starts.begin(), starts.end());
        for (const Dated& d : group) {
            if (!d.end.isValid()) continue;
            // The next contract starts after this one does, and within a
            // month either side of this one's end.
            QDate from = d.end.addMonths(-1);
            // The list holds this contract's own start too: for 01/03 to 20/03 the window would
            // open on 20/02 and match itself, so it opens on 02/03.
            if (d.start.isValid() && from <= d.start) from = d.start.addDays(1);
            const QDate to = d.end.addMonths(1);
            // If the first start from `from` on lies past `to`, so do all later ones.
            const auto next = std::lower_bound(starts.begin(), starts.end(), from);
            if (next != starts.end() && *next <= to) renewed.insert(d.id);
        }
    }
    return renewed;
}

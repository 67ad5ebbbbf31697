/*
 * Maps a page name to the function that fills the page area, wiring the window into the two pages
 * that call back into it.
 */
#include "app/pages.h"

#include "app/main_window.h"
#include "screens/contracts_page.h"
#include "screens/dashboard_page.h"
#include "screens/expenses_page.h"
#include "screens/payments_page.h"
#include "screens/properties_page.h"
#include "screens/receipts_page.h"
#include "screens/reminders_page.h"
#include "screens/reports_page.h"
#include "screens/settings_page.h"
#include "screens/tenants_page.h"

#include <QHash>
#include <QWidget>

// The dashboard and settings builders hold `window` by reference, so they must not run after it is
// gone.
PageBuilder page_builder(const QString& page, MainWindow& window) {
    if (page == "dashboard")
        return [&window](QWidget* area) {
            show_dashboard(area, [&window](const QString& other) { window.open_named_page(other); });
        };
    // The settings page applies what it saved through the window, which
    // relabels itself and shows the dashboard.
    if (page == "settings")
        return [&window](QWidget* area) {
            show_settings(area, [&window] { window.apply_runtime_settings(); }, EDITION_NAME);
        };
    // Built once and shared by later calls, so a lambda capturing `window` here would keep the
    // first caller's.
    static const QHash<QString, PageBuilder> builders = {
        {"properties", show_properties},
        {"tenants", show_tenants},
        {"contracts", show_contracts},
        {"reminders", show_reminders},
        {"payments", show_payments},
        {"expenses", show_expenses},
        {"receipts", show_receipts},
        {"reports", show_reports},
    };
    // Names match by exact case; a miss gives an empty function, which throws
    // std::bad_function_call if called untested.
    return builders.value(page);
}

void prefetch_first_page() { prefetch_dashboard(); }

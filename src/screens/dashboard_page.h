#pragma once
// The dashboard: the start page, built afresh from the database each time it
// is shown. `open_page` opens another page by its name ("payments",
// "properties", "contracts") the way the sidebar does.
#include <QString>
#include <functional>

class QWidget;

using PageOpener = std::function<void(const QString& page)>;

// The header shows at once with a busy bar; the figures are read on a worker
// thread and fill the page when they arrive (a page left before then drops
// them).
void show_dashboard(QWidget* content_area, const PageOpener& open_page);

// Starts reading the figures now, for the next show_dashboard() to show:
// start-up reads them while the splash is up.
void prefetch_dashboard();

#pragma once
// The shell's page registry: the page builders that the sidebar and the
// dashboard open, and the one place that knows every page. Each builder
// empties the page area it is given and builds its page anew from the
// database; no page keeps state once it is left. Pages themselves reach the
// page area's helpers through app/page_area.h, never through this registry.
#include <QString>
#include <functional>

class QWidget;
class MainWindow;

using PageBuilder = std::function<void(QWidget* content_area)>;

// The builder of a page by its name ("dashboard", "properties", "tenants",
// "contracts", "payments", "reminders", "reports", "expenses", "receipts",
// "settings"); an empty function for a page that does not exist yet.
PageBuilder page_builder(const QString& page, MainWindow& window);

// Starts reading the first page's data before the window shows it (the
// dashboard's figures, read while the splash is up).
void prefetch_first_page();

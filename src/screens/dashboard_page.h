#pragma once
// The dashboard: the start page, built afresh from the database each time it
// is shown. `open_page` opens another page by its name ("payments",
// "properties", "contracts") the way the sidebar does.
#include <QString>
#include <functional>

class QWidget;

using PageOpener = std::function<void(const QString& page)>;

void show_dashboard(QWidget* content_area, const PageOpener& open_page);

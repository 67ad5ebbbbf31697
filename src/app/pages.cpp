#include "app/pages.h"

#include "app/main_window.h"
#include "screens/contracts_page.h"
#include "screens/properties_page.h"
#include "screens/reports_page.h"
#include "screens/tenants_page.h"

#include <QHash>
#include <QLayout>
#include <QWidget>

void clear_page_area(QWidget* content_area) {
    if (!content_area) return;
    for (QWidget* child : content_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    // A page sets its own layout on the area; the next page brings a new one.
    delete content_area->layout();
}

PageBuilder page_builder(const QString& page, MainWindow& window) {
    (void)window;  // the settings page will take the window's after-save callback
    static const QHash<QString, PageBuilder> builders = {
        {"properties", show_properties},
        {"tenants", show_tenants},
        {"contracts", show_contracts},
        {"reports", show_reports},
    };
    return builders.value(page);
}

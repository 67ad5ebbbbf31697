#include "app/page_area.h"

#include "app/page_work.h"
#include "languages/language.h"

#include <QLayout>
#include <QWidget>

void clear_page_area(QWidget* content_area) {
    if (!content_area) return;
    for (QWidget* child : content_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        mark_page_left(child);  // work still coming for it is dropped
        child->hide();
        child->deleteLater();
    }
    // A page sets its own layout on the area; the next page brings a new one.
    delete content_area->layout();
}

QString page_caption(const QString& page) {
    if (page == "expenses") return get_language() == "en" ? "Expenses" : "Έξοδα";
    if (page == "receipts") return get_language() == "en" ? "Receipts" : "Αποδείξεις";
    return key_caption(page);
}

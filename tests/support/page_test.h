#pragma once
// The fixture of the record-page tests: a data folder with its database, the
// translation hooks, message boxes answered by script, and a 1200x800 content
// area for the page's builder. Every test ends in Greek again.
#include "app/page_work.h"
#include "app/dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <memory>

// The first value of the first row of a query, or an invalid QVariant when
// the query gives no row.
QVariant db_value(const QString& sql);

class PageTest : public DataStoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds a page into the area the way the sidebar does, shows it as the
    // active window (focus checks need one) and finds the page's top widget.
    template <class Page>
    Page* build_page(void (*show_page)(QWidget*)) {
        show_page(area_.get());
        area_->show();
        QApplication::setActiveWindow(area_.get());
        wait_for_page_work();  // a page that reads off the interface thread has its data in
        return area_->findChild<Page*>();
    }
    template <class T>
    T* field(const char* name) const {
        T* widget = area_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) const { return field<QLineEdit>(name); }
    // Starts a fresh record of message boxes, keeping the script active.
    static void new_messages();

    ScopedDialogScript script_;
    std::unique_ptr<QWidget> area_;
};

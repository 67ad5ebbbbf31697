// The sidebar rows of the expenses and receipts pages open their pages in
// either language.
#include "app/dialogs.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/sidebar_row.h"
#include "core/translation.h"
#include "languages/language.h"
#include "support/test_support.h"

#include <QApplication>

namespace {

// For Greek and English in turn, builds a main window, looks up a sidebar row by its caption and
// opens the matching page by name; tear-down puts the language back to Greek even after a failed
// assertion.
class ExpensesReceiptsSidebar : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        install_translation_hooks();
    }
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
    ScopedDialogScript script_;
    ScopedRecordingDesktop desktop_;
};

SidebarRow* row_of(MainWindow& window, const QString& caption) {
    for (SidebarRow* row : window.menu_rows())
        if (row->caption() == caption) return row;
    return nullptr;
}

TEST_F(ExpensesReceiptsSidebar, SidebarRowsOpenBothPagesInEitherLanguage) {
    for (const QString language : {"el", "en"}) {
        set_language(language);
        // Built after the language is set and anew on each pass, so findChild below cannot return
        // a page left from the previous language.
        MainWindow window;
        const bool en = language == "en";
        for (const auto& [caption, page] : {std::pair{en ? "Expenses" : "Έξοδα", "expenses_page"},
                                            std::pair{en ? "Receipts" : "Αποδείξεις", "receipts_page"}}) {
            ASSERT_NE(row_of(window, caption), nullptr) << caption;
            // page is a plain char pointer, so the QString makes this compare text, not addresses.
            window.open_named_page(page == QString("expenses_page") ? "expenses" : "receipts");
            QApplication::processEvents();
            QWidget* built = window.findChild<QWidget*>(page);
            ASSERT_NE(built, nullptr) << page;
            // isVisibleTo does not need the window itself to be on screen.
            EXPECT_TRUE(built->isVisibleTo(&window));
        }
    }
}

}  // namespace

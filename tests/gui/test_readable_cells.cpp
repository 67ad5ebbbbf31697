// Texts that a page sizes for itself stay whole in both languages.
#include "core/clock.h"
#include "languages/language.h"
#include "screens/properties_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class ReadableCells : public PageTest {
protected:
    void TearDown() override {
        reset_clock();
        PageTest::TearDown();
    }
    // Lays the page out as shown, so heights and column widths are final.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        QApplication::processEvents();
    }
};

TEST_F(ReadableCells, PropertyTaxIdHintShowsAllItsLinesInEitherLanguage) {
    for (const QString language : {"el", "en"}) {
        set_language(language);
        build_page<PropertiesPage>(show_properties);
        settle();
        auto* hint = area_->findChild<QLabel*>("atak_hint");
        ASSERT_TRUE(hint) << language.toStdString();
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << language.toStdString();
    }
}

}  // namespace

// Work of a page read on a worker: its result reaches the page that asked
// for it, and only while that page is shown.
#include "app/page_area.h"
#include "app/page_work.h"

#include <QApplication>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A page in an area, as a page builder leaves it.
QWidget* put_page(QWidget* area) {
    auto* layout = new QVBoxLayout(area);
    auto* page = new QWidget(area);
    layout->addWidget(page);
    return page;
}

// The page is left at each moment the result can be on its way: while the
// work runs, after it ended but before its result was handed over, and not
// at all. Only the page still shown gets it.
TEST(PageWork, AResultReachesOnlyAPageStillShown) {
    enum class Left { Never, WhileRunning, AfterTheWorkEnded };
    for (const Left left : {Left::Never, Left::WhileRunning, Left::AfterTheWorkEnded}) {
        SCOPED_TRACE(static_cast<int>(left));
        auto area = std::make_unique<QWidget>();
        QWidget* page = put_page(area.get());
        QWidget* part = new QWidget(page);  // a result for a widget on the page
        int applied = 0;
        run_page_work(
            part, [] { return 42; }, [&applied](int value) { applied += value; });
        if (left == Left::AfterTheWorkEnded) page_work_detail::pool()->waitForDone();
        if (left != Left::Never) {
            clear_page_area(area.get());
            put_page(area.get());  // the next page
        }
        ASSERT_TRUE(wait_for_page_work());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(applied, left == Left::Never ? 42 : 0);
        EXPECT_FALSE(page_work_pending());
    }
}

}  // namespace

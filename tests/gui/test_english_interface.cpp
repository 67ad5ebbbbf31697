// The English interface shows no Greek letter outside user data.
//
// The program is started in English on a generated portfolio whose names,
// addresses and notes are Greek. Every row of the sidebar is opened in turn, so each
// page that the sidebar offers is covered as soon as it is registered; on
// each page the first row of every list is double-clicked (record pages load
// it into their form, which shows the edit-mode texts) and a history button,
// where the page has one, opens its window. Then every visible label,
// button, tab, table heading, group title, placeholder, tooltip and window
// title of every window, and every message box shown, must be free of Greek
// letters.
//
// User data is exempt. A page marks a widget that shows text the user typed
// with the dynamic property "user_data":
//   widget->setProperty("user_data", true);
//       the widget and everything inside it show user data; nothing of it is
//       checked;
//   widget->setProperty("user_data", QStringList{typed_name});
//       the widget's texts are checked with these typed parts taken out (a
//       window title "Contract History — Μαρία" marks "Μαρία").
// Table cells and drop-down items are not checked: they show records. Their
// headings are.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/page_work.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "generate/portfolio_generator.h"
#include "languages/language.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool has_greek(const QString& text) {
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]"));
    return text.contains(greek);
}

// Whether the widget (or a parent) is marked as showing user data as a
// whole; otherwise the typed parts that its own mark takes out of its texts.
bool wholly_user_data(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant mark = w->property("user_data");
        if (mark.typeId() == QMetaType::Bool && mark.toBool()) return true;
    }
    return false;
}

QString without_typed_parts(const QWidget* widget, QString text) {
    const QVariant mark = widget->property("user_data");
    if (mark.typeId() == QMetaType::QStringList)
        for (const QString& typed : mark.toStringList())
            if (!typed.isEmpty()) text.remove(typed);
    return text;
}

QString describe(const QWidget* widget) {
    QStringList path;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->objectName().isEmpty()) path.prepend(w->objectName());
    return QStringLiteral("%1 [%2]").arg(QString::fromLatin1(widget->metaObject()->className()),
                                         path.join(QLatin1Char('/')));
}

// Every interface text of a window that shows Greek, one line each.
QStringList greek_texts_of(QWidget* window) {
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || wholly_user_data(w)) continue;
        const auto check = [&](const QString& what, const QString& text) {
            if (has_greek(without_typed_parts(w, text)))
                found << QStringLiteral("%1 %2: %3").arg(describe(w), what, text);
        };
        check("tooltip", w->toolTip());
        if (w->isWindow()) check("window title", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w)) check("text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check("text", button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) check("title", box->title());
        if (auto* entry = qobject_cast<QLineEdit*>(w)) check("placeholder", entry->placeholderText());
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                check("tab", tabs->tabText(i));
                check("tab tooltip", tabs->tabToolTip(i));
            }
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
            // Headings keep their Greek captions and translate as they are
            // drawn; what is drawn is what counts.
            const int count = header->orientation() == Qt::Horizontal ? header->model()->columnCount()
                                                                       : header->model()->rowCount();
            for (int section = 0; section < count; ++section) {
                if (header->isSectionHidden(section)) continue;
                const QVariant heading = header->model()->headerData(section, header->orientation());
                check("heading", tr_text(heading.toString()));
            }
        }
    }
    return found;
}

QStringList greek_messages() {
    QStringList found;
    for (const DialogRecord& record : DialogScript::messages())
        if (has_greek(record.title) || has_greek(record.text))
            found << QStringLiteral("message box: %1 | %2").arg(record.title, record.text);
    return found;
}

QStringList greek_in_open_windows() {
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) found << greek_texts_of(top);
    found << greek_messages();
    return found;
}


class EnglishInterface : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_clock(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        // A generated portfolio: Greek names, addresses and notes, every
        // kind of contract, payments and expenses.
        GenerateOptions portfolio;
        portfolio.out_file = QDir(dir_.path()).filePath("MyData.db");
        portfolio.seed = 11;
        portfolio.contracts = 60;
        portfolio.today = QDate(2025, 6, 15);
        generate_portfolio(portfolio);
        init_data_store(dir_.path());
        set_setting("language", "en");
        StartupOptions options;
        options.program_folder = dir_.path();
        options.show_splash = false;
        options.maximise = false;
        options.expiry_delay_ms = 3600 * 1000;  // the start-up notice is not part of this walk
        QString error;
        window_ = start_zelvanor(*static_cast<QApplication*>(QCoreApplication::instance()), options, &error);
        ASSERT_TRUE(window_) << error.toStdString();
        window_->resize(1366, 768);
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window_.get() && top->isVisible()) top->close();
        window_.reset();
        set_language("el");
        reset_clock();
    }

    // Double-clicks the first row of every list on the page.
    void load_first_rows() {
        for (QAbstractItemView* view : window_->content_area()->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0) continue;
            const QModelIndex first = view->model()->index(0, 0);
            view->setCurrentIndex(first);
            emit view->doubleClicked(first);
            QApplication::processEvents();
        }
    }

    QTemporaryDir dir_;
    ScopedDialogScript dialogs_;
    ScopedRecordingDesktop desktop_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(EnglishInterface, TheWalkFindsGreekAndLeavesMarkedUserDataAlone) {
    QWidget window;
    window.setWindowTitle("Window");
    auto* interface_text = new QLabel("Προσθήκη", &window);
    interface_text->setObjectName("interface_text");
    auto* typed = new QLabel("Μαρία Παππά", &window);
    typed->setProperty("user_data", true);
    auto* inside_typed = new QPushButton("Ερμού 5", typed);
    auto* composed = new QLabel("Contract History — Α1", &window);
    composed->setProperty("user_data", QStringList{"Α1"});
    auto* tip = new QPushButton("Open", &window);
    tip->setObjectName("tip");
    tip->setToolTip("Άνοιγμα");
    (void)inside_typed;
    window.show();
    const QStringList found = greek_texts_of(&window);
    ASSERT_EQ(found.size(), 2) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains("interface_text") || found[1].contains("interface_text"));
    EXPECT_TRUE(found[0].contains("tooltip") || found[1].contains("tooltip"));
}

TEST_F(EnglishInterface, EveryPageOfTheSidebarShowsNoGreekOutsideUserData) {
    ASSERT_EQ(translation_language(), "en");
    QStringList found = greek_in_open_windows();
    const std::vector<SidebarRow*> rows = window_->menu_rows();
    ASSERT_FALSE(rows.empty());
    for (SidebarRow* row : rows) {
        const QString page = row->caption();
        SCOPED_TRACE(page.toStdString());
        QTest::mouseClick(row, Qt::LeftButton);
        // Looked at with its data in: several pages read them on a worker.
        ASSERT_TRUE(wait_for_page_work());
        QApplication::processEvents();
        for (const QString& line : greek_in_open_windows()) found << page + ": " + line;
        load_first_rows();
        for (auto* history : window_->content_area()->findChildren<QPushButton*>("history_button"))
            if (history->isVisible()) history->click();
        QApplication::processEvents();
        for (const QString& line : greek_in_open_windows()) found << page + " (record loaded): " + line;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window_.get() && top->isVisible()) top->close();
        DialogScript::reset();
        DialogScript::set_active(true);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

}  // namespace

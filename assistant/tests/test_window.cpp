// The window: status line, file check, search, sheet, copying, country and
// language changes, wheel scrolling.
#include "paths.h"
#include "support.h"
#include "window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Waits until `done` holds, pumping the event loop (so the window's own 2 s
// timer runs), up to `limit_ms`; returns how long it took or -1. The limit is
// a ceiling for a stuck window, not a measure: on a busy machine a timer
// fires late.
template <typename Condition>
qint64 wait_for(Condition done, int limit_ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limit_ms) {
        if (done()) return timer.elapsed();
        QTest::qWait(20);
    }
    return done() ? timer.elapsed() : -1;
}

QStringList labels_of(const QVector<CopyRow>& rows) {
    QStringList labels;
    for (const CopyRow& row : rows) labels << row.first;
    return labels;
}

// The file's modification time must move for the check to see it; some
// file systems keep whole seconds only.
void touch_later(const QString& path, const FileStamp& before) {
    QFile file(path);
    for (int i = 0; i < 30 && stamp_of(path).modified == before.modified; ++i) {
        QTest::qWait(50);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        file.close();
    }
}

class AssistantWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssistantWindow::information_box() = [this](QWidget*, const QString& title, const QString& text) {
            boxes << title + " | " + text;
        };
        AssistantWindow::url_opener() = [this](const QUrl& url) { opened << url.toString(); };
    }
    MainFolder folder;
    QStringList boxes, opened;
};

}  // namespace

TEST_F(AssistantWindowTest, StatusLineFollowsTheConnectionAndReadFailures) {
    AssistantWindow window;
    window.build_ui();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(),
              "Δεν βρέθηκε η βάση δεδομένων του Zelvanor.\nΑυτός ο φάκελος (Assistant) πρέπει να βρίσκεται ΜΕΣΑ στον "
              "φάκελο του Zelvanor, δίπλα στο αρχείο \"MyData.db\". Βεβαιώσου ότι δεν τον μετακίνησες μόνο του.");
    EXPECT_TRUE(window.poll_pending());

    // The database appears after start-up: the next check connects and the
    // status line says so at once, without waiting for a rebuild.
    make_fixture_database(folder.database());
    window.poll_for_changes();
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.status_text(), "Συνδέθηκε στη βάση δεδομένων του Zelvanor.");
    EXPECT_EQ(window.list_row_count(), 2);

    // A damaged file: the error shows in the status line, the list keeps its
    // rows, the window and the checks go on.
    const FileStamp before = stamp_of(folder.database());
    run_sql(folder.database(), "ALTER TABLE tenants RENAME TO tenants_old");
    touch_later(folder.database(), before);
    window.poll_for_changes();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.status_text().startsWith("Η βάση δεδομένων του Zelvanor βρέθηκε, αλλά δεν ήταν δυνατό να διαβαστεί:"))
        << qPrintable(window.status_text());
    EXPECT_TRUE(window.status_text().contains("tenants")) << qPrintable(window.status_text());
    EXPECT_EQ(window.list_row_count(), 2);
    EXPECT_TRUE(window.poll_pending());

    // Repaired: the next check reads again (the failed read does not count
    // as seen) and the status turns green.
    run_sql(folder.database(), "ALTER TABLE tenants_old RENAME TO tenants");
    window.poll_for_changes();
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.list_row_count(), 2);

    // The file goes away: nothing changes, the checks go on.
    QFile::remove(folder.database());
    window.poll_for_changes();
    EXPECT_EQ(window.list_row_count(), 2);
    EXPECT_TRUE(window.poll_pending());
}

TEST_F(AssistantWindowTest, ChangeInTheMainProgramIsPickedUpWithinTwoSeconds) {
    // Within two seconds: the window checks the file every POLL_INTERVAL_MS
    // on its own, and one check after a change shows it.
    static_assert(POLL_INTERVAL_MS <= 2000);
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    EXPECT_TRUE(window.poll_pending());
    window.set_search_text("a1");
    ASSERT_EQ(window.list_row_count(), 1);
    window.select_contract_row(0);
    ASSERT_EQ(window.state().selected_contract, 7);
    ASSERT_TRUE(window.shown_rows().contains(CopyRow("Συμφωνητικό — Μηνιαίο ενοίκιο", "1.234,50 €")));
    const Connection first = window.state().connection;

    // The window's own timer picks the change up, with nobody calling the
    // check.
    FileStamp before = stamp_of(folder.database());
    run_sql(folder.database(), "UPDATE contracts SET monthly_rent = 1300 WHERE id = 7;"
                               "INSERT INTO properties (id, code, property_type, address) VALUES (3, 'A12', 'shop', 'x');"
                               "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent) "
                               "VALUES (11, 3, 1, '01/01/2026', '31/12/2026', 10)");
    touch_later(folder.database(), before);
    const qint64 took = wait_for(
        [&] { return window.shown_rows().contains(CopyRow("Συμφωνητικό — Μηνιαίο ενοίκιο", "1.300,00 €")); }, 30000);
    ASSERT_GE(took, 0) << "the change was not picked up";
    // Same search text, same contract, a new connection; the checks go on.
    EXPECT_EQ(window.list_row_count(), 2);
    EXPECT_EQ(window.state().selected_contract, 7);
    EXPECT_NE(window.state().connection, first);
    EXPECT_TRUE(window.poll_pending());
    std::cout << "[ figures  ] change shown after " << took << " ms\n";

    // The chosen contract deleted in the main program: the very next check
    // shows the prompt.
    before = stamp_of(folder.database());
    run_sql(folder.database(), "DELETE FROM contracts WHERE id = 7");
    touch_later(folder.database(), before);
    window.poll_for_changes();
    EXPECT_TRUE(window.shown_rows().isEmpty());
    EXPECT_EQ(window.list_row_count(), 1);
}

TEST_F(AssistantWindowTest, SearchingKeepsTheChosenSheet) {
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    ASSERT_EQ(window.list_row_count(), 2);
    window.select_contract_row(1);
    const QVector<CopyRow> sheet = window.shown_rows();
    ASSERT_EQ(sheet.size(), 18);
    for (const char* typed : {"ΟΔΟΣ", "nothing", "", "  acme "}) {
        window.set_search_text(QString::fromUtf8(typed));
        EXPECT_EQ(window.shown_rows(), sheet) << typed;
        EXPECT_EQ(window.state().selected_contract, 7);
    }
    EXPECT_EQ(window.list_row_count(), 1);
    EXPECT_TRUE(window.contract_list()->selectedItems().isEmpty());
}

TEST_F(AssistantWindowTest, CountryAndLanguageChangesRebuildAroundTheChosenContract) {
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    window.select_contract_row(1);
    window.tabs()->setCurrentIndex(3);

    window.set_country("CH-GE");
    // The old widgets going away later is no change of selection.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.state().selected_contract, 7);
    EXPECT_EQ(window.state().language, "fr");
    EXPECT_EQ(window.windowTitle(), "Zelvanor Assistant — Genève (Suisse)");
    EXPECT_EQ(window.tabs()->currentIndex(), 0);
    EXPECT_EQ(window.tabs()->tabText(3), "📋 Copy Sheet");
    EXPECT_EQ(labels_of(window.shown_rows()).first(), "Bien — Adresse");
    EXPECT_EQ(window.shown_rows().size(), 11);
    EXPECT_EQ(load_local_settings().value("country").toString(), "CH-GE");

    window.set_language("en");
    EXPECT_EQ(labels_of(window.shown_rows()).first(), "Property — Address");
    EXPECT_EQ(window.tabs()->tabText(0), "What do I need to do?");

    // English is offered by Spain: it stays. Greek is not offered by Italy:
    // the pack's first language becomes current.
    window.set_country("ES");
    EXPECT_EQ(window.state().language, "en");
    window.set_language("el");
    window.set_country("IT");
    EXPECT_EQ(window.state().language, "it");
    EXPECT_EQ(labels_of(window.shown_rows()).first(), "Immobile — Indirizzo");

    // Greek interface with the Zurich pack: the country list names each
    // pack in Greek or, lacking Greek, in English.
    window.set_country("GR");
    window.set_country("CH-ZH");
    window.set_language("el");
    auto* countries = window.findChild<QComboBox*>("country_list");
    ASSERT_TRUE(countries);
    EXPECT_EQ(countries->itemText(0), "🇬🇷 Ελλάδα");
    EXPECT_EQ(countries->itemText(2), "🇨🇭 Zurich (Switzerland)");
    EXPECT_EQ(countries->currentIndex(), 2);
    EXPECT_EQ(window.windowTitle(), "Zelvanor Assistant — Zurich (Switzerland)");

    // A restart with Geneva saved: Greek interface, English content.
    window.set_country("CH-GE");
    AssistantWindow restarted;
    restarted.build_ui();
    EXPECT_EQ(restarted.state().country, "CH-GE");
    EXPECT_EQ(restarted.state().language, "el");
    EXPECT_EQ(restarted.tabs()->tabText(0), "Τι θέλω να κάνω;");
    EXPECT_EQ(restarted.findChild<QPushButton*>("language_fr")->styleSheet().contains("#2563eb"), false);
}

TEST_F(AssistantWindowTest, CopyAllAndLinkButtons) {
    make_fixture_database(folder.database());
    run_sql(folder.database(),
            "DELETE FROM app_settings WHERE setting_key LIKE 'owner_%';"
            "INSERT INTO properties (id, code, property_type, address) VALUES (3, 'Z9', 'shop', 'Λεωφόρος 1');"
            "INSERT INTO tenants (id, full_name) VALUES (3, '');"
            "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent) "
            "VALUES (10, 3, 3, '', '', 500)");
    save_local_settings(QJsonObject{{"country", "FR"}});
    AssistantWindow window;
    window.build_ui();
    window.set_language("fr");
    window.select_contract_row(0);
    ASSERT_EQ(window.state().selected_contract, 10);
    window.findChild<QPushButton*>("copy_all_button")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Bien — Adresse: Λεωφόρος 1\nBail — Loyer mensuel: 500,00 €\nBien — Code (interne): Z9");
    EXPECT_EQ(boxes, QStringList({"Copy | All fields were copied to the clipboard."}));

    // Scenario buttons name their link in the current language and open it.
    window.set_country("GR");
    QPushButton* button = nullptr;
    for (QPushButton* candidate : window.findChildren<QPushButton*>())
        if (candidate->text() == "Άνοιγμα: Μισθωτήρια Ακινήτων ↗") button = candidate;
    ASSERT_TRUE(button);
    button->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), links_by_id(pack_for("GR")).value("lease_declaration").url);
}

TEST_F(AssistantWindowTest, IconFromTheMainProgramsAssets) {
    {
        AssistantWindow without;
        EXPECT_TRUE(without.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey() ||
                    without.windowIcon().isNull());
    }
    QDir(folder.root()).mkdir("assets");
    ASSERT_TRUE(QFile::copy(ASSISTANT_ICON, folder.path("assets/app.ico")));
    AssistantWindow with;
    EXPECT_FALSE(with.windowIcon().isNull());
    EXPECT_NE(with.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(AssistantWindowTest, WheelScrollsTheAreaUnderThePointer) {
    make_fixture_database(folder.database());
    QString many;
    for (int id = 100; id < 140; ++id)
        many += QStringLiteral("INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent) "
                               "VALUES (%1, 1, 1, '01/01/2026', '31/12/2026', 10);")
                    .arg(id);
    run_sql(folder.database(), many);
    AssistantWindow window;
    install_smart_mousewheel(&window);
    window.build_ui();
    window.tabs()->setCurrentIndex(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidget* list = window.contract_list();
    QWidget* viewport = list->viewport();
    const QPoint local = viewport->rect().center();
    const QPoint global = viewport->mapToGlobal(local);
    if (QApplication::widgetAt(global) != viewport) GTEST_SKIP() << "this platform cannot place the pointer";
    const int before = list->verticalScrollBar()->value();
    QWheelEvent down(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(list->verticalScrollBar()->value(), before + list->verticalScrollBar()->singleStep());
    QWheelEvent up(local, global, QPoint(), QPoint(0, 600), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(list->verticalScrollBar()->value(), before);
}

// Pictures of the window for three packs, on a database given from outside:
//   ASSISTANT_SHOTS_DB=... ASSISTANT_SHOTS_DIR=... zelvanor_assistant_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Screenshots*'
TEST_F(AssistantWindowTest, DISABLED_Screenshots) {
    const QString database = qEnvironmentVariable("ASSISTANT_SHOTS_DB");
    const QString target = qEnvironmentVariable("ASSISTANT_SHOTS_DIR");
    if (database.isEmpty() || target.isEmpty()) GTEST_SKIP() << "ASSISTANT_SHOTS_DB and ASSISTANT_SHOTS_DIR not set";
    set_database_path_override(database);
    AssistantWindow window;
    window.build_ui();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& [country, language] : {std::pair{"GR", "el"}, {"CH-GE", "fr"}, {"PH", "tl"}}) {
        window.set_country(country);
        window.set_language(language);
        window.set_search_text("");
        window.select_contract_row(0);
        const QStringList tabs{"wizard", "links", "reminders", "copy"};
        for (int tab = 0; tab < tabs.size(); ++tab) {
            window.tabs()->setCurrentIndex(tab);
            QTest::qWait(100);
            const QString name = QStringLiteral("%1/%2-%3-%4.png").arg(target, country, language, tabs[tab]);
            EXPECT_TRUE(window.grab().save(name)) << qPrintable(name);
        }
    }
    set_database_path_override(QString());
}

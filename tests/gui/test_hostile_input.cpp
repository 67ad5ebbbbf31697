// Hostile input through the pages that store what the user types or picks.
// Texts with quotes, SQL fragments, markup, control characters, Greek with
// emoji and 10,000 characters are stored exactly as typed (after the trimming
// the forms do), leave every table and its row count alone, and come back
// unchanged into the form. Files picked or stored with "..", absolute paths
// or links never make the pages create, change or delete anything outside the
// data folder.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "screens/contract_history.h"
#include "screens/contracts_page.h"
#include "screens/expenses_page.h"
#include "screens/payments_page.h"
#include "screens/properties_page.h"
#include "screens/receipts_page.h"
#include "screens/settings_page.h"
#include "screens/tenants_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

struct HostileText {
    const char* name;
    QString text;
};

QString ten_thousand_characters() {
    // Ten UTF-16 units a piece (the emoji takes two), so the text ends on a
    // whole character.
    const QString piece = QStringLiteral("Αβ'\";<>&\U0001F3E0");
    return piece.repeated(1000);
}

const QList<HostileText>& hostile_texts() {
    static const QList<HostileText> texts = {
        {"quotes", QStringLiteral("O'Brien \"Ο Μεγάλος\" ''")},
        {"semicolons", QStringLiteral("a; b;; c;")},
        {"comment", QStringLiteral("-- not a comment")},
        {"statement", QStringLiteral("'); DROP TABLE payments; --")},
        {"script", QStringLiteral("<script>alert(1)</script>")},
        {"entities", QStringLiteral("&amp; &lt;b&gt; & <b>bold</b>")},
        {"controls", QStringLiteral("tab\there \x01 escape \x1b[31m line\r\nnext")},
        {"greek_emoji", QStringLiteral("Καλημέρα σας \U0001F3E0\U0001F511\U0001F44D\U0001F3FD")},
        {"long", ten_thousand_characters()},
    };
    return texts;
}

// Every table of the database (SQLite's own aside) with its number of rows.
QMap<QString, qint64> table_counts() {
    SQLite::Database db = get_connection();
    QStringList names;
    SQLite::Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name");
    while (list.executeStep()) names << column_text(list.getColumn(0));
    QMap<QString, qint64> counts;
    for (const QString& name : names) {
        SQLite::Statement count(db, QString("SELECT COUNT(*) FROM \"%1\"").arg(name).toStdString());
        count.executeStep();
        counts[name] = count.getColumn(0).getInt64();
    }
    return counts;
}

// The columns of one row, read with a bound id.
QStringList stored_row(const QString& table, const QStringList& columns, qint64 id) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, QString("SELECT %1 FROM %2 WHERE id = ?").arg(columns.join(", "), table).toStdString());
    q.bind(1, static_cast<int64_t>(id));
    QStringList values;
    if (!q.executeStep()) return values;
    for (int i = 0; i < columns.size(); ++i) values << column_text(q.getColumn(i));
    return values;
}

QString text_of(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
    ADD_FAILURE() << "not a text field: " << widget->objectName().toStdString();
    return {};
}

void set_text_of(QWidget* widget, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else
        ADD_FAILURE() << "not a text field: " << widget->objectName().toStdString();
}

// One free-text field of a form: its widget, its column, and what is typed
// around the hostile text to pass the form's own check (an e-mail needs "@").
struct TextField {
    const char* widget;
    const char* column;
    QString after = QString();
};

// What a multi-line box holds and the form stores: line ends as "\n", trimmed.
QString as_stored_from_box(QString text) { return text.replace("\r\n", "\n").trimmed(); }

// Picks the drop-down entry of a record; the pages label them "#id | ...".
void choose_by_id(QComboBox* combo, qint64 id) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(QString("#%1 |").arg(id))) combo->setCurrentIndex(i);
    ASSERT_GE(combo->currentIndex(), 0) << id;
}

// A PDF's text as a reader copies it, without the line breaks and spaces of
// its layout (a long text wraps).
QString pdf_text_without_spaces(const QString& path) {
    return pdf_file_text(path).remove(QRegularExpression("\\s"));
}

// What a reader of the PDF gets back of a printed text: no layout spaces, no
// control characters (they print as nothing), and no emoji: their colour font
// is embedded, but poppler's tools neither draw nor extract colour glyphs.
QString readable_in_pdf(const QString& text) {
    QString readable;
    for (const QChar c : text)
        if (!c.isSpace() && !c.isSurrogate() && c.category() != QChar::Other_Control) readable += c;
    return readable;
}

class HostileTextTest : public PageTest {
protected:
    // Types every hostile text into every field, saves through the page and
    // checks the stored row, the other tables and the reloaded form.
    void round_trip(const QString& table, const QList<TextField>& fields, const std::function<void()>& prepare,
                    const std::function<void()>& save, const std::function<void(qint64)>& load) {
        for (const HostileText& hostile : hostile_texts()) {
            SCOPED_TRACE(hostile.name);
            prepare();
            QStringList columns, expected;
            for (const TextField& f : fields) {
                const QString typed = hostile.text + f.after;
                QWidget* widget = field<QWidget>(f.widget);
                set_text_of(widget, typed);
                columns << f.column;
                // A multi-line box holds its line ends as "\n" whatever was
                // put in; what it holds is what the form reads.
                QString held = typed;
                if (qobject_cast<QPlainTextEdit*>(widget)) held.replace("\r\n", "\n");
                EXPECT_EQ(text_of(widget), held) << f.widget;
                expected << held.trimmed();  // every form trims what it stores
            }
            QMap<QString, qint64> counts = table_counts();
            new_messages();
            save();
            const auto shown = DialogScript::messages();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].kind, DialogKind::Information) << shown[0].text.toStdString();
            ++counts[table];
            EXPECT_EQ(table_counts(), counts);
            const qint64 id = db_value("SELECT MAX(id) FROM " + table).toLongLong();
            const QStringList stored = stored_row(table, columns, id);
            ASSERT_EQ(stored.size(), expected.size());
            for (int i = 0; i < fields.size(); ++i) EXPECT_EQ(stored[i], expected[i]) << fields[i].column;
            load(id);
            for (int i = 0; i < fields.size(); ++i)
                EXPECT_EQ(text_of(field<QWidget>(fields[i].widget)), expected[i]) << fields[i].widget;
        }
    }
};

TEST_F(HostileTextTest, TenantsStoreEveryTextAsTyped) {
    auto* page = build_page<TenantsPage>(show_tenants);
    round_trip("tenants",
               {{"full_name", "full_name"},
                {"company_name", "company_name"},
                {"tax_number", "tax_number"},
                {"phone", "phone"},
                {"email", "email", "@example.com"},
                {"address", "address"},
                {"notes", "notes"}},
               [&] { page->clear_form(); }, [&] { page->save_clicked(); },
               [&](qint64 id) { page->load_tenant(id); });
}

TEST_F(HostileTextTest, PropertiesStoreEveryTextAsTyped) {
    auto* page = build_page<PropertiesPage>(show_properties);
    round_trip("properties",
               {{"code", "code"},
                {"address", "address"},
                {"floor", "floor"},
                {"atak_code", "atak_code"},
                {"kaek_code", "kaek_code"},
                {"notes", "notes"}},
               [&] { page->clear_form(); }, [&] { page->save_clicked(); },
               [&](qint64 id) { page->load_property(id); });
}

TEST_F(HostileTextTest, ContractNotesAreStoredAsTyped) {
    // A property of its own for every contract, so no two of them overlap.
    QList<qint64> properties;
    for (int i = 0; i < hostile_texts().size(); ++i) properties << insert_property(QString("Π%1").arg(i));
    const qint64 tenant = insert_tenant("Νίκος");
    auto* page = build_page<ContractsPage>(show_contracts);
    int next = 0;
    round_trip(
        "contracts", {{"notes_edit", "notes"}},
        [&] {
            page->clear_form();
            page->choose_property(properties[next++]);
            page->choose_tenant(tenant);
            field<DateEntry>("start_date")->setText("01/01/2025");
            field<DateEntry>("end_date")->setText("31/12/2026");
            edit("rent_entry")->setText("600");
        },
        [&] { page->save_contract(); }, [&](qint64 id) { ASSERT_TRUE(page->load_contract(id)); });
}

TEST_F(HostileTextTest, OwnerDetailsAndBankLinksStoreEveryTextAsTyped) {
    for (const HostileText& hostile : hostile_texts()) {
        SCOPED_TRACE(hostile.name);
        area_ = std::make_unique<QWidget>();
        auto* page = build_page<SettingsPage>([](QWidget* area) { show_settings(area); });
        const QStringList keys = {"owner_name", "owner_tax_number", "owner_address"};
        for (const QString& key : keys) edit(key.toLatin1().constData())->setText(hostile.text);
        edit("bank_name")->setText(hostile.text);
        edit("bank_url")->setText("https://example.com/?q=" + hostile.text);
        QMap<QString, qint64> counts = table_counts();
        new_messages();
        ASSERT_TRUE(page->save_values());
        page->add_link();
        EXPECT_TRUE(DialogScript::messages().isEmpty());
        ++counts["bank_links"];
        counts["app_settings"] = table_counts().value("app_settings");  // keys are added on the first save
        EXPECT_EQ(table_counts(), counts);

        const QString expected = hostile.text.trimmed();
        SQLite::Database db = get_connection();
        for (const QString& key : keys) {
            SQLite::Statement q(db, "SELECT setting_value FROM app_settings WHERE setting_key = ?");
            q.bind(1, key.toStdString());
            ASSERT_TRUE(q.executeStep()) << key.toStdString();
            EXPECT_EQ(column_text(q.getColumn(0)), expected) << key.toStdString();
        }
        const qint64 link = db_value("SELECT MAX(id) FROM bank_links").toLongLong();
        EXPECT_EQ(stored_row("bank_links", {"name", "url"}, link),
                  (QStringList{expected, ("https://example.com/?q=" + hostile.text).trimmed()}));

        // A page built afresh shows the same texts, the link's name as plain text.
        area_ = std::make_unique<QWidget>();
        build_page<SettingsPage>([](QWidget* area) { show_settings(area); });
        for (const QString& key : keys) EXPECT_EQ(edit(key.toLatin1().constData())->text(), expected);
        const QList<QLabel*> names = area_->findChildren<QLabel*>("bank_link_name");
        QStringList shown;
        for (QLabel* name : names) {
            EXPECT_EQ(name->textFormat(), Qt::PlainText);
            shown << name->text();
        }
        EXPECT_TRUE(shown.contains(expected));
    }
}


// ---- Files -------------------------------------------------------------------

// A data folder inside a folder of its own, with a file beside it that no
// page may touch.
class HostileFileTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        ASSERT_TRUE(outer_.isValid());
        ASSERT_TRUE(QDir(outer_.path()).mkpath("data/properties_files"));
        ASSERT_TRUE(QDir(outer_.path()).mkpath("data/contracts_files"));
        ASSERT_TRUE(QDir(outer_.path()).mkpath("picked"));
        init_data_store(data());
        ensure_user_folders();
        create_database();
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
        write(sentinel(), "the landlord's own file");
        // Links inside the files folders to the sentinel and to the folder
        // around the data folder.
        for (const char* folder : {"properties_files", "contracts_files"}) {
            const QDir files(QDir(data()).filePath(folder));
            ASSERT_TRUE(QFile::link(sentinel(), files.filePath("link.pdf")));
            ASSERT_TRUE(QFile::link(outer_.path(), files.filePath("outer")));
        }
    }

    QString data() const { return outer_.filePath("data"); }
    QString sentinel() const { return outer_.filePath("outside.txt"); }
    QString picked(const QString& name) const { return outer_.filePath("picked/" + name); }

    static void write(const QString& path, const QByteArray& content = "data") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    // Every entry outside the data folder with its size, time and checksum.
    QStringList outside_listing() const {
        QStringList listing;
        QDirIterator it(outer_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == data() || path.startsWith(data() + "/")) continue;
            const QFileInfo info(path);
            QFile file(path);
            QByteArray sum;
            if (info.isFile() && file.open(QIODevice::ReadOnly))
                sum = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            listing << QString("%1 %2 %3 %4")
                           .arg(path)
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(QString::fromLatin1(sum));
        }
        listing.sort();
        return listing;
    }

    // The stored paths that point outside their folder, as edited by hand or
    // left by older data.
    QStringList escaping_paths(const QString& folder) const {
        return {"../outside.txt",
                sentinel(),
                folder + "/../../outside.txt",
                folder + "\\..\\..\\outside.txt",
                folder + "/link.pdf",
                folder + "/outer/outside.txt"};
    }

    // Checks that every stored path of a column lies inside its folder.
    static void expect_stored_inside(const QString& sql, const QString& folder) {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, sql.toStdString());
        int rows = 0;
        while (q.executeStep()) {
            ++rows;
            const QString stored = QDir::fromNativeSeparators(column_text(q.getColumn(0)));
            EXPECT_TRUE(stored.startsWith(folder + "/")) << stored.toStdString();
            EXPECT_FALSE(stored.contains("..")) << stored.toStdString();
            const QFileInfo copy(resolve_stored_path(stored));
            EXPECT_TRUE(copy.isFile() && !copy.isSymLink()) << stored.toStdString();
        }
        EXPECT_GT(rows, 0) << sql.toStdString();
    }

    // Files as the file dialog may hand them over: through "..", absolute,
    // and a link to the file beside the data folder.
    QStringList picked_files() const {
        write(picked("plan.pdf"));
        write(picked("..pdf"));
        EXPECT_TRUE(QFile::link(sentinel(), picked("link to outside.pdf")));
        return {outer_.filePath("picked/../picked/plan.pdf"), picked("..pdf"), picked("link to outside.pdf"),
                data() + "/properties_files/../../outside.txt"};
    }

    QTemporaryDir outer_;
};

TEST_F(HostileFileTest, PickedPropertyFilesAreCopiedInsideTheFolderAndDeletedOnlyThere) {
    const QStringList files = picked_files();
    auto* page = build_page<PropertiesPage>(show_properties);
    const QStringList before = outside_listing();
    edit("code")->setText("Α1");
    edit("address")->setText("Ερμού 5");
    DialogScript::push_file(files.back());
    page->choose_certificate();
    DialogScript::push_files(files);
    page->add_photos();
    page->save_clicked();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Information);
    expect_stored_inside("SELECT energy_certificate_path FROM properties", "properties_files");
    expect_stored_inside("SELECT file_path FROM property_photos", "properties_files");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM property_photos").toInt(), files.size());
    EXPECT_EQ(outside_listing(), before);

    page->load_property(db_value("SELECT id FROM properties").toLongLong());
    DialogScript::push_yes();
    page->delete_loaded();
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM properties").toInt(), 0);
    EXPECT_EQ(outside_listing(), before);
    // Only the two links set up beside the copies are left.
    EXPECT_EQ(QDir(QDir(data()).filePath("properties_files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"link.pdf", "outer"}));
}

TEST_F(HostileFileTest, PickedContractFilesAreCopiedInsideTheFolder) {
    const QStringList files = picked_files();
    const qint64 property = insert_property("Α1");
    const qint64 tenant = insert_tenant("Νίκος");
    auto* page = build_page<ContractsPage>(show_contracts);
    const QStringList before = outside_listing();
    page->choose_property(property);
    page->choose_tenant(tenant);
    field<DateEntry>("start_date")->setText("01/01/2025");
    field<DateEntry>("end_date")->setText("31/12/2026");
    edit("rent_entry")->setText("600");
    DialogScript::push_files(files);
    page->add_files();
    ASSERT_TRUE(page->save_contract());
    expect_stored_inside("SELECT file_path FROM contract_files", "contracts_files");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM contract_files").toInt(), files.size());
    EXPECT_EQ(outside_listing(), before);
}

TEST_F(HostileFileTest, DeletingAPropertyLeavesEscapingStoredPathsAlone) {
    auto* page = build_page<PropertiesPage>(show_properties);
    const QStringList before = outside_listing();
    for (const QString& path : escaping_paths("properties_files")) {
        SCOPED_TRACE(path.toStdString());
        const qint64 id = insert_property("Α1", {{"energy_certificate_path", path}});
        insert_row("property_photos", {{"property_id", id}, {"file_path", path}});
        page->load_property(id);
        new_messages();
        DialogScript::push_yes();
        page->delete_loaded();
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM properties").toInt(), 0);
        EXPECT_EQ(outside_listing(), before);
        EXPECT_TRUE(QFileInfo(QDir(data()).filePath("properties_files/link.pdf")).isSymLink());
    }
}

TEST_F(HostileFileTest, DeletingAContractLeavesEscapingStoredPathsAlone) {
    const qint64 property = insert_property("Α1");
    const qint64 tenant = insert_tenant("Νίκος");
    auto* page = build_page<ContractsPage>(show_contracts);
    const QStringList before = outside_listing();
    for (const QString& path : escaping_paths("contracts_files")) {
        SCOPED_TRACE(path.toStdString());
        const qint64 id = insert_contract(property, tenant, {{"attachment_path", path}});
        insert_row("contract_files", {{"contract_id", id}, {"file_path", path}});
        page->refresh_list();
        ASSERT_TRUE(page->load_contract(id));
        new_messages();
        DialogScript::push_yes();
        page->delete_contract();
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM contracts").toInt(), 0);
        EXPECT_EQ(outside_listing(), before);
        EXPECT_TRUE(QFileInfo(QDir(data()).filePath("contracts_files/link.pdf")).isSymLink());
    }
}

// ---- Markup shown as text ------------------------------------------------------

// A code, name or file name with markup is shown as the characters typed, in
// message boxes (where it may stand on the first line, the line Qt looks at
// to guess rich text) and in the labels that show stored texts.
TEST_F(HostileTextTest, TypedMarkupIsNeverRenderedInMessagesOrLabels) {
    const QString markup = QStringLiteral("«<b>Α1</b>» <img src=\"x.png\"> &amp; <script>alert(1)</script>");

    // Real message boxes: the script is off, a timer reads and closes each box.
    DialogScript::reset();
    struct Seen {
        Qt::TextFormat format = Qt::AutoText;
        QString text;
    };
    QList<Seen> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.append({box->textFormat(), box->text()});
            box->done(0);
        }
    });
    closer.start(10);
    const std::function<void()> boxes[] = {
        [&] { show_info(nullptr, "t", markup); },
        [&] { show_warning(nullptr, "t", markup); },
        [&] { show_error(nullptr, "t", markup); },
        [&] { ask_yes_no(nullptr, "t", markup); },
        [&] { ask_ok_cancel(nullptr, "t", markup); },
        [&] { ask_retry_cancel(nullptr, "t", markup); },
    };
    for (const auto& open_box : boxes) open_box();
    closer.stop();
    DialogScript::set_active(true);
    ASSERT_EQ(seen.size(), std::size(boxes));
    for (const Seen& box : seen) {
        EXPECT_EQ(box.format, Qt::PlainText);
        EXPECT_EQ(box.text, markup);
    }

    // The chosen certificate's name on the properties page.
    QTemporaryDir picked;
    const QString file = picked.filePath("<u>cert<u> &amp;.pdf");  // no "/" in a file name
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    auto* page = build_page<PropertiesPage>(show_properties);
    DialogScript::push_file(file);
    page->choose_certificate();
    auto* certificate = field<QLabel>("certificate_label");
    EXPECT_EQ(certificate->textFormat(), Qt::PlainText);
    EXPECT_EQ(certificate->text().remove(QChar(0x200B)), "<u>cert<u> &amp;.pdf");

    // The heading of the contract history, which ends in the typed code.
    const qint64 property = insert_property(markup);
    std::unique_ptr<QWidget> window(show_contract_history(area_.get(), property, std::nullopt, markup));
    ASSERT_NE(window, nullptr);
    auto* heading = window->findChild<QLabel*>("history_heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->textFormat(), Qt::PlainText);
    EXPECT_TRUE(heading->text().endsWith(markup)) << heading->text().toStdString();
}

TEST_F(HostileTextTest, ExpenseNotesAreStoredAndListedAsTyped) {
    ScopedRecordingDesktop desktop;
    const qint64 property = insert_property("Α1");
    build_page<ExpensesPage>(show_expenses);
    for (const HostileText& hostile : hostile_texts()) {
        SCOPED_TRACE(hostile.name);
        choose_by_id(field<QComboBox>("property"), property);
        edit("amount")->setText("10");
        field<QPlainTextEdit>("notes")->setPlainText(hostile.text);
        QMap<QString, qint64> counts = table_counts();
        new_messages();
        field<QPushButton>("save_button")->click();
        ++counts["expenses"];
        EXPECT_EQ(table_counts(), counts);
        const qint64 id = db_value("SELECT MAX(id) FROM expenses").toLongLong();
        const QString expected = as_stored_from_box(hostile.text);
        EXPECT_EQ(stored_row("expenses", {"notes"}, id), QStringList{expected});
        // The list shows the stored notes, kept as typed.
        DataTableView* table = field<DataTableView>("expenses_table");
        bool listed = false;
        for (int row = 0; row < table->row_count(); ++row)
            if (table->row(row).row_data.toLongLong() == id) {
                listed = true;
                EXPECT_EQ(table->table_model()->index(row, 4).data().toString(), expected);
            }
        EXPECT_TRUE(listed);
    }
}

class HostileReceiptTest : public HostileTextTest {
protected:
    // Generates a receipt with the text as description and notes and gives
    // back what a reader of the PDF gets, without spaces.
    QString receipt_text(const QString& text) {
        if (!page_) {
            contract_ = insert_contract(insert_property("Α1"), insert_tenant("Νίκος"));
            page_ = build_page<ReceiptsPage>(show_receipts);
        }
        choose_by_id(field<QComboBox>("contract"), contract_);
        edit("description")->setText(text);
        edit("amount")->setText("10");
        field<QPlainTextEdit>("notes")->setPlainText(text);
        const QMap<QString, qint64> counts = table_counts();
        new_messages();
        const int opened = desktop_->calls.size();
        page_->generate_receipt();
        EXPECT_TRUE(DialogScript::messages().isEmpty());
        EXPECT_EQ(table_counts(), counts);  // nothing is stored
        if (desktop_->calls.size() != opened + 1) {
            ADD_FAILURE() << "no receipt opened";
            return {};
        }
        return pdf_text_without_spaces(desktop_->calls.last().target);
    }

    ScopedRecordingDesktop desktop_;
    ReceiptsPage* page_ = nullptr;
    qint64 contract_ = 0;
};

TEST_F(HostileReceiptTest, DescriptionAndNotesArePrintedLiterally) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    for (const HostileText& hostile : hostile_texts()) {
        // The 10,000 characters: see the next test.
        if (QString(hostile.name) == "long") continue;
        SCOPED_TRACE(hostile.name);
        const QString expected = readable_in_pdf(as_stored_from_box(hostile.text));
        const QString text = receipt_text(hostile.text);
        EXPECT_EQ(text.count(expected), 2) << text.toStdString();
    }
}

// The 10,000 characters run over several pages; each cell must come back whole
// (found from its start, since a line cut by a page break may be read twice).
TEST_F(HostileReceiptTest, ALongTextIsPrintedWholeOverSeveralPages) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    const QString text = receipt_text(ten_thousand_characters());
    const QString expected = readable_in_pdf(ten_thousand_characters());
    const qsizetype description = text.indexOf(expected);
    ASSERT_GE(description, 0) << "the description is not whole";
    EXPECT_GE(text.indexOf(expected, description + expected.size()), 0) << "the notes are not whole";
}

TEST_F(HostileTextTest, PaymentTextsAreStoredAsTypedAndEscapedInTheReceipt) {
    ScopedRecordingDesktop desktop;
    set_clock(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
    // The receipt also shows the tenant's name and the property's code and
    // address, typed elsewhere: markup there too.
    const QString markup = QStringLiteral("<b>Μαρία</b> & \"Ο'Brien\"");
    const qint64 contract = insert_contract(insert_property(markup, {{"address", markup}}), insert_tenant(markup),
                                            {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}});
    auto* page = build_page<PaymentsPage>(show_payments);
    round_trip(
        "payments", {{"payments_reference", "reference_number"}, {"payments_notes", "notes"}},
        [&] {
            page->clear_form();
            auto* contracts = field<QComboBox>("payments_contract");
            contracts->setCurrentIndex(contracts->findData(contract));
            emit contracts->activated(contracts->currentIndex());
            edit("payments_month")->setText("02/2026");
            field<DateEntry>("payments_date")->setText("10/02/2026");
            edit("payments_amount")->setText("520");
        },
        [&] { page->save_payment(); },
        [&](qint64 id) {
            page->load_payment(id);
            // The receipt of the loaded payment: every stored text escaped.
            new_messages();
            const int opened = desktop->calls.size();
            field<QPushButton>("payments_receipt")->click();
            EXPECT_TRUE(DialogScript::messages().isEmpty());
            ASSERT_EQ(desktop->calls.size(), opened + 1);
            QFile file(QUrl(desktop->calls.last().target).toLocalFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString html = QString::fromUtf8(file.readAll());
            const QStringList stored = stored_row("payments", {"reference_number", "notes"}, id);
            EXPECT_TRUE(html.contains("&lt;b&gt;Μαρία&lt;/b&gt; &amp; &quot;Ο&#x27;Brien&quot;"));
            for (const QString& text : stored + QStringList{markup})
                EXPECT_TRUE(html.contains(html_escaped(text))) << text.left(80).toStdString();
            for (const char* raw : {"<script>", "<b>", "\"Ο'Brien", "&amp; &lt;b&gt; & "})
                EXPECT_FALSE(html.contains(QString::fromUtf8(raw))) << raw;
            file.close();
            file.remove();
        });
    reset_clock();
}

}  // namespace

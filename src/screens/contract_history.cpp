/*
 * Shows the contracts of one property or one tenant in a window of their own and opens the files
 * attached to a contract. The rows are loaded and sorted before any widget is created, so a failed
 * read leaves nothing half-built on screen. Each table row carries its contract id, and both the
 * double-click and the statement button take that id back from the selected row. Opening files
 * starts from the id alone and reads the paths again, so it depends on nothing the window holds.
 */
#include "screens/contract_history.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_look.h"
#include "core/contract_history_rows.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/settings.h"
#include "screens/record_page_look.h"
#include "screens/statement_window.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TITLE = QStringLiteral("Ιστορικό Συμφωνητικών");
const QString FILES_TITLE = QStringLiteral("Συνημμένα αρχεία");

// Row tags, joining the rows to the colours set with tag_configure when the table is built.
// TAG_UNKNOWN is given no colour there.
const QString TAG_ACTIVE = QStringLiteral("history_active");
const QString TAG_EXPIRED = QStringLiteral("history_expired");
const QString TAG_FUTURE = QStringLiteral("history_future");
const QString TAG_UNKNOWN = QStringLiteral("history_unknown");
const QString TAG_FILES = QStringLiteral("history_files");

// Compares with the text from contract_history_status, the same string the status column shows. A
// text that matches none of the three falls to TAG_UNKNOWN, so a new status needs a line here and
// a colour in the table's setup.
QString status_tag(const QString& status) {
    if (status == HISTORY_STATUS_ACTIVE) return TAG_ACTIVE;
    if (status == HISTORY_STATUS_EXPIRED) return TAG_EXPIRED;
    if (status == HISTORY_STATUS_FUTURE) return TAG_FUTURE;
    return TAG_UNKNOWN;
}

}  // namespace

// One refusal does not stop the remaining files: the error texts are collected and shown together
// at the end. With three stored paths, one missing on disk and one refused, found is 2 and the
// user sees a single error text.
void open_contract_files(QWidget* parent, qint64 contract_id) {
    QStringList stored;
    try {
        stored = contract_file_paths(contract_id);
    } catch (const SQLite::Exception& e) {
        show_error(parent, RECORD_DB_ERROR_TITLE, TITLE + "\n\n" + QString::fromUtf8(e.what()));
        return;
    }
    if (stored.isEmpty()) {
        show_info(parent, FILES_TITLE, "Δεν υπάρχουν συνημμένα αρχεία για αυτό το συμφωνητικό.");
        return;
    }
    int found = 0;
    QStringList failures;
    for (const QString& path : stored) {
        const QString resolved = resolve_stored_path(path);
        // isFile is false for a folder as well as for a missing path, so neither is opened or
        // counted. The check and the opening use the same resolved path.
        if (!QFileInfo(resolved).isFile()) continue;
        ++found;
        const ShellResult result = open_with_associated_program(resolved);
        if (!result) failures << result.error;
    }
    if (found == 0) {
        show_warning(parent, FILES_TITLE, "Τα αρχεία δεν βρέθηκαν στον δίσκο.");
        return;
    }
    // The desktop refused a file that is there: say why rather than nothing.
    if (!failures.isEmpty()) show_error(parent, FILES_TITLE, failures.join("\n"));
}

QWidget* show_contract_history(QWidget* parent, std::optional<qint64> property_id,
                               std::optional<qint64> tenant_id, const QString& subject_label) {
    // Tests whether an id was given, not its value: an optional holding 0 still counts as given.
    if (!property_id && !tenant_id) {
        show_warning(parent, TITLE, "Επίλεξε πρώτα μια εγγραφή από τη λίστα.");
        return nullptr;
    }
    // The loader then gets one id, and the heading of the second column, which looks at
    // property_id alone, agrees with the rows.
    if (property_id) tenant_id.reset();  // the property wins

    std::vector<ContractHistoryRow> rows;
    try {
        rows = load_contract_history(property_id, tenant_id);
    } catch (const SQLite::Exception& e) {
        show_error(parent, RECORD_DB_ERROR_TITLE, TITLE + "\n\n" + QString::fromUtf8(e.what()));
        return nullptr;
    }
    sort_contract_history(rows);

    // The label is the property's code or the tenant's name as typed in the
    // calling form: shown as typed, never translated piece by piece.
    const QString title =
        subject_label.isEmpty() ? tr_text(TITLE) : tr_text(TITLE) + " — " + tr_stored_text(subject_label);
    // Qt::Window gives a child its own frame while the parent still owns it, so destroying the
    // parent destroys this window too. A caller that keeps the returned pointer must reckon with
    // the user closing the window first.
    auto* window = new QWidget(parent, Qt::Window);  // a transient window of the parent's window
    window->setObjectName("contract_history_window");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    // The typed label is user data inside an otherwise translated title.
    window->setProperty("user_data", QStringList{subject_label});
    window->resize(760, 420);
    window->setFont(page_font(10, false, FontFamily::Record));

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(8);

    auto* heading = new QLabel(title);
    heading->setObjectName("history_heading");
    heading->setTextFormat(Qt::PlainText);  // ends in a typed code or name
    heading->setProperty("user_data", QStringList{subject_label});
    heading->setFont(page_font(12, true, FontFamily::Record));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(heading);

    auto* band = new QLabel(tr_text(
        "💡 Οι γραμμές με ανοιχτό μπλε φόντο έχουν συνημμένο αρχείο — κάνε διπλό κλικ πάνω τους για να το ανοίξεις."));
    band->setObjectName("history_band");
    band->setWordWrap(true);
    band->setFont(page_font(9, true, FontFamily::Record));
    band->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 6px;")
                            .arg(RECORD_COLORS.history_band, RECORD_COLORS.history_band_text));
    layout->addWidget(band);

    // A history without contracts ends here, with no table, statement button or footer. A lookup
    // of history_table by name finds nothing in such a window.
    if (rows.empty()) {
        QLabel* empty = make_label(tr_text("Δεν υπάρχουν καταχωρημένα συμφωνητικά ακόμα."), 10, false,
                                   RECORD_COLORS.hint, FontFamily::Record);
        empty->setObjectName("history_empty");
        layout->addWidget(empty);
        layout->addStretch(1);
        window->show();
        return window;
    }

    auto* table = new DataTable(window);
    table->setObjectName("history_table");
    // The second column names the other side of the contract: the tenant in a property's history,
    // the property in a tenant's.
    table->set_headings({"Περίοδος", property_id ? "Ενοικιαστής" : "Ακίνητο", "Αρχικό Ενοίκιο", "Κατάσταση",
                         "Αρχεία"});
    table->set_column(0, 170);
    table->set_column(1, 230);
    table->set_column(2, 110);
    table->set_column(3, 100);
    table->set_column(4, 100);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Registered in this order so that the file background (registered first)
    // combines with any status colour: each tag sets only its own part.
    table->tag_configure(TAG_FILES, QColor(RECORD_COLORS.history_band));
    table->tag_configure(TAG_ACTIVE, QColor(), QColor(RECORD_COLORS.history_active));
    table->tag_configure(TAG_EXPIRED, QColor(), QColor(RECORD_COLORS.history_expired));
    table->tag_configure(TAG_FUTURE, QColor(), QColor(RECORD_COLORS.history_future));

    // Read once before the loop, so all rows are judged against the same day even if midnight
    // passes while the table fills.
    const QDate today = clock_today();
    const QString currency_symbol = get_currency_symbol();
    for (const ContractHistoryRow& row : rows) {
        const QString status = contract_history_status(row.start_date, row.end_date, today);
        QStringList tags{status_tag(status)};
        // A row can carry two tags: an active contract with files gets history_active for its text
        // and history_files for its background.
        if (row.has_files()) tags << TAG_FILES;
        table->insert_row({contract_history_period(row), stored_text(row.other_party),
                           contract_history_rent(row.monthly_rent, currency_symbol),
                           status, row.has_files() ? QStringLiteral("📎 Αρχείο") : QStringLiteral("—")},
                          tags, row.contract_id);
    }
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed and the captured pointers are not used after that.
    QObject::connect(table, &QTreeWidget::itemDoubleClicked, window, [window, table](QTreeWidgetItem*, int) {
        const QVariant id = table->selected_row_data();
        // An invalid variant would turn into the id 0, so it is tested before the conversion.
        if (!id.isValid()) return;
        open_contract_files(window, id.toLongLong());
    });
    layout->addWidget(table, 1);

    QPushButton* statement =
        make_flat_button("Καρτέλα ενοικιαστή", RECORD_COLORS.blue_button, 9, true, RECORD_BUTTON);
    statement->setObjectName("history_statement_button");
    QObject::connect(statement, &QPushButton::clicked, window, [window, table] {
        const QVariant id = table->selected_row_data();
        if (!id.isValid()) {
            show_warning(window, "Καρτέλα ενοικιαστή", "Επίλεξε πρώτα μια εγγραφή από τη λίστα.");
            return;
        }
        show_statement_window(window, id.toLongLong());
    });
    layout->addWidget(statement, 0, Qt::AlignRight);

    QLabel* footer = make_label(tr_text(QStringLiteral("Σύνολο συμφωνητικών: %1  •  📎 = έχει συνημμένα αρχεία — "
                                                       "διπλό κλικ για να τα ανοίξεις")
                                            .arg(rows.size())),
                                9, false, RECORD_COLORS.hint, FontFamily::Record);
    footer->setObjectName("history_footer");
    layout->addWidget(footer);

    window->show();
    return window;
}

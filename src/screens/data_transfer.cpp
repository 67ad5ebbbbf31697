/*
 * Writes all data out to a workbook or CSV files, and brings sheets in through a dialog, with the
 * long jobs run on a worker thread by run_with_progress(). import_data() reads the file and
 * proposes tables, the first step of ImportDialog lets the user match columns to fields, and the
 * second shows what would happen to each row. The combo boxes hold the choices until
 * read_choices() copies them into tables_, from which show_preview() makes preview_.
 * import_good_rows() writes from preview_, so a preview has to succeed first. What a job throws is
 * thrown again on the calling thread, where the messages are shown.
 */
#include "screens/data_transfer.h"

#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/table_view.h"
#include "core/backup.h"
#include "core/data_export.h"
#include "core/sheet_reader.h"
#include "core/translation.h"
#include "database/paths.h"
#include "screens/record_page_look.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <climits>
#include <exception>

namespace {

// Kept in Greek and translated at the point of use, so these constants do not fix a language when
// the program starts.
const QString EXPORT_TITLE = QStringLiteral("Εξαγωγή όλων των δεδομένων");
const QString IMPORT_TITLE = QStringLiteral("Εισαγωγή δεδομένων");
const QString NOT_IMPORTED_TEXT = QStringLiteral("— Δεν εισάγεται —");

// For showing a path only: on Windows "C:/a/b" becomes "C:\a\b".
QString native(const QString& path) { return QDir::toNativeSeparators(path); }
// The message is read as UTF-8, so a job that throws must word its message in that encoding.
QString error_text(const std::exception& e) { return keep_as_typed(QString::fromUtf8(e.what())); }

// The kinds a sheet of one's own can hold, in the order the list shows them.
constexpr DataKind CHOOSABLE_KINDS[] = {DataKind::Properties, DataKind::Tenants, DataKind::Contracts,
                                        DataKind::Payments, DataKind::Expenses};

}  // namespace

// Returns only when the job has ended, while a local event loop keeps the window painting. The job
// runs on another thread, so it must not touch widgets; it may capture the caller's locals by
// reference, because they outlive it. An exception from the job comes out of this call.
void run_with_progress(QWidget* parent, const QString& greek_label, bool cancellable,
                       const std::function<void(const ImportProgress&)>& job) {
    // These three are shared while both threads run: the worker writes done and total, the
    // interface writes cancelled. The exception pointer needs no such care, as it is read only
    // after the worker has ended.
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::exception_ptr failure;

    // A range of 0 to 0 makes the bar a busy indicator. It stays one for a job that reports no
    // total.
    QProgressDialog bar(tr_text(greek_label), QString(), 0, 0, parent);
    bar.setWindowTitle(tr_text(greek_label));
    bar.setWindowModality(Qt::WindowModal);
    // A job that ends within half a second shows no dialog, which avoids a flash on small files.
    bar.setMinimumDuration(500);
    // By default the dialog resets and hides when the value reaches the maximum. A job may report
    // its last record and still have work to do, so both habits are switched off.
    bar.setAutoClose(false);
    bar.setAutoReset(false);
    if (cancellable) {
        // The button's "Cancel" goes through the program's translator.
        bar.setCancelButtonText(QProgressDialog::tr("Cancel"));
        // Cancelling only raises the flag. The job learns of it when its next progress call
        // returns false, and the wait below goes on until the job has really stopped.
        QObject::connect(&bar, &QProgressDialog::canceled, [&] { cancelled = true; });
    } else {
        bar.setCancelButton(nullptr);
    }

    QEventLoop loop;
    QThread* worker = QThread::create([&] {
        try {
            job([&](qint64 d, qint64 t) {
                done = d;
                total = t;
                return !cancelled.load();
            });
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is kept
            // here and thrown again on the caller's side.
            failure = std::current_exception();
        }
    });
    // The loop belongs to the calling thread, so the quit is queued there. A worker that finishes
    // before exec() is reached therefore still ends the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(100);
    // The bar is updated ten times a second from the counters, however often the job reports, so a
    // fast job does not flood the interface with events.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 t = total.load();
        if (t <= 0) return;
        // The dialog counts in int. A total of 4294967294 is twice INT_MAX, so the scale is 0.5:
        // the maximum becomes 2147483647 and 2147483646 done shows as 1073741823. Smaller totals
        // pass unchanged.
        const double scale = t > INT_MAX ? double(INT_MAX) / double(t) : 1.0;
        bar.setMaximum(static_cast<int>(double(t) * scale));
        // The two counters are stored one after the other, so done may already belong to a larger
        // total than the one just read. Taking the smaller keeps the value within the maximum.
        bar.setValue(static_cast<int>(double(std::min(done.load(), t)) * scale));
    });
    tick.start();
    worker->start();
    loop.exec();
    // finished() is emitted shortly before the thread has fully ended, and destroying a QThread
    // that still runs is a fatal error, so the wait must come before the delete. It also makes the
    // stored exception ready to read.
    worker->wait();
    delete worker;
    tick.stop();
    // Closing emits canceled(), which sets the flag once more; the job is over by now, so nothing
    // reads it.
    bar.close();
    // Left to the end, so that the worker is gone and the dialog closed before the caller shows
    // its error.
    if (failure) std::rethrow_exception(failure);
}

void export_all_data(QWidget* parent, bool csv) {
    FileDialogOptions options;
    options.title = file_dialog_text(EXPORT_TITLE);
    options.folder = get_reports_folder();
    QString target;
    if (csv) {
        // CSV asks for a folder, the workbook for a single file name; the same variable then
        // carries either to the job.
        target = ask_folder(parent, options);
    } else {
        // Year, month and day in this order make exports from different days sort by date in the
        // folder.
        options.suggested_name = QStringLiteral("Zelvanor_%1.xlsx").arg(QDate::currentDate().toString("yyyy-MM-dd"));
        options.default_suffix = QStringLiteral("xlsx");
        options.filters = {{QStringLiteral("Excel"), QStringLiteral("*.xlsx")}};
        target = ask_save_file(parent, options);
    }
    // An empty answer means the dialog was cancelled, so the function ends without a message.
    if (target.isEmpty()) return;
    ReportFileResult result;
    try {
        // The progress argument is not used, so the bar stays a busy indicator, and there is no
        // cancel button.
        run_with_progress(parent, EXPORT_TITLE, false, [&](const ImportProgress&) {
            result = csv ? export_all_csv(target) : export_all_xlsx(target);
        });
    } catch (const std::exception& e) {
        // An exception is turned into the same kind of result as a reported failure, so the one
        // branch below shows both.
        result = ReportFileResult::failure(error_text(e));
    }
    if (!result.ok) {
        show_error(parent, EXPORT_TITLE, EXPORT_FAILED_TEXT + u'\n' + result.error);
        return;
    }
    show_info(parent, EXPORT_TITLE, "Τα δεδομένα αποθηκεύτηκαν στο:\n" + keep_as_typed(native(target)));
}

// Returns true only when records were written. Cancelling, a file that cannot be read and a file
// with nothing to import all give false.
bool import_data(QWidget* parent) {
    FileDialogOptions options;
    options.title = file_dialog_text(IMPORT_TITLE);
    options.filters = {{file_dialog_text("Λογιστικά φύλλα"), QStringLiteral("*.xlsx *.ods *.csv *.txt")},
                       {file_dialog_text("Όλα τα αρχεία"), QStringLiteral("*")}};
    const QString path = ask_open_file(parent, options);
    if (path.isEmpty()) return false;
    SheetFile file;
    std::vector<ImportTable> tables;
    try {
        // Reading and matching both run on the worker. The tables are planned only for a file that
        // was read, so file.ok has to be looked at before an empty list is taken to mean there is
        // nothing to import.
        run_with_progress(parent, IMPORT_TITLE, false, [&](const ImportProgress&) {
            file = read_sheet_file(path);
            if (file.ok) tables = plan_import_tables(file);
        });
    } catch (const std::exception& e) {
        show_error(parent, IMPORT_TITLE, error_text(e));
        return false;
    }
    if (!file.ok) {
        show_error(parent, IMPORT_TITLE, file.error);
        return false;
    }
    if (tables.empty()) {
        show_warning(parent, IMPORT_TITLE, IMPORT_NOTHING_TEXT);
        return false;
    }
    ImportDialog dialog(std::move(tables), parent);
    dialog.exec();
    // The answer of exec() is not used: written() is set by import_good_rows() after a successful
    // import, however the dialog was then closed.
    return dialog.written() > 0;
}

// ---- The dialog -----------------------------------------------------------------

ImportDialog::ImportDialog(std::vector<ImportTable> tables, QWidget* parent)
    : QDialog(parent), tables_(std::move(tables)) {
    setObjectName("import_dialog");
    setWindowTitle(tr_text(IMPORT_TITLE));
    // The rule names this dialog's object, so the message boxes opened on top of it do not take
    // over its background.
    setStyleSheet(QStringLiteral("QDialog#import_dialog { background: %1; }").arg(COLORS.value("background")));
    resize(980, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    steps_ = new QStackedWidget;
    // The order gives the steps their index, 0 for the mapping and 1 for the preview, which
    // on_preview_step(), show_preview() and back_to_mapping() rely on.
    steps_->addWidget(build_mapping_step());
    steps_->addWidget(build_preview_step());
    layout->addWidget(steps_);
}

QWidget* ImportDialog::build_mapping_step() {
    auto* step = new QWidget;
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(make_label(tr_text("Αντιστοίχιση στηλών"), 14, true, color("title")));
    layout->addWidget(wrapped(make_label(tr_text("Διάλεξε για κάθε στήλη του αρχείου το πεδίο που συμπληρώνει. "
                                                 "Τα πεδία με * είναι υποχρεωτικά."),
                                         9, false, color("muted"))));
    sheet_tabs_ = new QTabWidget;
    sheet_tabs_->setObjectName("import_sheet_tabs");
    // Sized before the loop because fill_mapping() reaches its entry by index. The kind boxes and
    // grid holders are appended instead, one for each table, so their index is also the table's
    // number.
    field_combos_.resize(tables_.size());
    for (int t = 0; t < table_count(); ++t) {
        const ImportTable& table = tables_[static_cast<size_t>(t)];
        auto* page = new QWidget;
        auto* page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(12, 10, 12, 10);
        auto* kind_row = new QHBoxLayout;
        kind_row->addWidget(make_label(tr_text("Είδος εγγραφών:"), 10, true, color("text")));
        auto* kind = new QComboBox;
        kind->setObjectName(QStringLiteral("import_kind_%1").arg(t));
        // The kind is stored as the item's data, so a choice is read back from it whatever the
        // language or the order of the list.
        for (const DataKind k : CHOOSABLE_KINDS)
            kind->addItem(tr_text(QString::fromUtf8(data_table(k).heading)), static_cast<int>(k));
        // This kind is not offered for choosing. It is added only when the table already has it,
        // so that findData() below can select it.
        if (table.kind == DataKind::RentPeriods)
            kind->addItem(tr_text(QString::fromUtf8(data_table(DataKind::RentPeriods).heading)),
                          static_cast<int>(DataKind::RentPeriods));
        // Set before the signal is connected; otherwise opening the dialog would match the
        // headings again and replace the mapping the file came with.
        kind->setCurrentIndex(kind->findData(static_cast<int>(table.kind)));
        // A file exported by the program has its columns recognised by code, so neither its kind
        // nor its fields can be changed.
        kind->setEnabled(!table.own_file);
        kind_combos_.push_back(kind);
        kind_row->addWidget(kind);
        kind_row->addStretch(1);
        page_layout->addLayout(kind_row);
        if (table.own_file)
            page_layout->addWidget(wrapped(make_label(
                tr_text("Αρχείο εξαγωγής του προγράμματος: οι στήλες αναγνωρίστηκαν από τους κωδικούς τους."), 9,
                false, color("muted"))));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        page_layout->addWidget(scroll, 1);
        auto* grid_holder = new QWidget;
        mapping_grids_.push_back(grid_holder);
        scroll->setWidget(grid_holder);
        sheet_tabs_->addTab(page, keep_as_typed(table.sheet_name).isEmpty() ? QStringLiteral("-") : table.sheet_name);
        fill_mapping(t);
        connect(kind, &QComboBox::currentIndexChanged, this, [this, t] {
            // Another kind: the headings are matched again to its fields.
            ImportTable& changed = tables_[static_cast<size_t>(t)];
            changed.kind = static_cast<DataKind>(kind_combos_[static_cast<size_t>(t)]->currentData().toInt());
            changed.mapping.clear();
            QSet<QString> taken;
            for (const QString& h : changed.headings) {
                QString code = match_heading(changed.kind, h);
                // A field can be filled by one column only. When two headings match the same code,
                // the first keeps it and the second is left as not imported.
                if (taken.contains(code)) code.clear();
                if (!code.isEmpty()) taken.insert(code);
                // An empty code is added too, so the mapping has one entry for each heading and
                // the index of a column stays the same in both lists.
                changed.mapping << code;
            }
            fill_mapping(t);
        });
    }
    layout->addWidget(sheet_tabs_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = make_flat_button("Άκυρο", GREY_BUTTON, 10, true, SETTINGS_BUTTON);
    cancel->setObjectName("import_cancel_button");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* next = make_flat_button("Προεπισκόπηση", BLUE_BUTTON, 10, true, SETTINGS_BUTTON);
    next->setObjectName("import_preview_button");
    connect(next, &QPushButton::clicked, this, &ImportDialog::show_preview);
    buttons->addWidget(cancel);
    buttons->addWidget(next);
    layout->addLayout(buttons);
    return step;
}

// Builds the rows of one table's tab from its headings and mapping. It runs once when the tab is
// made and again after each change of kind.
void ImportDialog::fill_mapping(int t) {
    const ImportTable& table = tables_[static_cast<size_t>(t)];
    QWidget* holder = mapping_grids_[static_cast<size_t>(t)];
    // A fresh grid each time the kind changes.
    for (QObject* child : holder->children())
        if (child->isWidgetType()) delete child;
    // A widget takes a new layout only when it has none. On the first call there is nothing here,
    // and deleting null does nothing.
    delete holder->layout();
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    grid->addWidget(make_label(tr_text("Στήλη του αρχείου"), 10, true, color("text")), 0, 0);
    grid->addWidget(make_label(tr_text("Πεδίο"), 10, true, color("text")), 0, 1);
    grid->addWidget(make_label(tr_text("Πρώτες τιμές"), 10, true, color("text")), 0, 2);
    auto& combos = field_combos_[static_cast<size_t>(t)];
    // The old pointers must go before the new boxes are added: read_choices() and field_combo()
    // count the entries as columns, starting at 0.
    combos.clear();
    const auto& rows = table.sheet->rows;
    for (qsizetype c = 0; c < table.headings.size(); ++c) {
        QLabel* heading = make_label(QString(), 10, false, color("title"));
        // The format is set before the text, so a heading such as "<b>Rent</b>" shows its tags as
        // typed and is not taken for markup.
        heading->setTextFormat(Qt::PlainText);
        // A column without a heading is shown by its number counted from 1: index 2 becomes "(3)".
        heading->setText(table.headings.at(c).isEmpty() ? QStringLiteral("(%1)").arg(c + 1) : table.headings.at(c));
        grid->addWidget(heading, static_cast<int>(c) + 1, 0);
        auto* field = new QComboBox;
        field->setObjectName(QStringLiteral("import_field_%1_%2").arg(t).arg(c));
        // The first entry carries an empty code, which read_choices() copies into the mapping to
        // mean that the column is left out.
        field->addItem(tr_text(NOT_IMPORTED_TEXT), QString());
        for (const ImportField& f : import_fields(table.kind)) {
            // The record number is a field only for the program's own files, so a sheet of the
            // user's does not offer it.
            if (f.code == u"id" && !table.own_file) continue;
            field->addItem(tr_text(f.heading) + (f.required ? QStringLiteral(" *") : QString()), f.code);
        }
        // The mapping may be shorter than the headings; the columns beyond it start as not
        // imported.
        const QString code = c < table.mapping.size() ? table.mapping.at(c) : QString();
        const int index = field->findData(code);
        // findData() gives -1 for a code the chosen kind does not have, and the column then falls
        // back to the first entry.
        field->setCurrentIndex(index >= 0 ? index : 0);
        field->setEnabled(!table.own_file);
        set_width_chars(field, 30, 40);
        combos.push_back(field);
        grid->addWidget(field, static_cast<int>(c) + 1, 1);
        // A few values of the column, so that the user sees what it holds.
        QStringList samples;
        // Collects up to three values, passing over null cells and rows too short to have this
        // column. A column holding A, null, B, C, D shows "A · B · C". The search stops at the
        // third, so a well-filled sheet is not read to its end.
        for (int r = table.first_data_row; r < static_cast<int>(rows.size()) && samples.size() < 3; ++r) {
            const QVariantList& cells = rows[static_cast<size_t>(r)];
            if (c >= cells.size() || cells.at(c).isNull()) continue;
            const QVariant& v = cells.at(c);
            samples << (v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy") : v.toString());
        }
        QLabel* sample = make_label(QString(), 9, false, color("muted"));
        sample->setTextFormat(Qt::PlainText);
        // Long values are cut at 80 characters in all, as this is only a hint of the column's
        // content.
        sample->setText(samples.join(QStringLiteral(" · ")).left(80));
        grid->addWidget(sample, static_cast<int>(c) + 1, 2);
    }
    grid->setColumnStretch(2, 1);
    // The captions take row 0 and the columns rows 1 to n, so row n + 1 is empty and takes the
    // spare height: with 5 headings that is row 6.
    grid->setRowStretch(static_cast<int>(table.headings.size()) + 1, 1);
}

// Copies the choices from the boxes into tables_. Files of the program's own are passed over, so
// the mapping they were read with stands.
void ImportDialog::read_choices() {
    for (int t = 0; t < table_count(); ++t) {
        ImportTable& table = tables_[static_cast<size_t>(t)];
        if (table.own_file) continue;
        table.kind = static_cast<DataKind>(kind_combos_[static_cast<size_t>(t)]->currentData().toInt());
        table.mapping.clear();
        // One code for each column, in column order, empty where nothing is to be imported.
        for (QComboBox* field : field_combos_[static_cast<size_t>(t)]) table.mapping << field->currentData().toString();
    }
}

QComboBox* ImportDialog::kind_combo(int table) const { return kind_combos_.at(static_cast<size_t>(table)); }

// at() throws std::out_of_range for a table or column that does not exist.
QComboBox* ImportDialog::field_combo(int table, int column) const {
    return field_combos_.at(static_cast<size_t>(table)).at(static_cast<size_t>(column));
}

QWidget* ImportDialog::build_preview_step() {
    auto* step = new QWidget;
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(make_label(tr_text("Προεπισκόπηση εισαγωγής"), 14, true, color("title")));
    summary_ = make_label(QString(), 10, false, color("text"));
    summary_->setObjectName("import_summary");
    // The summary is set as plain text, so nothing in it is read as markup.
    summary_->setTextFormat(Qt::PlainText);
    layout->addWidget(summary_);
    layout->addWidget(wrapped(make_label(tr_text("Δεν έχει γραφτεί τίποτα ακόμη. Οι γραμμές που απορρίφθηκαν ή "
                                                 "διαφέρουν από υπάρχουσες εγγραφές δεν εισάγονται."),
                                         9, false, color("muted"))));
    preview_table_ = new DataTableView({"Φύλλο", "Γραμμή", "Είδος", "Αποτέλεσμα", "Αιτία"});
    preview_table_->setObjectName("import_preview_table");
    preview_table_->set_column(0, 130, false);
    preview_table_->set_column(1, 70, false);
    preview_table_->set_column(2, 130, false);
    preview_table_->set_column(3, 170, false);
    preview_table_->set_column(4, 380, true, Qt::AlignLeft | Qt::AlignVCenter);
    // The tag names have to match the codes outcome_code() gives, which show_preview() puts on the
    // rows; a row with another code would have no colour from here.
    preview_table_->tag_configure("new", COLORS.value("green_bg"));
    preview_table_->tag_configure("same", COLORS.value("blue_bg"));
    preview_table_->tag_configure("conflicting", COLORS.value("yellow_bg"));
    preview_table_->tag_configure("refused", COLORS.value("red_bg"));
    layout->addWidget(preview_table_, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* back = make_flat_button("Πίσω", GREY_BUTTON, 10, true, SETTINGS_BUTTON);
    back->setObjectName("import_back_button");
    connect(back, &QPushButton::clicked, this, &ImportDialog::back_to_mapping);
    buttons->addWidget(back);
    buttons->addStretch(1);
    QPushButton* nothing = make_flat_button("Καμία εισαγωγή", RED_BUTTON, 10, true, SETTINGS_BUTTON);
    nothing->setObjectName("import_nothing_button");
    connect(nothing, &QPushButton::clicked, this, &QDialog::reject);
    import_button_ = make_flat_button("Εισαγωγή των καλών γραμμών", GREEN_BUTTON, 10, true, SETTINGS_BUTTON);
    import_button_->setObjectName("import_rows_button");
    connect(import_button_, &QPushButton::clicked, this, &ImportDialog::import_good_rows);
    buttons->addWidget(nothing);
    buttons->addWidget(import_button_);
    layout->addLayout(buttons);
    return step;
}

bool ImportDialog::on_preview_step() const { return steps_->currentIndex() == 1; }

// Returns true only when the preview step is showing. After a cancel or an error the dialog stays
// on the mapping with the choices as they were.
bool ImportDialog::show_preview() {
    // Has to come first: the preview is worked out from tables_, not from the boxes on the screen.
    read_choices();
    // The result is gathered in a local and moved to preview_ only after success, so a cancelled
    // or failed run leaves the earlier preview whole.
    ImportPreview preview;
    try {
        run_with_progress(this, "Προεπισκόπηση εισαγωγής", true,
                          [&](const ImportProgress& progress) { preview = preview_import(tables_, progress); });
    } catch (const ImportCancelled&) {
        // The user asked for this, so no message follows.
        return false;
    } catch (const std::exception& e) {
        show_error(this, IMPORT_TITLE, error_text(e));
        return false;
    }
    preview_ = std::move(preview);
    QVector<TableRow> rows;
    rows.reserve(static_cast<qsizetype>(preview_.rows.size()));
    for (const PreviewRow& r : preview_.rows) {
        TableRow row;
        row.values = {stored_text(r.sheet), r.row, QString::fromUtf8(data_table(r.kind).heading),
                      outcome_text(r.outcome), stored_text(preview_reason_text(r))};
        row.tags = {outcome_code(r.outcome)};
        rows.push_back(std::move(row));
    }
    preview_table_->set_rows(std::move(rows));
    summary_->setText(tr_text("Νέες:") + u' ' + QString::number(preview_.new_rows) + QStringLiteral("   ·   ") +
                      tr_text("Ίδιες με υπάρχουσες:") + u' ' + QString::number(preview_.same_rows) +
                      QStringLiteral("   ·   ") + tr_text("Διαφέρουν:") + u' ' +
                      QString::number(preview_.conflicting_rows) + QStringLiteral("   ·   ") +
                      tr_text("Απορρίφθηκαν:") + u' ' + QString::number(preview_.refused_rows));
    // Only new rows are imported. A file with 12 rows that all match existing records has none, so
    // the button stays off.
    import_button_->setEnabled(preview_.new_rows > 0);
    steps_->setCurrentIndex(1);
    return true;
}

// Going back keeps the boxes as they were. The old preview_ stays too, but the import button is on
// the other step, and the way there makes a new preview.
void ImportDialog::back_to_mapping() { steps_->setCurrentIndex(0); }

// Writes from the stored preview, so what is imported is what the user has seen. Cancelling or
// failing returns false and leaves the dialog open on the preview, where the import can be tried
// again.
bool ImportDialog::import_good_rows() {
    ImportResult result;
    try {
        run_with_progress(this, IMPORT_TITLE, true,
                          [&](const ImportProgress& progress) { result = apply_import(preview_, progress); });
    } catch (const ImportCancelled&) {
        show_info(this, IMPORT_TITLE, "Η εισαγωγή ακυρώθηκε. Δεν γράφτηκε τίποτα.");
        return false;
    } catch (const BackupError& e) {
        // Handlers are tried in order, so this one stands before std::exception. Its message is
        // shown by itself, without the sentence that the general failure puts in front.
        show_error(this, IMPORT_TITLE, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        show_error(this, IMPORT_TITLE, "Η εισαγωγή απέτυχε. Δεν γράφτηκε τίποτα.\n" + error_text(e));
        return false;
    }
    // Set only after a successful import; import_data() takes its answer from this count.
    written_ = result.written;
    show_info(this, IMPORT_TITLE,
              tr_text("Εισήχθησαν εγγραφές:") + u' ' + QString::number(result.written) + u'\n' +
                  tr_text("Backup πριν από την εισαγωγή:") + u'\n' + keep_as_typed(native(result.backup_path)));
    // The dialog closes after the message, so the user first sees the count and where the backup
    // was saved.
    accept();
    return true;
}

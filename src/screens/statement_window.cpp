/*
 * Shows the account of one contract's tenant in a window of its own: charges and payments month by
 * month with a running balance, for a span of months the user can change. The Statement loaded
 * last is the shared state: the table, the summary figures and both exports read it, so what is
 * exported is what was loaded, not months typed since. A second job writes a PDF for each tenancy
 * whose balance is over a typed amount; it runs on a worker thread that gets copies of its inputs
 * and answers through a future. The window has to be built before it is loaded, and it is shown
 * only if loading found a contract.
 */
#include "screens/statement_window.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/statement_pdf.h"
#include "app/table_view.h"
#include "core/colors.h"
#include "core/fonts.h"
#include "core/payment_rules.h"
#include "core/statement_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/payments.h"
#include "database/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include <atomic>
#include <memory>

namespace {

const QString STATEMENT_WINDOW_TITLE = QStringLiteral("Καρτέλα ενοικιαστή");
// The tag names tie the two halves together: build() gives each one its colours and fill_table()
// puts one on each row, so a new tag needs both.
const QString TAG_MONTH = QStringLiteral("statement_month");
const QString TAG_PAYMENT = QStringLiteral("statement_payment");
const QString TAG_OUTSIDE = QStringLiteral("statement_outside");
const QString TAG_UNASSIGNED = QStringLiteral("statement_unassigned");

// What the batch did: how many files it wrote of how many, and why it stopped.
struct BatchOutcome {
    // Counts PDFs finished in the temporary folder, before any is moved to the user's. If the
    // fourth of ten fails, written is 3 and total is 10, and the message reads 3 of 10.
    int written = 0;
    // Stays 0 until the statements have been loaded, so an error while loading is reported as 0 of
    // 0.
    int total = 0;
    // Never set together with an error: either one ends the writing loop, and a cancelled batch
    // skips the moving step that could still fail.
    bool cancelled = false;
    // Empty means nothing went wrong; batch_finished() looks at it before it looks at cancelled.
    QString error;
};

class StatementWindow : public QWidget {
public:
    StatementWindow(QWidget* parent, qint64 contract_id);
    bool load();
    ~StatementWindow() override;

private:
    void build();
    void refresh();
    void fill_table();
    void export_pdf();
    void export_xlsx();
    void start_batch();
    void batch_finished();

    qint64 contract_id_;
    // Replaced as a whole by refresh(). If loading throws, the assignment does not happen and the
    // earlier statement stays, in step with the rows still on screen.
    Statement statement_;
    StatementParties parties_;
    // Read once when the window is made, so every amount in the window carries the same symbol
    // while it is open.
    QString symbol_;

    QLabel* heading_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QCheckBox* tenancy_ = nullptr;
    DataTableView* table_ = nullptr;
    QLabel* opening_ = nullptr;
    QLabel* charged_ = nullptr;
    QLabel* paid_ = nullptr;
    QLabel* closing_ = nullptr;
    QLabel* deposit_ = nullptr;
    QLineEdit* threshold_ = nullptr;
    QPushButton* batch_button_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Also the mark of a running batch: start_batch() does nothing while it is set, and
    // batch_finished() sets it back to null to let the next one start.
    QFutureWatcher<BatchOutcome>* watcher_ = nullptr;
    // Shared with the worker, which holds its own reference. Null until the first batch, and made
    // anew for each one so that an earlier cancel cannot stop a later batch.
    std::shared_ptr<std::atomic<bool>> cancel_flag_;
    // Kept for the closing message, because BatchOutcome does not carry the folder.
    QString batch_folder_;
};

StatementWindow::StatementWindow(QWidget* parent, qint64 contract_id)
    : QWidget(parent, Qt::Window), contract_id_(contract_id), symbol_(get_currency_symbol()) {
    setObjectName(QStringLiteral("statement_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(page_font(10));
    build();
}

// Closing the window in the middle of a batch cancels it and blocks until the worker returns. The
// worker reads the flag before each file, so the wait lasts at least until the PDF in hand is
// written.
StatementWindow::~StatementWindow() {
    if (watcher_ && watcher_->isRunning()) {
        cancel_flag_->store(true);
        watcher_->waitForFinished();
    }
}

// Puts a small caption in row 0 and the figure in row 1 of the same column. Returns the figure's
// label, still empty, for fill_table() to fill.
QLabel* summary_figure(QGridLayout* grid, int column, const QString& greek, const char* name, QWidget* parent) {
    grid->addWidget(make_label(tr_text(greek), 9, false, COLORS.value("muted"), FontFamily::Page, parent), 0, column);
    QLabel* value = make_label(QString(), 12, true, COLORS.value("title"), FontFamily::Page, parent);
    value->setObjectName(QString::fromLatin1(name));
    grid->addWidget(value, 1, column);
    return value;
}

void StatementWindow::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    heading_ = make_label(QString(), 13, true, COLORS.value("title"), FontFamily::Page, this);
    heading_->setObjectName(QStringLiteral("statement_heading"));
    heading_->setTextFormat(Qt::PlainText);
    layout->addWidget(heading_);

    auto* controls = new QHBoxLayout();
    controls->setSpacing(8);
    // Makes one caption and month field, in which Enter reloads the statement just as the show
    // button does. Typing alone changes nothing until then.
    const auto month_field = [&](const QString& greek, const char* name) {
        controls->addWidget(make_label(tr_text(greek), 10, false, COLORS.value("text"), FontFamily::Page, this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(QStringLiteral("MM/YYYY"));
        set_width_chars(edit, 8);
        connect(edit, &QLineEdit::returnPressed, this, [this] { refresh(); });
        controls->addWidget(edit);
        return edit;
    };
    from_ = month_field("Από μήνα", "statement_from");
    to_ = month_field("Έως μήνα", "statement_to");
    tenancy_ = new QCheckBox(tr_text("Όλη η μίσθωση (και οι ανανεώσεις)"), this);
    tenancy_->setObjectName(QStringLiteral("statement_tenancy"));
    // Checked before the signal is connected. The other way round, toggled would call refresh()
    // here, while the month fields are still empty and the table does not exist.
    tenancy_->setChecked(true);
    connect(tenancy_, &QCheckBox::toggled, this, [this] { refresh(); });
    controls->addWidget(tenancy_);
    QPushButton* show = make_flat_button("Εμφάνιση", BLUE_BUTTON, 10, true);
    show->setObjectName(QStringLiteral("statement_refresh"));
    connect(show, &QPushButton::clicked, this, [this] { refresh(); });
    controls->addWidget(show);
    controls->addStretch(1);
    QPushButton* pdf = make_flat_button("Εξαγωγή PDF", RED_BUTTON, 10, true);
    pdf->setObjectName(QStringLiteral("statement_pdf"));
    connect(pdf, &QPushButton::clicked, this, [this] { export_pdf(); });
    controls->addWidget(pdf);
    QPushButton* xlsx = make_flat_button("Εξαγωγή Excel", GREEN_BUTTON, 10, true);
    xlsx->setObjectName(QStringLiteral("statement_xlsx"));
    connect(xlsx, &QPushButton::clicked, this, [this] { export_xlsx(); });
    controls->addWidget(xlsx);
    layout->addLayout(controls);

    QFrame* summary = make_card(QStringLiteral("statement_summary"), CardLook{COLORS.value("blue_bg"), QString(), 6}, this);
    auto* grid = new QGridLayout(summary);
    grid->setContentsMargins(14, 8, 14, 8);
    grid->setHorizontalSpacing(28);
    opening_ = summary_figure(grid, 0, "Υπόλοιπο έναρξης", "statement_opening", summary);
    charged_ = summary_figure(grid, 1, "Χρεώσεις", "statement_charged", summary);
    paid_ = summary_figure(grid, 2, "Πληρωμές", "statement_paid", summary);
    closing_ = summary_figure(grid, 3, "Υπόλοιπο λήξης", "statement_closing", summary);
    deposit_ = summary_figure(grid, 4, "Εγγύηση που κρατείται", "statement_deposit", summary);
    // The empty sixth column takes the spare width, so the five figures stay together on the left.
    grid->setColumnStretch(5, 1);
    layout->addWidget(summary);

    table_ = new DataTableView(statement_headings(), this);
    table_->setObjectName(QStringLiteral("statement_table"));
    // One width for each of the ten columns, in the order in which fill_table() lists a row's
    // values. They add up to 1160, which fits the 1172 left of the 1200 wide window after its side
    // margins of 14.
    const int widths[] = {80, 115, 200, 95, 85, 120, 95, 100, 130, 140};
    for (int c = 0; c < 10; ++c) table_->set_column(c, widths[c], c == 2);
    table_->tag_configure(TAG_MONTH, QColor(COLORS.value("card")), QColor(COLORS.value("title")));
    table_->tag_configure(TAG_PAYMENT, QColor(SLATE_50), QColor(COLORS.value("muted")));
    table_->tag_configure(TAG_OUTSIDE, QColor(GRAY_200), QColor(COLORS.value("title")));
    table_->tag_configure(TAG_UNASSIGNED, QColor(COLORS.value("yellow_bg")), QColor(COLORS.value("title")));
    layout->addWidget(table_, 1);

    auto* batch = new QHBoxLayout();
    batch->setSpacing(8);
    batch->addWidget(make_label(tr_text("Καρτέλες όλων των μισθώσεων με υπόλοιπο πάνω από"), 10, false,
                                COLORS.value("text"), FontFamily::Page, this));
    threshold_ = new QLineEdit(QStringLiteral("0"), this);
    threshold_->setObjectName(QStringLiteral("statement_threshold"));
    set_width_chars(threshold_, 10);
    batch->addWidget(threshold_);
    batch_button_ = make_flat_button("Δημιουργία PDF σε φάκελο", SLATE_BUTTON, 10, true);
    batch_button_->setObjectName(QStringLiteral("statement_batch"));
    connect(batch_button_, &QPushButton::clicked, this, [this] { start_batch(); });
    batch->addWidget(batch_button_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("statement_batch_progress"));
    progress_->setVisible(false);
    batch->addWidget(progress_, 1);
    cancel_ = make_flat_button("Ακύρωση", GREY_BUTTON, 10, false);
    cancel_->setObjectName(QStringLiteral("statement_batch_cancel"));
    cancel_->setVisible(false);
    // Only raises the flag; the batch ends when the worker next reads it. The button is disabled
    // meanwhile so that the click is seen to have worked, and start_batch() enables it again.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (cancel_flag_) cancel_flag_->store(true);
        cancel_->setEnabled(false);
    });
    batch->addWidget(cancel_);
    batch->addStretch(1);
    layout->addLayout(batch);
}

// Fills the month fields with the default span and then lets refresh() read them back, so the
// first load passes the same checks as later ones. month_text() must therefore write what
// parse_month() accepts.
bool StatementWindow::load() {
    try {
        SQLite::Database db = get_connection();
        const Portfolio portfolio = load_portfolio(db);
        // The true goes with the tenancy checkbox, which build() leaves checked; if one starts
        // differently, the other has to follow.
        const auto [from, to] = default_statement_range(portfolio, contract_id_, true, clock_today());
        from_->setText(month_text(from));
        to_->setText(month_text(to));
        parties_ = load_statement_parties(contract_id_);
    } catch (const std::exception& e) {
        // Shown over the parent, because this window is not on screen yet.
        show_error(parentWidget(), STATEMENT_WINDOW_TITLE, QString::fromUtf8(e.what()));
        return false;
    }
    const QString about = parties_.tenant + (parties_.property.isEmpty() ? QString() : " — " + parties_.property);
    setWindowTitle(tr_text(STATEMENT_WINDOW_TITLE) + " — " + tr_stored_text(about));
    heading_->setText(tr_text(STATEMENT_WINDOW_TITLE) + " — " + tr_stored_text(about));
    setProperty("user_data", QStringList{parties_.tenant, parties_.property});
    heading_->setProperty("user_data", QStringList{parties_.tenant, parties_.property});
    refresh();
    // refresh() returns nothing, so success is read from the statement: it starts without contract
    // ids and gets them only from a load that found the contract.
    return !statement_.contract_ids.empty();
}

void StatementWindow::refresh() {
    const QDate from = parse_month(from_->text());
    const QDate to = parse_month(to_->text());
    if (!from.isValid() || !to.isValid()) {
        show_warning(this, STATEMENT_WINDOW_TITLE, "Οι μήνες γράφονται ΜΜ/ΕΕΕΕ.");
        return;
    }
    // Equal months pass: 03/2024 to 03/2024 is a statement of one month.
    if (from > to) {
        show_warning(this, STATEMENT_WINDOW_TITLE, "Ο πρώτος μήνας είναι μετά τον τελευταίο.");
        return;
    }
    try {
        statement_ = load_statement(contract_id_, from, to, tenancy_->isChecked());
    } catch (const std::exception& e) {
        show_error(this, STATEMENT_WINDOW_TITLE, QString::fromUtf8(e.what()));
        return;
    }
    if (statement_.contract_ids.empty()) {
        show_warning(this, STATEMENT_WINDOW_TITLE, "Το συμφωνητικό δεν υπάρχει πια.");
        return;
    }
    fill_table();
}

void StatementWindow::fill_table() {
    // A missing amount gives an empty cell, while an amount of 0 is still written as money.
    const auto money = [this](const std::optional<double>& value) -> QVariant {
        return value ? stored_text(format_money(*value, symbol_)) : QVariant(QString());
    };
    const auto translate = [](const QString& greek) { return tr_text(greek); };
    QVector<TableRow> rows;
    for (const StatementRow& line : statement_lines(statement_)) {
        TableRow row;
        // The heading over the unassigned payments has text in the third, wide column only and no
        // amounts, so it skips the rest of the loop.
        if (line.kind == StatementLineKind::UnassignedHeading) {
            row.values = {QVariant(QString()), QVariant(QString()), STATEMENT_UNASSIGNED_HEADING};
            row.tags = {TAG_UNASSIGNED};
            rows.push_back(row);
            continue;
        }
        QVariant details = QString();
        // A payment's details come first; a line without a payment says so when its month is not
        // owed, and an owed month leaves the cell empty.
        if (line.payment) details = stored_text(statement_payment_details(*line.payment, translate));
        else if (!line.owed) details = STATEMENT_NOT_OWED;
        row.values = {stored_text(line.month), stored_text(line.contract), details, money(line.rent),
                      money(line.increase), money(line.duty), money(line.charge), money(line.paid),
                      money(line.balance), money(line.running)};
        // Month lines get one of two looks, depending on whether the month is owed. Kinds not
        // named here fall to the unassigned look, and so would a kind added later.
        switch (line.kind) {
        case StatementLineKind::Month: row.tags = {line.owed ? TAG_MONTH : TAG_OUTSIDE}; break;
        case StatementLineKind::Payment: row.tags = {TAG_PAYMENT}; break;
        default: row.tags = {TAG_UNASSIGNED}; break;
        }
        rows.push_back(row);
    }
    table_->set_rows(std::move(rows));
    const StatementSummary& s = statement_.summary;
    opening_->setText(format_money(s.opening, symbol_));
    charged_->setText(format_money(s.charged, symbol_));
    paid_->setText(format_money(s.paid, symbol_));
    closing_->setText(format_money(s.closing, symbol_));
    deposit_->setText(format_money(statement_.deposit_held, symbol_));
}

void StatementWindow::export_pdf() {
    FileDialogOptions options;
    options.title = tr_text("Εξαγωγή PDF");
    options.folder = get_reports_folder();
    options.suggested_name = statement_file_name(statement_, "pdf");
    options.default_suffix = ".pdf";
    options.filters = {{"PDF", "*.pdf"}};
    const QString path = ask_save_file(this, options);
    // An empty path means the user closed the file dialog, so nothing is written and no message is
    // shown.
    if (path.isEmpty()) return;
    const PdfResult written = write_statement_pdf(statement_, parties_, path);
    if (!written) {
        show_error(this, STATEMENT_WINDOW_TITLE, written.error);
        return;
    }
    show_info(this, STATEMENT_WINDOW_TITLE, tr_text("Το PDF αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
    // The file is already saved at this point, so a failure here concerns only the opening of it
    // and gets its own message.
    if (const ShellResult opened = open_path_or_browser(path); !opened) show_error(this, STATEMENT_WINDOW_TITLE, opened.error);
}

void StatementWindow::export_xlsx() {
    FileDialogOptions options;
    options.title = tr_text("Εξαγωγή Excel");
    options.folder = get_reports_folder();
    options.suggested_name = statement_file_name(statement_, "xlsx");
    options.default_suffix = ".xlsx";
    options.filters = {{"Excel", "*.xlsx"}};
    const QString path = ask_save_file(this, options);
    if (path.isEmpty()) return;
    const ReportFileResult written = write_statement_xlsx(statement_, parties_, path);
    if (!written) {
        show_error(this, STATEMENT_WINDOW_TITLE, tr_text("Το αρχείο Excel δεν αποθηκεύτηκε.") + "\n\n" + written.error);
        return;
    }
    show_info(this, STATEMENT_WINDOW_TITLE, tr_text("Το Excel αποθηκεύτηκε:") + "\n" + keep_as_typed(QDir::toNativeSeparators(path)));
}

// Checks the amount and asks for the folder before it changes any state, so leaving early at
// either point keeps the window as it was.
void StatementWindow::start_batch() {
    if (watcher_) return;
    const std::optional<double> threshold = parse_money(threshold_->text());
    if (!threshold) {
        show_warning(this, STATEMENT_WINDOW_TITLE, "Το ποσό δεν είναι αριθμός.");
        threshold_->setFocus();
        return;
    }
    FileDialogOptions options;
    options.title = tr_text("Φάκελος για τις καρτέλες");
    options.folder = get_reports_folder();
    const QString folder = ask_folder(this, options);
    if (folder.isEmpty()) return;
    batch_folder_ = folder;
    register_greek_pdf_font();  // on this thread, before the files are written on another
    cancel_flag_ = std::make_shared<std::atomic<bool>>(false);
    // A range of 0 to 0 makes the bar show a busy state. It lasts until the worker knows how many
    // statements there are and sends the real range.
    progress_->setRange(0, 0);
    progress_->setValue(0);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    cancel_->setEnabled(true);
    batch_button_->setEnabled(false);
    watcher_ = new QFutureWatcher<BatchOutcome>(this);
    // The signals are connected before setFuture(), so that a batch that ends at once cannot
    // finish unnoticed.
    connect(watcher_, &QFutureWatcher<BatchOutcome>::progressRangeChanged, progress_, &QProgressBar::setRange);
    connect(watcher_, &QFutureWatcher<BatchOutcome>::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher_, &QFutureWatcher<BatchOutcome>::finished, this, [this] { batch_finished(); });
    // Local copies for the worker. It captures neither the window nor its fields, which belong to
    // the window's thread, and its share in the flag keeps the flag alive as long as it runs.
    const auto flag = cancel_flag_;
    const double above = *threshold;
    const QDate today = clock_today();
    // Each way out of this function adds one outcome to the promise first, since that is where
    // batch_finished() gets its message from. Errors are carried as text in the outcome.
    watcher_->setFuture(QtConcurrent::run([flag, above, today, folder](QPromise<BatchOutcome>& promise) {
        BatchOutcome outcome;
        std::vector<Statement> statements;
        try {
            statements = load_tenancy_statements_above(above, today);
        } catch (const std::exception& e) {
            outcome.error = QString::fromUtf8(e.what());
            promise.addResult(outcome);
            return;
        }
        outcome.total = static_cast<int>(statements.size());
        // Written aside and put into the folder only when all of them are
        // done: a cancelled or failed batch leaves the folder as it was.
        QTemporaryDir work;
        // The temporary folder is deleted with its contents when work goes out of scope, so PDFs
        // of a stopped batch need no clean-up of their own.
        if (!work.isValid()) {
            outcome.error = work.errorString();
            promise.addResult(outcome);
            return;
        }
        promise.setProgressRange(0, outcome.total);
        for (const Statement& statement : statements) {
            // Read once before each file, so a PDF already begun is completed and counted before
            // the batch stops.
            if (flag->load()) {
                outcome.cancelled = true;
                break;
            }
            // A tenancy can hold several contracts; the names are taken from the last id in its
            // list, or looked up with 0 when the list is empty.
            const qint64 id = statement.contract_ids.empty() ? 0 : statement.contract_ids.back();
            StatementParties parties;
            try {
                parties = load_statement_parties(id);
            } catch (const std::exception& e) {
                outcome.error = QString::fromUtf8(e.what());
                break;
            }
            const QString path = work.filePath(statement_file_name(statement, "pdf"));
            const PdfResult written = write_statement_pdf(statement, parties, path);
            if (!written) {
                outcome.error = written.error;
                break;
            }
            ++outcome.written;
            promise.setProgressValue(outcome.written);
        }
        // Reached with every PDF written. The moves stop at the first that fails, and its error
        // becomes the outcome.
        if (!outcome.cancelled && outcome.error.isEmpty()) {
            for (const QString& name : QDir(work.path()).entryList(QDir::Files)) {
                const ReportFileResult placed = move_into_place(work.filePath(name), QDir(folder).filePath(name));
                if (!placed) {
                    outcome.error = placed.error;
                    break;
                }
            }
        }
        promise.addResult(outcome);
    }));
}

void StatementWindow::batch_finished() {
    // Asking a future for a result it does not have is not allowed, so the count is checked first
    // and an empty outcome stands in.
    const BatchOutcome outcome = watcher_->future().resultCount() ? watcher_->result() : BatchOutcome{};
    // Runs inside the watcher's own finished signal, so the watcher may not be deleted on the
    // spot; deleteLater() waits until control is back in the event loop.
    watcher_->deleteLater();
    watcher_ = nullptr;
    progress_->setVisible(false);
    cancel_->setVisible(false);
    batch_button_->setEnabled(true);
    const QString where = keep_as_typed(QDir::toNativeSeparators(batch_folder_));
    if (!outcome.error.isEmpty()) {
        show_error(this, STATEMENT_WINDOW_TITLE,
                   tr_text("Οι καρτέλες σταμάτησαν (%1 από %2 ήταν έτοιμες).").arg(outcome.written).arg(outcome.total) +
                       "\n\n" + outcome.error);
        return;
    }
    if (outcome.cancelled) {
        // The files wait aside until all are done, so a cancel leaves the
        // folder as it was.
        show_info(this, STATEMENT_WINDOW_TITLE, "Ακυρώθηκε: καμία καρτέλα δεν γράφτηκε στον φάκελο.");
        return;
    }
    show_info(this, STATEMENT_WINDOW_TITLE, tr_text("%1 καρτέλες γράφτηκαν στον φάκελο:").arg(outcome.written) + "\n" + where);
}

}  // namespace

// Returns null when the statement could not be loaded, after the user has been told why. Otherwise
// the window deletes itself on closing, so the caller must not delete it or rely on the pointer
// after that.
QWidget* show_statement_window(QWidget* parent, qint64 contract_id) {
    auto* window = new StatementWindow(parent, contract_id);
    if (!window->load()) {
        // Deleted directly, because the delete-on-close attribute acts only when a window is
        // closed and this one was never shown.
        delete window;
        return nullptr;
    }
    window->resize(1200, 680);
    window->show();
    return window;
}

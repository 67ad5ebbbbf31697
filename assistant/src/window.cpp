/*
 * Builds the Assistant's main window and keeps it in step with the main program's database. A
 * change of language or country throws away the central widget and builds the header and tabs anew
 * from the country pack. Between builds a single-shot timer compares the database file's stamp and
 * refills the contract list and the copy sheet in place. Country, language, connection, contracts,
 * chosen contract and last read error sit in state_ and outlive a rebuild, while the widget
 * pointers are renewed by it. A build reads the data first, makes the tabs next, and fills list,
 * sheet and status line last.
 */
#include "window.h"

#include "paths.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The palette shared with the main program's keys of the same names.
const QMap<QString, QString> COLORS{
    {"bg", "#f1f5f9"},   {"card", "#ffffff"},      {"border", "#e2e8f0"}, {"title", "#0f172a"},
    {"text", "#334155"}, {"muted", "#64748b"},     {"blue", "#2563eb"},   {"blue_dark", "#1d4ed8"},
    {"green", "#059669"}, {"green_dark", "#047857"}, {"red", "#dc2626"},
};

// In pixels. The item style and the fixed height of the contract list both use it, so six rows
// take 6 * 24 = 144 px; changing one place alone would cut a row.
constexpr int LIST_ROW_HEIGHT = 24;

// The result ends with a semicolon, so callers can append further declarations such as a colour
// directly.
QString font_css(int points, bool bold = false) {
    return QStringLiteral("font-family: 'Segoe UI'; font-size: %1pt; font-weight: %2;")
        .arg(points)
        .arg(bold ? "bold" : "normal");
}

// A label that wraps its text at a given width, or at its own width when
// the layout gives it less. It asks for the height of its text at the width
// it has, rather than through height-for-width, which the scrollable areas
// do not pass on: a long text in a card would be cut off.
class WrapLabel : public QLabel {
public:
    WrapLabel(const QString& text, int wrap_width, QWidget* parent) : QLabel(text, parent), wrap_width_(wrap_width) {
        setWordWrap(true);
        setMaximumWidth(wrap_width);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    // Answering false makes layouts rely on the two size hints below, which already contain the
    // wrapped height.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return QSize(wrap_width_, heightForWidth(current_width())); }
    QSize minimumSizeHint() const override {
        // Lets a layout squeeze the label down to 160 px, or to its wrap width if that is smaller:
        // 500 gives 160, 100 gives 100.
        return QSize(std::min(wrap_width_, 160), heightForWidth(current_width()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // A change of height alone needs no new hint. Asking again for it would answer the very
        // resize that the last hint caused.
        if (event->size().width() != event->oldSize().width()) {
            laid_out_ = true;
            updateGeometry();
        }
    }

private:
    // Before the first resize width() is a default value that no layout chose, so the wrap width
    // stands in. Later the smaller one counts: with a wrap width of 700, a label laid out at 520
    // px measures its height at 520.
    int current_width() const { return laid_out_ ? std::min(width(), wrap_width_) : wrap_width_; }
    int wrap_width_;
    bool laid_out_ = false;
};

// With a wrap_width of 0 the result is an ordinary one-line label; a positive one gives a
// WrapLabel.
QLabel* text_label(const QString& text, int points, bool bold, const QString& colour, QWidget* parent,
                   int wrap_width = 0) {
    QLabel* label = wrap_width > 0 ? new WrapLabel(text, wrap_width, parent) : new QLabel(text, parent);
    // Texts come from packs, the database and error messages. Plain text shows a "<" in them as a
    // character, where Qt's automatic detection might take it for markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(font_css(points, bold) + QStringLiteral("color: %1; background: transparent;").arg(colour));
    return label;
}

constexpr int STATUS_WRAP_WIDTH = 760;

// The status line: always one line, so the header keeps its height whatever
// the line says. A longer text (a read error with SQLite's words) is cut with
// "…" at the line's end and shows whole in its tooltip.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setMaximumWidth(STATUS_WRAP_WIDTH);
    }
    void set_full_text(const QString& text) {
        // The whole text is kept apart because the label itself holds the cut one. When the line
        // grows again, elide() can bring back the words that were cut.
        full_text_ = text;
        setToolTip(text);
        elide();
    }
    // The width is a constant rather than that of the text, so setting a shorter or longer line
    // does not ask the layout for another width.
    QSize sizeHint() const override { return QSize(STATUS_WRAP_WIDTH, QLabel::sizeHint().height()); }
    // Any width will do: a long text must never widen the window.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        // The font comes from a style sheet, which Qt may apply late. Without this the text could
        // be measured in the default font and cut at the wrong place.
        ensurePolished();
        // Goes to the base class with the cut copy, leaving full_text_ as it was for the next
        // resize.
        QLabel::setText(fontMetrics().elidedText(full_text_, Qt::ElideRight, width()));
    }
    QString full_text_;
};

// The status line with the explanation under it that shows only while the
// database is not found. The block keeps the room of both in every state, so
// a change of status between two checks never moves the tabs under the
// pointer.
class StatusBlock : public QWidget {
public:
    // Adding the labels to the layout makes them children of this block, whatever parent they were
    // created with.
    StatusBlock(QLabel* line, QLabel* detail, QWidget* parent) : QWidget(parent), line_(line), detail_(detail) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(line);
        layout->addWidget(detail);
        // Takes up the room of the explanation while that is hidden, which keeps the status line
        // at the top of the block.
        layout->addStretch(1);
        // A fixed vertical policy holds the block at exactly the height room() gives, so neither
        // spare nor scarce space in the header changes it.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(STATUS_WRAP_WIDTH, room()); }
    QSize minimumSizeHint() const override { return QSize(0, room()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The explanation wraps at the width it gets: ask again for the room.
        if (event->size().width() != event->oldSize().width()) {
            laid_out_ = true;
            updateGeometry();
        }
    }

private:
    int room() const {
        // Both heights depend on fonts set by style sheets, so the styles must be applied before
        // measuring.
        line_->ensurePolished();
        detail_->ensurePolished();
        // As in WrapLabel, the full width is assumed until a layout has given a real one.
        const int wrap = laid_out_ ? std::min(width(), STATUS_WRAP_WIDTH) : STATUS_WRAP_WIDTH;
        // The explanation is measured whether or not it is hidden. Going through the layout's own
        // hint would leave out a hidden label and let the block shrink.
        return line_->sizeHint().height() + detail_->heightForWidth(wrap);
    }
    QLabel* line_;
    QLabel* detail_;
    bool laid_out_ = false;
};

QPushButton* coloured_button(const QString& text, const QString& background, const QString& pressed,
                             const QString& foreground, int points, bool bold, const QString& padding,
                             QWidget* parent) {
    // "&" would mark a shortcut letter; pack titles use it as a plain "and".
    auto* button = new QPushButton(QString(text).replace('&', QStringLiteral("&&")), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // The markers do not follow the order of the parameters: %2 is the foreground, %3 the
    // background, %4 the padding and %5 the pressed background.
    button->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; background: %3; border: none; padding: %4; }"
                                         "QPushButton:pressed { background: %5; }")
                              .arg(font_css(points, bold), foreground, background, padding, pressed));
    return button;
}

QFrame* bordered_frame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    // The style is tied to this object name because QLabel is itself a QFrame: a plain QFrame rule
    // would draw a border round each label inside.
    frame->setObjectName("bordered");
    frame->setStyleSheet(QStringLiteral("QFrame#bordered { background: %1; border: 1px solid %2; }")
                             .arg(COLORS["card"], COLORS["border"]));
    return frame;
}

// A vertical scrollable area in the card colour; returns the layout of its
// inner frame for the caller to fill.
QVBoxLayout* make_scrollable(QWidget* parent, QLayout* parent_layout) {
    auto* area = new QScrollArea(parent);
    // The inner widget follows the width of the view, which gives wrapping labels a real width to
    // wrap at, since there is no horizontal scroll bar.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the usable width constant, so texts do not wrap anew when
    // the content grows past the view.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(COLORS["card"]));
    auto* inner = new QWidget(area);
    inner->setObjectName("scroll_inner");
    inner->setStyleSheet(QStringLiteral("QWidget#scroll_inner { background: %1; }").arg(COLORS["card"]));
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(0);
    // QScrollArea wants the widget's layout in place before it takes the widget over. Adding
    // content to that layout afterwards is fine, and callers do so.
    area->setWidget(inner);
    parent_layout->addWidget(area);
    return layout;
}

// Application-wide event filter that sends each wheel turn to the scrollable area under the
// pointer. Returning true ends the event there; returning false lets it go on to its normal
// receiver. Other kinds of event pass straight through.
class SmartWheel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The target is what lies under the pointer, not what has the focus:
        // that widget, then its parents, up to the first scrollable area.
        QWidget* under = QApplication::widgetAt(wheel->globalPosition().toPoint());
        // A closed drop-down never takes the wheel: a notch passing over the
        // country list would choose another country, rewrite the settings
        // and rebuild the window. The turn goes to the area around it. (An
        // open list is a window of its own and scrolls as an area.)
        bool over_drop_down = false;
        for (QWidget* widget = under; widget; widget = widget->parentWidget()) {
            // The drop-down is noted but does not end the search: it is no scrollable area itself,
            // so the loop climbs on to its parents and the area around it gets the turn.
            if (qobject_cast<QComboBox*>(widget)) over_drop_down = true;
            auto* area = qobject_cast<QAbstractScrollArea*>(widget);
            if (!area) continue;
            // Some devices report a movement in pixels alone; it is used when the angle is null.
            const QPoint delta = wheel->angleDelta().isNull() ? wheel->pixelDelta() : wheel->angleDelta();
            // One unit step per turn, whatever the size of the turn.
            area->verticalScrollBar()->triggerAction(delta.y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                                   : QAbstractSlider::SliderSingleStepAdd);
            // The first area found takes the turn even when it is already at its end, so scrolling
            // does not carry over to an area further out.
            return true;
        }
        // Nothing scrollable under the pointer: the widgets keep their own
        // wheel handling, except a drop-down, for which nothing happens.
        return over_drop_down;
    }
};

}  // namespace

void install_smart_mousewheel(QWidget* window) {
    static SmartWheel* handler = nullptr;
    // One filter on the application serves all its windows, since it looks up the widget under the
    // pointer for itself. Later calls change nothing.
    if (handler) return;
    handler = new SmartWheel(qApp);
    qApp->installEventFilter(handler);
    Q_UNUSED(window);
}

QString initial_country_from_settings() {
    const QJsonValue saved = load_local_settings().value(QStringLiteral("country"));
    // A missing file or key gives a value that is not a string, and a code without a pack is
    // refused too; both end at "GR".
    if (saved.isString() && country_packs().contains(saved.toString())) return saved.toString();
    return QStringLiteral("GR");
}

// Hands out a reference to a single function for the whole process, so assigning to it redirects
// the links of all windows. The default passes the address to the desktop.
std::function<void(const QUrl&)>& AssistantWindow::url_opener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

// Works like url_opener(): assign another function to it and copy_all() reports there instead of
// opening a message box.
std::function<void(QWidget*, const QString&, const QString&)>& AssistantWindow::information_box() {
    static std::function<void(QWidget*, const QString&, const QString&)> box =
        [](QWidget* parent, const QString& title, const QString& text) { QMessageBox::information(parent, title, text); };
    return box;
}

// Leaves the window without content and the timer at rest. The widgets and the first file check
// come with build_ui(), reached directly or through set_language() or set_country().
AssistantWindow::AssistantWindow(QWidget* parent) : QMainWindow(parent) {
    // The main program's icon; when it cannot be read the default stays.
    const QString icon_file = QDir(get_main_program_folder()).filePath(QStringLiteral("assets/app.ico"));
    if (QImageReader(icon_file).canRead()) setWindowIcon(QIcon(icon_file));
    state_.country = initial_country_from_settings();
    setStyleSheet(QStringLiteral("QMainWindow { background: %1; }").arg(COLORS["bg"]));
    resize(900, 880);
    setMinimumSize(780, 650);
    // Single-shot, because poll_for_changes() starts the timer again when it is done. A slow read
    // thus delays the next check instead of letting timeouts pile up.
    poll_timer_.setSingleShot(true);
    connect(&poll_timer_, &QTimer::timeout, this, &AssistantWindow::poll_for_changes);
}

void AssistantWindow::refresh_connection() {
    // The old connection is let go before the new one is opened, so the window does not hold both
    // at once. An empty result is what the rest of the class treats as "database not found".
    state_.connection.reset();
    state_.connection = open_database();
}

// Reads contracts and currency symbol together. False means a QueryError, with the former data
// left as it was and the reason in state_.read_error.
bool AssistantWindow::reload_data() {
    // No database counts as a successful read of nothing: the list is emptied and true returned,
    // so poll_for_changes() clears what it showed.
    if (!state_.connection) {
        state_.contracts.clear();
        set_current_currency_symbol(QStringLiteral("€"));
        state_.read_error.clear();
        return true;
    }
    try {
        // Both values go into locals first. If the contracts can be read but the symbol cannot,
        // the exception arrives before anything in state_ has changed, and old list and old symbol
        // still belong together.
        QVector<ContractListEntry> contracts = fetch_contracts_list(*state_.connection);
        const QString symbol = fetch_currency_symbol(*state_.connection);
        state_.contracts = std::move(contracts);
        set_current_currency_symbol(symbol);
        state_.read_error.clear();
        return true;
    } catch (const QueryError& error) {
        // A filled error text also acts as a flag: it turns the status line red and makes the next
        // check read again even when the file's stamp is the same.
        state_.read_error = QString::fromUtf8(error.what());
        return false;
    }
}

std::optional<DatabaseFileStamp> AssistantWindow::get_db_stamp() const {
    // The path is asked anew each time: a "MyData.db" made later is seen.
    return read_database_stamp(get_database_path());
}

// The language is kept in state_ alone; unlike the country it is not written to the settings file.
void AssistantWindow::set_language(const QString& code) {
    state_.language = code;
    build_ui();
}

void AssistantWindow::set_country(const QString& code) {
    state_.country = code;
    const CountryPack& pack = pack_for(code);
    // The language stays if the new pack offers it, otherwise the pack's first one is taken, or
    // "en" when its list is empty. Coming from "el" to a pack with "de" and "en" gives "de".
    if (!pack.languages.contains(state_.language)) state_.language = pack.languages.value(0, QStringLiteral("en"));
    // The file is written whole with this one key, replacing whatever it held. The result is not
    // looked at: the choice holds for this run even if it cannot be saved.
    save_local_settings(QJsonObject{{QStringLiteral("country"), code}});
    build_ui();
}

// Rebuilds the whole window from state_. It runs for the first display and again after each change
// of language or country, so whatever must survive has to be in state_ and not in a widget.
void AssistantWindow::build_ui() {
    const CountryPack& pack = pack_for(state_.country);
    const QString& language = state_.language;
    const QString title = t("window_title", language).replace("{country}", pick_lang(pack.name, language));
    setWindowTitle(title);

    // Replace everything; the old widgets go once the event that asked for
    // the rebuild (a button of theirs) has finished.
    if (QWidget* old = takeCentralWidget()) old->deleteLater();
    // Keeps copy_all() from using rows of the former build; render_copy_sheet() fills them again
    // at the end.
    shown_rows_.clear();

    // The stamp is taken before reading: a save made while the build reads
    // makes the next check read again.
    poll_timer_.stop();
    state_.last_stamp = get_db_stamp();
    refresh_connection();
    const bool read = reload_data();
    // reload_data() keeps the former contracts when it fails. A new build starts empty instead,
    // while a failed file check leaves the display alone.
    if (!read) {
        state_.contracts.clear();
        set_current_currency_symbol(QStringLiteral("€"));
    }

    auto* central = new QWidget(this);
    // The name confines the background rule to this widget; without it the rule would reach the
    // child widgets as well.
    central->setObjectName("central");
    central->setStyleSheet(QStringLiteral("QWidget#central { background: %1; }").arg(COLORS["bg"]));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_header(central));

    auto* tabs_holder = new QWidget(central);
    auto* tabs_layout = new QVBoxLayout(tabs_holder);
    tabs_layout->setContentsMargins(24, 10, 24, 20);
    tabs_ = new QTabWidget(tabs_holder);
    tabs_->setDocumentMode(false);
    // The ":last" rule gives the tab added last, the copy tab, more padding and bold type. Adding
    // another tab behind it would move that emphasis.
    tabs_->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid %1; background: %2; }"
                                        "QTabBar::tab { %3 color: %4; background: %5; padding: 6px 12px; "
                                        "border: 1px solid %1; }"
                                        "QTabBar::tab:selected { background: %2; color: %6; }"
                                        "QTabBar::tab:last { padding: 10px 26px; font-weight: bold; }")
                             .arg(COLORS["border"], COLORS["card"], font_css(10), COLORS["text"], COLORS["bg"],
                                  COLORS["title"]));
    tabs_->addTab(build_wizard_tab(), t("tab_wizard", language));
    tabs_->addTab(build_links_tab(), t("tab_links", language));
    tabs_->addTab(build_checklist_tab(), t("tab_checklist", language));
    tabs_->addTab(build_copy_tab(), t("tab_copy", language));
    tabs_->setCurrentIndex(0);
    tabs_layout->addWidget(tabs_);
    // The stretch of 1 hands all spare height to the tabs, while the header keeps its own.
    layout->addWidget(tabs_holder, 1);
    setCentralWidget(central);

    // Possible from here on, because build_copy_tab() has set list_. The filter is empty like the
    // new search box. The chosen contract is still in state_, so its sheet comes back although no
    // row of the new list is marked.
    render_results(QString());
    // After a failed read the file is not readable now (a lock outlasted the
    // wait): the sheet waits for the next check instead of waiting again.
    render_copy_sheet(read);
    // Stands after the sheet, whose own read may have set a read error too.
    update_status();

    // One chain of checks: the new build's chain replaces the old one. When
    // the read failed, the first check reads again.
    poll_timer_.start(POLL_INTERVAL_MS);
}

// Also creates the status line and its explanation, which stay without a state until
// update_status() runs at the end of the build.
QWidget* AssistantWindow::build_header(QWidget* parent) {
    const CountryPack& pack = pack_for(state_.country);
    const QString& language = state_.language;
    auto* header = new QWidget(parent);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(24, 20, 24, 8);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout();
    top->setSpacing(6);
    // Reuses the title that build_ui() has set on the window just before, so the two read the
    // same.
    top->addWidget(text_label(windowTitle(), 20, true, COLORS["title"], header));
    top->addStretch(1);
    for (const QString& code : pack.languages) {
        const bool current = code == language;
        // A language without a label shows its code. The current one is drawn in blue, the others
        // in the border colour, which does not change when pressed.
        auto* button = coloured_button(language_labels().value(code, code), current ? COLORS["blue"] : COLORS["border"],
                                       current ? COLORS["blue_dark"] : COLORS["border"],
                                       current ? QStringLiteral("white") : COLORS["text"], 9, true,
                                       QStringLiteral("6px 12px"), header);
        button->setObjectName(QStringLiteral("language_") + code);
        connect(button, &QPushButton::clicked, this, [this, code] { set_language(code); });
        top->addWidget(button);
    }
    layout->addLayout(top);

    layout->addSpacing(10);
    auto* country_row = new QHBoxLayout();
    country_row->setSpacing(8);
    country_row->addWidget(text_label(t("country_label", language) + ':', 9, true, COLORS["text"], header));
    auto* countries = new QComboBox(header);
    countries->setObjectName("country_list");
    countries->setEditable(false);
    countries->setMinimumContentsLength(22);
    // The width follows from the 22 characters above and not from the longest country name, so it
    // is the same in each language.
    countries->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    countries->setStyleSheet(font_css(9));
    // Entries must stand in the order of country_order(), because the handler below turns the
    // chosen index back into a code through that same list.
    for (const QString& code : country_order()) {
        const CountryPack& entry = pack_for(code);
        countries->addItem(entry.flag + ' ' + pick_lang(entry.name, language), code);
    }
    // A code that is not in the list gives -1, which becomes 0, the first entry. Setting the index
    // does not emit activated(), so building the header does not set off another build.
    countries->setCurrentIndex(std::max<qsizetype>(0, country_order().indexOf(pack.code)));
    // Choosing an entry, even the one shown, applies it.
    connect(countries, &QComboBox::activated, this,
            [this](int index) { set_country(country_order().value(index, QStringLiteral("GR"))); });
    country_row->addWidget(countries);
    country_row->addStretch(1);
    layout->addLayout(country_row);

    layout->addSpacing(10);
    layout->addWidget(text_label(t("header_subtitle", language), 10, false, COLORS["muted"], header));
    layout->addSpacing(4);
    layout->addWidget(text_label(QString(t("content_date_notice", language)).replace("{date}", content_last_updated()), 8,
                                 false, COLORS["muted"], header, 760));
    layout->addSpacing(6);
    status_label_ = new StatusLine(header);
    status_label_->setObjectName("status_line");
    // The explanation has its text from the start and is merely shown or hidden later; StatusBlock
    // needs the text to reserve its height.
    status_detail_ = text_label(t("not_found_detail", language), 9, false, COLORS["muted"], header,
                                STATUS_WRAP_WIDTH);
    status_detail_->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(new StatusBlock(status_label_, status_detail_, header));
    return header;
}

// The status line follows the connection: renewed at every build and at
// every refresh, so a database that appears (or goes, or cannot be read)
// while the window is open is reported at once.
void AssistantWindow::update_status() {
    if (!status_label_) return;
    const QString& language = state_.language;
    QString colour = COLORS["green"];
    QString text = t("status_connected", language);
    bool detail = false;
    // A missing connection goes before a read error: with no database at all, the error of an
    // earlier read would say nothing useful.
    if (!state_.connection) {
        colour = COLORS["red"];
        text = t("status_not_found", language);
        detail = true;
    } else if (!state_.read_error.isEmpty()) {
        colour = COLORS["red"];
        text = QString(t("status_read_error", language)).replace("{error}", state_.read_error);
    }
    // Kept beside the label, whose own text may be cut, so that status_text() can give the whole
    // line.
    status_line_text_ = text;
    // The style is set before the text because set_full_text() measures with the font this line
    // brings in.
    status_label_->setStyleSheet(font_css(9, true) + QStringLiteral("color: %1; background: transparent;").arg(colour));
    // The cast holds because build_header() puts a StatusLine into status_label_; creating another
    // kind of label there would break it.
    static_cast<StatusLine*>(status_label_.data())->set_full_text(text);
    status_detail_->setVisible(detail);
}

QString AssistantWindow::status_text() const {
    QString text = status_label_ ? status_line_text_ : QString();
    // isHidden() tells whether the explanation itself was hidden. isVisible() would also be false
    // while the window is not on screen, and the text would then be missing.
    if (status_detail_ && !status_detail_->isHidden()) text += '\n' + status_detail_->text();
    return text;
}

// Must name the same two cases that turn the line red in update_status().
bool AssistantWindow::status_is_error() const { return !state_.connection || !state_.read_error.isEmpty(); }

QWidget* AssistantWindow::build_wizard_tab() {
    const CountryPack& pack = pack_for(state_.country);
    const QString& language = state_.language;
    const QHash<QString, PackLink> links = links_by_id(pack);
    auto* tab = new QWidget();
    tab->setObjectName("tab_card");
    tab->setStyleSheet(QStringLiteral("QWidget#tab_card { background: %1; }").arg(COLORS["card"]));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addWidget(text_label(t("wizard_intro", language), 10, false, COLORS["muted"], tab, 700));
    layout->addSpacing(14);
    QVBoxLayout* list = make_scrollable(tab, layout);
    for (const Scenario& scenario : pack.scenarios) {
        // Created without a parent; adding the card to the list's layout gives it one, and with it
        // an owner.
        QFrame* card = bordered_frame(nullptr);
        auto* card_layout = new QVBoxLayout(card);
        card_layout->setContentsMargins(16, 14, 16, 12);
        card_layout->setSpacing(0);
        card_layout->addWidget(text_label(pick_lang(scenario.title, language), 12, true, COLORS["title"], card));
        card_layout->addSpacing(10);
        card_layout->addWidget(text_label(pick_lang(scenario.reminder, language), 9, false, COLORS["text"], card, 620));
        if (scenario.links.isEmpty()) {
            card_layout->addSpacing(6);
        } else {
            card_layout->addSpacing(10);
            auto* buttons = new QHBoxLayout();
            buttons->setSpacing(8);
            for (const QString& id : scenario.links) {
                // An id the pack does not contain gives an empty title here, and open_link() does
                // nothing for it.
                const QString link_title = pick_lang(links.value(id).title, language);
                auto* button = coloured_button(QString(t("open_link_button", language)).replace("{title}", link_title),
                                               COLORS["blue"], COLORS["blue_dark"], QStringLiteral("white"), 9, true,
                                               QStringLiteral("6px 10px"), card);
                // The button remembers the id and not the address, which open_link() looks up in
                // the pack when clicked.
                connect(button, &QPushButton::clicked, this, [this, id] { open_link(id); });
                buttons->addWidget(button);
            }
            buttons->addStretch(1);
            card_layout->addLayout(buttons);
        }
        list->addWidget(card);
        list->addSpacing(6);
    }
    // Spare height collects below the last card; otherwise the cards would be stretched to fill
    // the area.
    list->addStretch(1);
    return tab;
}

QWidget* AssistantWindow::build_links_tab() {
    const CountryPack& pack = pack_for(state_.country);
    const QString& language = state_.language;
    auto* tab = new QWidget();
    tab->setObjectName("tab_card");
    tab->setStyleSheet(QStringLiteral("QWidget#tab_card { background: %1; }").arg(COLORS["card"]));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(20, 20, 20, 20);
    QVBoxLayout* list = make_scrollable(tab, layout);
    for (const LinkCategory& category : pack.link_categories) {
        list->addSpacing(16);
        list->addWidget(text_label(pick_lang(category.category, language), 11, true, COLORS["blue"], nullptr));
        list->addSpacing(6);
        for (const PackLink& link : category.links) {
            QFrame* row = bordered_frame(nullptr);
            auto* row_layout = new QHBoxLayout(row);
            row_layout->setContentsMargins(12, 8, 14, 8);
            auto* texts = new QVBoxLayout();
            texts->setSpacing(2);
            texts->addWidget(text_label(pick_lang(link.title, language), 11, true, COLORS["title"], row));
            // Narrower than the texts of the other tabs, as the button needs room in the same row.
            texts->addWidget(text_label(pick_lang(link.description, language), 9, false, COLORS["muted"], row, 500));
            row_layout->addLayout(texts);
            row_layout->addStretch(1);
            auto* button = coloured_button(t("open_button", language), COLORS["blue"], COLORS["blue_dark"],
                                           QStringLiteral("white"), 10, true, QStringLiteral("6px 12px"), row);
            // Both directions are fixed, so the button keeps its size beside a description of
            // several lines and is centred in the row.
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            const QString id = link.id;
            connect(button, &QPushButton::clicked, this, [this, id] { open_link(id); });
            row_layout->addWidget(button, 0, Qt::AlignVCenter);
            list->addWidget(row);
            list->addSpacing(4);
        }
    }
    list->addSpacing(14);
    list->addWidget(text_label(pick_lang(pack.footer_note, language), 9, false, COLORS["muted"], nullptr, 680));
    list->addStretch(1);
    return tab;
}

// Its rows go straight into the tab, without the scrollable area that the other tabs use, so the
// tab's height must hold them all.
QWidget* AssistantWindow::build_checklist_tab() {
    const CountryPack& pack = pack_for(state_.country);
    auto* tab = new QWidget();
    tab->setObjectName("tab_card");
    tab->setStyleSheet(QStringLiteral("QWidget#tab_card { background: %1; }").arg(COLORS["card"]));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    for (const MultiText& reminder : pack.checklist) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        // The bullet keeps its own width and the room the text does not use
        // stays at the row's end: the text sits 8 px from its dot.
        QLabel* bullet = text_label(QStringLiteral("•"), 12, true, COLORS["blue"], tab);
        bullet->setObjectName("reminder_bullet");
        bullet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(bullet, 0, Qt::AlignTop);
        QLabel* text = text_label(pick_lang(reminder, state_.language), 10, false, COLORS["text"], tab, 700);
        text->setObjectName("reminder_text");
        row->addWidget(text);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return tab;
}

// Lays out search box, contract list and sheet, and stores them in members. They stay empty here:
// render_results() and render_copy_sheet() fill them once the tabs are in place.
QWidget* AssistantWindow::build_copy_tab() {
    const QString& language = state_.language;
    auto* tab = new QWidget();
    tab->setObjectName("tab_card");
    tab->setStyleSheet(QStringLiteral("QWidget#tab_card { background: %1; }").arg(COLORS["card"]));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addWidget(text_label(t("search_label", language), 10, true, COLORS["title"], tab));
    layout->addSpacing(6);
    search_ = new QLineEdit(tab);
    search_->setObjectName("contract_search");
    search_->setStyleSheet(font_css(10));
    // Runs at each change of the text, whether typed or set through set_search_text(), and filters
    // the contracts already in memory without reading the database.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { render_results(text); });
    layout->addWidget(search_);
    layout->addSpacing(10);

    list_ = new QTreeWidget(tab);
    list_->setObjectName("contract_list");
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(3);
    list_->setHeaderLabels({t("column_property", language), t("column_tenant", language), t("column_period", language)});
    list_->setColumnWidth(0, 230);
    list_->setColumnWidth(1, 170);
    list_->setColumnWidth(2, 160);
    list_->header()->setStretchLastSection(true);
    list_->setStyleSheet(QStringLiteral("QTreeWidget { %1 } QTreeWidget::item { height: %2px; }"
                                        "QHeaderView::section { background: %3; %4 padding: 4px; border: none; }")
                             .arg(font_css(9))
                             .arg(LIST_ROW_HEIGHT)
                             .arg(COLORS["border"], font_css(9, true)));
    // Six rows high under the heading.
    list_->setFixedHeight(list_->header()->sizeHint().height() + 6 * LIST_ROW_HEIGHT + 2 * list_->frameWidth() + 2);
    // Fires for a click and for select_contract_row() alike. Refills do not get here, because
    // render_results() blocks the list's signals.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &AssistantWindow::on_select_row);
    layout->addWidget(list_);
    layout->addSpacing(14);

    QVBoxLayout* sheet = make_scrollable(tab, layout);
    sheet_layout_ = sheet;
    // The prompt and the rows share one scrollable area, and render_copy_sheet() shows one of the
    // two at a time.
    prompt_ = text_label(t("select_contract_prompt", language), 10, false, COLORS["muted"], nullptr);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setContentsMargins(0, 40, 0, 40);
    sheet->addWidget(prompt_);
    sheet_area_ = new QWidget();
    sheet_area_->setObjectName("sheet_rows");
    sheet_area_->setStyleSheet(QStringLiteral("QWidget#sheet_rows { background: %1; }").arg(COLORS["card"]));
    // Becomes the layout of sheet_area_ by its parent argument. render_copy_sheet() fetches it
    // with layout() and relies on its being a QVBoxLayout.
    new QVBoxLayout(sheet_area_);
    sheet->addWidget(sheet_area_);
    sheet->addStretch(1);
    return tab;
}

void AssistantWindow::render_results(const QString& filter_text) {
    if (!list_) return;
    // Refilling is not a change of selection: the chosen contract and its
    // sheet stay as they are.
    const QSignalBlocker blocker(list_);
    // Has to be read before clear(), which leaves nothing to scroll.
    const int scroll = list_->verticalScrollBar()->value();
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const ContractListEntry& entry : filter_contracts(state_.contracts, filter_text)) {
        auto* item = new QTreeWidgetItem(QStringList{entry.property, entry.tenant, entry.period});
        // The id is stored as text in the first column, and on_select_row() turns it back into a
        // number. It ties the row to its contract whatever the filter has left out.
        item->setData(0, Qt::UserRole, QString::number(entry.id));
        items << item;
    }
    list_->addTopLevelItems(items);
    // The list keeps its place across a refill from the file check.
    list_->verticalScrollBar()->setValue(scroll);
}

void AssistantWindow::on_select_row() {
    const QList<QTreeWidgetItem*> selected = list_ ? list_->selectedItems() : QList<QTreeWidgetItem*>();
    // An empty selection, like an id that is not a number, means no chosen contract, and the sheet
    // is drawn without a record.
    if (selected.isEmpty()) {
        state_.selected_contract.reset();
    } else {
        bool ok = false;
        const qint64 id = selected.first()->data(0, Qt::UserRole).toString().toLongLong(&ok);
        state_.selected_contract = ok ? std::optional<qint64>(id) : std::nullopt;
    }
    render_copy_sheet();
}

// Draws the sheet for the chosen contract from scratch. With read_record false the database is not
// asked, and the rows are made as if no contract were chosen.
void AssistantWindow::render_copy_sheet(bool read_record) {
    if (!sheet_area_ || !prompt_) return;
    const CountryPack& pack = pack_for(state_.country);
    QLayout* rows_layout = sheet_area_->layout();
    // takeAt() hands the item over to the caller, so it is deleted here. Its widget goes later,
    // once pending events are done; spacing items have no widget.
    while (QLayoutItem* item = rows_layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Both are hidden first, so that each way out of the method has to show just the one that
    // applies.
    prompt_->hide();
    sheet_area_->hide();

    // Stays empty when reading is not wanted, there is no connection, nothing is chosen or the
    // read fails; build_copy_rows() is given that empty value.
    std::optional<ContractRecord> record;
    if (read_record && state_.connection && state_.selected_contract) {
        try {
            record = fetch_contract_export_data(*state_.connection, *state_.selected_contract);
        } catch (const QueryError& error) {
            // Storing the error does more than colour the status line: the next file check sees it
            // and tries the read again.
            state_.read_error = QString::fromUtf8(error.what());
            update_status();
        }
    }
    // The rows are kept because copy_all() builds its text from them, so the clipboard gets what
    // the sheet shows and not a fresh read.
    shown_rows_ = build_copy_rows(pack, record, state_.language);
    if (shown_rows_.isEmpty()) {
        prompt_->show();
        return;
    }
    const QString& language = state_.language;
    // Holds because build_copy_tab() gave sheet_area_ a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(rows_layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (const CopyRow& row : shown_rows_) {
        QFrame* item = bordered_frame(sheet_area_);
        auto* item_layout = new QHBoxLayout(item);
        item_layout->setContentsMargins(10, 6, 10, 6);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        texts->addWidget(text_label(row.first, 8, false, COLORS["muted"], item));
        auto* value = text_label(row.second, 10, true, COLORS["text"], item);
        // Lets the user mark part of a value with the mouse, where the button copies the whole.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(value);
        item_layout->addLayout(texts, 1);
        auto* copy = coloured_button(t("copy_button", language), COLORS["border"], COLORS["border"], COLORS["text"], 9,
                                     false, QStringLiteral("4px 10px"), item);
        // A copy of its own for the button: row refers into shown_rows_, which the next drawing of
        // the sheet replaces.
        const QString text = row.second;
        connect(copy, &QPushButton::clicked, this, [text] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            clipboard->setText(text);
        });
        item_layout->addWidget(copy, 0, Qt::AlignVCenter);
        layout->addWidget(item);
    }
    layout->addSpacing(10);
    auto* all = coloured_button(t("copy_all_button", language), COLORS["green"], COLORS["green_dark"],
                                QStringLiteral("white"), 10, true, QStringLiteral("8px 12px"), sheet_area_);
    all->setObjectName("copy_all_button");
    connect(all, &QPushButton::clicked, this, &AssistantWindow::copy_all);
    layout->addWidget(all);
    // Shown after all rows are in, so the sheet appears complete.
    sheet_area_->show();
}

void AssistantWindow::copy_all() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard is filled before the message, because the default box runs its own event loop
    // until closed, and a file check in that time may replace shown_rows_.
    clipboard->setText(copy_all_text(shown_rows_));
    information_box()(this, t("copy_all_title", state_.language), t("copy_all_message", state_.language));
}

void AssistantWindow::open_link(const QString& link_id) {
    // Looks in the pack of the country now shown, so the same id can lead elsewhere after a change
    // of country. An unknown id opens nothing.
    const QHash<QString, PackLink> links = links_by_id(pack_for(state_.country));
    const auto found = links.constFind(link_id);
    if (found == links.constEnd()) return;
    url_opener()(QUrl(found->url));
}

void AssistantWindow::poll_for_changes() {
    const std::optional<DatabaseFileStamp> stamp = get_db_stamp();
    // A changed file is read again, and so is one whose last read failed,
    // until a read succeeds: a lock that outlasted the wait ends without
    // touching the file. A file that cannot be examined changes nothing.
    if (stamp && (stamp != state_.last_stamp || !state_.read_error.isEmpty())) {
        // This is the stamp taken before the read. If the file is saved again while being read,
        // the next stamp differs and the change is not missed.
        state_.last_stamp = stamp;
        refresh_connection();
        // On failure the list and the sheet keep what they showed.
        if (reload_data()) {
            // Passes on the text in the search box, so the refill keeps the user's filter.
            render_results(search_ ? search_->text() : QString());
            // Reads the chosen contract anew, since its data may have changed with the file. If
            // that read fails, the error it stores brings another attempt at the next check.
            render_copy_sheet();
        }
        update_status();
    }
    // Runs on each pass, with or without a change. The timer fires once per start, so leaving this
    // out would end the checks until the next build.
    poll_timer_.start(POLL_INTERVAL_MS);
}

// Counts the rows left by the filter, not all contracts; before the first build it is 0.
int AssistantWindow::list_row_count() const { return list_ ? list_->topLevelItemCount() : 0; }

void AssistantWindow::set_search_text(const QString& text) {
    // Goes through textChanged() to render_results(), just as typing does; setting the text
    // already there emits nothing.
    if (search_) search_->setText(text);
}

void AssistantWindow::select_contract_row(int row) {
    // The row counts within the filtered list as shown. Numbers outside it are ignored and leave
    // the selection alone.
    if (!list_ || row < 0 || row >= list_->topLevelItemCount()) return;
    // In single-selection mode making an item current also selects it, so on_select_row() runs and
    // draws the sheet. Choosing the row already selected changes nothing.
    list_->setCurrentItem(list_->topLevelItem(row));
}

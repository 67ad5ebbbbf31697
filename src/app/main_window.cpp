/*
 * Builds the program's window, a fixed-width sidebar beside one content area, and moves between
 * pages by emptying that area and running the chosen page's builder on it. A page is known inside
 * by a key such as "tenants"; the caption shown for it changes with the language, so clicks carry
 * the key and the caption is looked up when needed. The sidebar rows live as long as the window
 * and are relabelled in place, while pages are thrown away and rebuilt. Closing passes through
 * on_close(), where a flag lets the optional backup run once before the window goes.
 */
#include "app/main_window.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/pages.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "core/backup.h"
#include "core/translation.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int SIDEBAR_WIDTH = 285;

// Shared by the first build and by relabel_sidebar(), so the cross and its spacing stay the same
// when the language changes.
QString exit_caption() { return QStringLiteral("  ×    ") + key_caption("exit"); }

// A label that opens the web site when clicked (the logo area).
class LinkArea : public QWidget {
public:
    LinkArea(std::function<void()> on_click, QWidget* parent) : QWidget(parent), on_click_(std::move(on_click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on the release of the left button only; an empty callback makes the click do nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && on_click_) on_click_();
    }

private:
    std::function<void()> on_click_;
};

// The swatch comes without a size, so the height is fixed to one pixel here and the width is left
// to the layout around it.
QFrame* separator(QWidget* parent) {
    QFrame* line = make_swatch(SIDEBAR_LINE, parent);
    line->setFixedHeight(1);
    return line;
}
}  // namespace

// Resolved against the folder of the running executable, not the working directory, so the assets
// are found wherever the program is started from. An absolute path comes back unchanged.
QString resource_path(const QString& relative_path) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative_path);
}

// Only the frame is built here: the content area stays empty until show_dashboard() or another
// page is asked for.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("%1 %2").arg(APP_TITLE, EDITION_NAME));
    resize(1400, 850);
    setMinimumSize(1100, 700);
    const QIcon icon(resource_path("assets/app.ico"));
    if (!icon.isNull()) setWindowIcon(icon);

    auto* root = new QWidget(this);
    root->setObjectName("main_root");
    // The rule is tied to the object name; without the selector the background would pass down to
    // the widgets inside as well.
    root->setStyleSheet(QStringLiteral("QWidget#main_root { background: %1; }").arg(COLORS.value("background")));
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_sidebar());
    content_area_ = new QWidget(root);
    content_area_->setObjectName("content_area");
    content_area_->setStyleSheet(QStringLiteral("QWidget#content_area { background: %1; }").arg(COLORS.value("background")));
    // The stretch of 1 gives the content area all the width the sidebar leaves: at the opening
    // width of 1400 that is 1400 - 285 = 1115 px, and 815 px at the minimum of 1100.
    layout->addWidget(content_area_, 1);
    setCentralWidget(root);
}

// The area is made without a parent; build_sidebar() adds it to the sidebar's layout, which then
// makes the sidebar its owner.
QWidget* MainWindow::build_logo_area() {
    auto* area = new LinkArea([this] { open_zelvanor_website(); }, nullptr);
    area->setFixedHeight(210);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    QPixmap logo(resource_path("assets/logo.png"));
    QLabel* image = nullptr;
    if (!logo.isNull()) {
        // Integer division picks a whole-number reduction towards 205 px. A logo 820 px wide gives
        // 4 and is drawn 205 wide, one of 500 gives 2 and is drawn 250 wide, and one below 410
        // gives at most 1 and keeps its size.
        const int factor = logo.width() / 205;
        if (factor >= 2) logo = logo.scaled(logo.width() / factor, logo.height() / factor, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
        image = new QLabel(area);
        image->setPixmap(logo);
        image->setObjectName("sidebar_logo");
    } else {
        // Without a readable logo file the title stands in as text, so the area still shows the
        // program's name and stays clickable.
        image = new QLabel(APP_TITLE, area);
        image->setStyleSheet(QStringLiteral("color: %1; %2").arg(WHITE, font_css(18, true)));
    }
    image->setAlignment(Qt::AlignCenter);
    // The mouse passes through the picture, and through the badge below, to the LinkArea that
    // handles the click.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    QLabel* badge = make_badge(QString(EDITION_NAME).toUpper(), EDITION_BADGE_COLOR, 9, 16, 4, area);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    // With equal stretches above and below, these 6 px lift the logo and badge 3 px above the
    // middle.
    layout->addSpacing(6);
    layout->addStretch(1);
    return area;
}

// Enters the row in three places. rows_ and row_pages_ must grow together, because page_name_of()
// and relabel_sidebar() pair them by index; menu_buttons_ finds the same row by its current
// caption. The click captures the page key, which stays valid after a change of language.
SidebarRow* MainWindow::create_menu_row(QWidget* parent, const QString& page, const QString& icon) {
    const QString caption = page_caption(page);
    auto* row = new SidebarRow(icon, caption, [this, page] { open_row(page); }, COLORS.value("sidebar_text"), 10,
                               parent);
    menu_buttons_.insert(caption, row);
    rows_.push_back(row);
    row_pages_.push_back({page, icon});
    return row;
}

QWidget* MainWindow::build_sidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName("sidebar");
    sidebar->setFixedWidth(SIDEBAR_WIDTH);
    sidebar->setAttribute(Qt::WA_StyledBackground, true);
    sidebar->setStyleSheet(QStringLiteral("QWidget#sidebar { background: %1; }").arg(COLORS.value("sidebar")));
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(build_logo_area());
    auto* top_line = new QWidget(sidebar);
    auto* top_line_layout = new QVBoxLayout(top_line);
    top_line_layout->setContentsMargins(18, 0, 18, 12);
    top_line_layout->addWidget(separator(top_line));
    layout->addWidget(top_line);

    // The menu list scrolls; the settings row and the footer stay pinned.
    auto* scroll = new QScrollArea(sidebar);
    scroll->setObjectName("menu_scroll");
    // The list is kept as wide as the viewport; with the horizontal bar switched off, anything
    // wider could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list's own widget is named so the rule does not reach the scroll bar, which
    // gets its own slim look on the dark sidebar instead of a bare outline.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#menu_scroll, QScrollArea#menu_scroll > QWidget#qt_scrollarea_viewport, "
                       "QWidget#menu_list { background: %1; border: none; }"
                       "QScrollArea#menu_scroll QScrollBar:vertical { background: %1; width: 8px; margin: 0; border: none; }"
                       "QScrollArea#menu_scroll QScrollBar::handle:vertical { background: %2; border-radius: 4px; "
                       "min-height: 24px; }"
                       "QScrollArea#menu_scroll QScrollBar::add-line:vertical, "
                       "QScrollArea#menu_scroll QScrollBar::sub-line:vertical { height: 0; border: none; }"
                       "QScrollArea#menu_scroll QScrollBar::add-page:vertical, "
                       "QScrollArea#menu_scroll QScrollBar::sub-page:vertical { background: none; }")
            .arg(COLORS.value("sidebar"), SIDEBAR_LINE));
    auto* list = new QWidget(scroll);
    list->setObjectName("menu_list");
    auto* list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(10, 0, 10, 0);
    list_layout->setSpacing(4);
    // Pairs of page key and icon. Their order is both the order on the screen and the index in
    // rows_, and each key has to be one that page_caption() and page_builder() understand.
    const std::vector<std::pair<QString, QString>> menu = {
        {"dashboard", "🏠"}, {"properties", "🏢"}, {"tenants", "👥"}, {"contracts", "📄"}, {"payments", "💶"},
        {"reminders", "🔔"}, {"reports", "📈"},   {"expenses", "💸"}, {"receipts", "🧾"},
    };
    for (const auto& [page, icon] : menu) list_layout->addWidget(create_menu_row(list, page, icon));
    // Takes up the spare height under the last row, so the rows stay together at the top instead
    // of spreading out.
    list_layout->addStretch(1);
    scroll->setWidget(list);
    // This is the only stretching item in the sidebar, so a taller window gives its extra height
    // to the menu and the parts below keep to the bottom edge.
    layout->addWidget(scroll, 1);

    auto* pinned = new QWidget(sidebar);
    auto* pinned_layout = new QVBoxLayout(pinned);
    pinned_layout->setContentsMargins(10, 2, 10, 2);
    pinned_layout->addWidget(create_menu_row(pinned, "settings", "⚙️"));
    layout->addWidget(pinned);

    auto* footer = new QWidget(sidebar);
    auto* footer_layout = new QVBoxLayout(footer);
    footer_layout->setContentsMargins(10, 0, 10, 14);
    footer_layout->setSpacing(4);
    // This row and the Assistant's are made directly, not through create_menu_row(), because they
    // start an action instead of opening a page. They are therefore not in rows_:
    // set_active_menu() does not highlight them, and relabel_sidebar() has to name the folder row
    // itself.
    folder_row_ = new SidebarRow("📂", tr_text("Άνοιγμα Φακέλου Zelvanor"), [this] { open_zelvanor_folder(); },
                                 COLORS.value("sidebar_text"), 10, footer);
    footer_layout->addWidget(folder_row_);
    assistant_row_ = new SidebarRow(QString(), "Assistant", [this] { open_bureaucracy_helper(); }, ASSISTANT_ROW_TEXT, 17,
                                    footer);
    footer_layout->addWidget(assistant_row_);
    auto* footer_line = new QWidget(footer);
    auto* footer_line_layout = new QVBoxLayout(footer_line);
    footer_line_layout->setContentsMargins(0, 0, 0, 12);
    footer_line_layout->addWidget(separator(footer_line));
    footer_layout->addWidget(footer_line);
    exit_button_ = new QPushButton(exit_caption(), footer);
    exit_button_->setObjectName("exit_button");
    exit_button_->setCursor(Qt::PointingHandCursor);
    exit_button_->setFlat(true);
    exit_button_->setStyleSheet(QStringLiteral(
                                    "QPushButton#exit_button { text-align: left; font-family: '%1'; "
                                    "font-size: 11pt; padding: 10px 18px; color: %2; background: %3; border: none; }"
                                    "QPushButton#exit_button:pressed { background: %4; color: %5; }")
                                    .arg(font_family_name(FontFamily::Page), EXIT_TEXT, COLORS.value("sidebar"),
                                         EXIT_PRESSED, WHITE));
    connect(exit_button_, &QPushButton::clicked, this, [this] { on_close(); });
    footer_layout->addWidget(exit_button_);
    layout->addWidget(footer);
    return sidebar;
}

void MainWindow::clear_main_area() { clear_page_area(content_area_); }

// Rows are matched by the caption they show now, so the name must be in the current language. A
// name that fits no row, such as an empty one, leaves every row unhighlighted.
void MainWindow::set_active_menu(const QString& page_name) {
    active_menu_name_ = page_name;
    for (SidebarRow* row : rows_) row->set_active(row->caption() == page_name);
}

// The highlight moves before the command runs; with an empty command only the highlight changes.
void MainWindow::open_page(const QString& page_name, const std::function<void()>& command) {
    set_active_menu(page_name);
    if (command) command();
}

// Turns a page key into the caption its row shows at this moment. An unknown key gives an empty
// string, which open_row() passes on and which highlights nothing.
QString MainWindow::page_name_of(const QString& page) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (row_pages_[i].page == page) return rows_[i]->caption();
    return QString();
}

void MainWindow::open_row(const QString& page) {
    // The caption at the time of the click decides the active row, so a
    // change of language keeps highlighting right.
    const QString caption = page_name_of(page);
    open_page(caption, [this, page] {
        const PageBuilder builder = page_builder(page, *this);
        // The old widgets are hidden now but deleted later, from the event loop, so a page whose
        // own button led here is not destroyed during its click. The old layout goes at once,
        // since a widget can hold only one and the next page sets its own.
        clear_main_area();
        if (builder) builder(content_area_);
    });
}

void MainWindow::open_named_page(const QString& page) { open_row(page); }

void MainWindow::show_dashboard() { open_row("dashboard"); }

void MainWindow::relabel_sidebar() {
    // The keys are captions in the previous language, so the map is refilled from the start. The
    // row objects stay the same, and pointers to them remain valid.
    menu_buttons_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const QString caption = page_caption(row_pages_[i].page);
        rows_[i]->set_caption(caption);
        rows_[i]->set_icon(row_pages_[i].icon);
        menu_buttons_.insert(caption, rows_[i]);
    }
    folder_row_->set_caption(tr_text("Άνοιγμα Φακέλου Zelvanor"));
    exit_button_->setText(exit_caption());
}

// The order matters: the settings are reloaded first so the captions come out in the new language,
// and the dashboard is opened last, because its highlight is found by the new caption and its page
// is built with the new settings.
void MainWindow::apply_runtime_settings() {
    reload_app_settings();
    setWindowTitle(QStringLiteral("%1 %2").arg(APP_TITLE, EDITION_NAME));
    relabel_sidebar();
    show_dashboard();
}

void MainWindow::on_close() {
    if (closing_) return;
    // Set before the backup and before close(), so that a second call returns at once and
    // closeEvent() accepts the close that follows.
    closing_ = true;
    try {
        // A setting that was never stored counts as "0", meaning no backup. The read is inside the
        // try as well, so a settings error does not keep the window open either.
        if (get_setting("auto_backup", "0") == "1") create_automatic_backup();
    } catch (...) {
        // A failed automatic backup never keeps the program from closing.
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close that did not begin in on_close(), for example from the title bar, is sent through it
    // first so that the backup gets its turn.
    if (!closing_) {
        on_close();
        return;  // on_close() closes the window again, this time for good
    }
    event->accept();
}

void MainWindow::open_zelvanor_folder() {
    const QString folder = ensure_user_folders();
    const ShellResult result = open_path_or_browser(folder);
    if (!result.ok)
        show_error(this, "Zelvanor",
                   "Δεν ήταν δυνατό να ανοίξει ο φάκελος:\n" + keep_as_typed(QDir::toNativeSeparators(folder)) + "\n\n" +
                       result.error);
}

void MainWindow::open_bureaucracy_helper() {
    // The Assistant lies beside the program, which is not always where the
    // data are (an installed program keeps them in the user's folder).
    const QString folder = QDir(PROGRAM_DIR()).filePath("Assistant");
#ifdef Q_OS_WIN
    const QString program = QDir(folder).filePath("Zelvanor Assistant.exe");
#else
    const QString program = QDir(folder).filePath("Zelvanor Assistant");
#endif
    // A missing program is told apart from one that fails to start: here a warning names the
    // folder searched, while a failed start below shows the system's error.
    if (!QFileInfo(program).isFile()) {
        show_warning(this, "Zelvanor", QStringLiteral("Δεν βρέθηκε ο Assistant:\n%1").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    const ShellResult result = start_program(program);
    if (!result.ok)
        show_error(this, "Zelvanor", "Δεν ήταν δυνατό να ανοίξει ο Assistant:\n\n" + result.error);
}

void MainWindow::open_zelvanor_website() { open_web_address(ZELVANOR_WEBSITE); }

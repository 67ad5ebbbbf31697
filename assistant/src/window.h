#pragma once
// The Assistant's one window: header with languages, country and status,
// and four tabs (scenarios, links, process reminders, copy sheet). It is
// built whole by build_ui() and rebuilt at every change of language or
// country; while it lives it checks the database file's modification time
// every 2 seconds and reloads the list and the sheet when it changes.
#include "copy_sheet.h"
#include "database.h"
#include "packs.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

inline constexpr int POLL_INTERVAL_MS = 2000;

// The country saved in the local settings when it is a pack, else "GR".
QString initial_country_from_settings();

// The program-wide state owned by the window's controller.
struct AssistantState {
    QString language = QStringLiteral("el");
    QString country = QStringLiteral("GR");
    Connection connection;
    QVector<ContractListEntry> contracts;
    std::optional<qint64> selected_contract;
    // The database file's stamp at the last build or refresh, taken before
    // reading, so a save made during the read is seen at the next check.
    std::optional<DatabaseFileStamp> last_stamp;
    // SQLite's text of the last failed read on an opened file; empty when the
    // last read went well. While it is set every check reads again.
    QString read_error;
};

class AssistantWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AssistantWindow(QWidget* parent = nullptr);

    void build_ui();
    void set_language(const QString& code);
    void set_country(const QString& code);

    // Everything the header, list and sheet show, for checks.
    const AssistantState& state() const { return state_; }
    // The status line's whole text (shown cut with "…" when longer than the
    // line), with the explanation under it when that shows.
    QString status_text() const;
    bool status_is_error() const;
    QVector<CopyRow> shown_rows() const { return shown_rows_; }
    int list_row_count() const;
    void set_search_text(const QString& text);
    void select_contract_row(int row);
    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* contract_list() const { return list_; }
    void copy_all();
    void poll_for_changes();
    bool poll_pending() const { return poll_timer_.isActive(); }

    // How links open and how the information box shows (tests replace them).
    static std::function<void(const QUrl&)>& url_opener();
    static std::function<void(QWidget*, const QString&, const QString&)>& information_box();

private:
    void refresh_connection();
    bool reload_data();
    void update_status();
    void render_results(const QString& filter_text);
    void render_copy_sheet(bool read_record = true);
    void on_select_row();
    void open_link(const QString& link_id);
    std::optional<DatabaseFileStamp> get_db_stamp() const;
    QWidget* build_header(QWidget* parent);
    QWidget* build_wizard_tab();
    QWidget* build_links_tab();
    QWidget* build_checklist_tab();
    QWidget* build_copy_tab();

    AssistantState state_;
    QTimer poll_timer_;
    QPointer<QLabel> status_label_;
    QString status_line_text_;
    QPointer<QLabel> status_detail_;
    QPointer<QTabWidget> tabs_;
    QPointer<QLineEdit> search_;
    QPointer<QTreeWidget> list_;
    QPointer<QWidget> sheet_area_;
    QPointer<QVBoxLayout> sheet_layout_;
    QPointer<QLabel> prompt_;
    QVector<CopyRow> shown_rows_;
};

// Wheel turns scroll the scrollable area under the pointer, whatever has the
// focus: one unit step up or down per turn.
void install_smart_mousewheel(QWidget* window);

#pragma once
// The shared shape of the record pages (properties, tenants): a title and a
// hint on the grey page background, then a fixed-width form card on the left
// (a violet history button above a scrolling column of captioned fields and
// the action buttons) and a table card filling the rest. Each page fills in
// its own fields and table; this file builds the frame and the form's
// buttons from the page look, so both pages look alike, and holds the few
// steps both pages take the same way (edit mode, the list, deleting by id).
// The record pages' font is the Arial family of page_font(), their colours
// RECORD_COLORS.
#include "app/page_look.h"
#include "app/table_look.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <optional>

namespace SQLite {
class Database;
}
class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Message titles the record pages share (Greek; the dialogs translate them).
inline const QString RECORD_DB_ERROR_TITLE = QStringLiteral("Σφάλμα βάσης δεδομένων");
inline const QString RECORD_NOT_FOUND_TITLE = QStringLiteral("Δεν βρέθηκε");

// A file dialog's title or filter name in the interface language when the
// translation table holds the whole text; otherwise the Greek text as given.
// Translating such a title piece by piece would mix the two languages.
QString file_dialog_text(const QString& greek_text);

// A field's width for about `chars` average characters of its font (a text
// field "30 characters wide"), never wider than the form card allows.
void set_record_field_width(QWidget* widget, int chars);

struct RecordPageFrame {
    QLabel* form_title = nullptr;
    QPushButton* history_button = nullptr;
    QScrollArea* form_scroll = nullptr;
    QVBoxLayout* fields = nullptr;  // inside the scrolling part
    QVBoxLayout* table_layout = nullptr;  // inside the table card, under its caption and hint
};

// Builds the frame into `page` (the page's top widget) and puts the page into
// the content area, which the page's builder has emptied beforehand. Texts are Greek and go through tr_text.
RecordPageFrame build_record_page(QWidget* content_area, QWidget* page, const QString& title,
                                  const QString& hint, const QString& form_title,
                                  const QString& history_caption, const QString& table_caption,
                                  const QString& table_hint);

// One captioned field of the form: a plain caption, 5 pixels, the inputs
// (added by the page to `inputs`, left-aligned), then `gap_after` pixels to
// the next caption. Everything lives in one row widget, so hiding the row
// hides its caption, inputs and gaps together. The caption passes through
// tr_text.
struct FieldRow {
    QWidget* row = nullptr;
    QLabel* caption = nullptr;
    QVBoxLayout* inputs = nullptr;
};
FieldRow add_field_row(QVBoxLayout* fields, const QString& greek_caption, int gap_after);

// The notes field that closes each form ("notes"): a plain-text box
// `width_chars` wide and `lines` high under the caption "Παρατηρήσεις".
QPlainTextEdit* add_notes_field(QVBoxLayout* fields, int width_chars, int lines);

// The four buttons under a record form: save (blue), clear (grey), cancel
// editing (amber) and delete (red), stacked with 8 pixels between them.
struct RecordFormButtons {
    QPushButton* save = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* remove = nullptr;
};
RecordFormButtons add_record_form_buttons(QVBoxLayout* fields, const QString& greek_save_text,
                                          const QString& greek_delete_text);


// Edit mode shows cancel and delete and turns the save button into a green
// update button; new mode takes them back. Texts are Greek and go through
// tr_text.
void set_record_edit_mode(const RecordFormButtons& buttons, bool editing, const QString& greek_save_text,
                          const QString& greek_update_text);

// Update and delete act on the record loaded into the form: without one,
// the page's warning is shown and the answer is false.
bool require_loaded_record(QWidget* page, const std::optional<qint64>& selected_id, const QString& greek_title,
                           const QString& greek_text);

// The list of records in the table card: the first column holds the ID
// (45 px, not stretching), the others get `widths` in order; one row is
// selected at a time; the vertical scroll bar always shows.
DataTable* add_record_table(QVBoxLayout* table_layout, const QString& object_name, const QStringList& headings,
                            const QList<int>& widths);

// After the form is emptied: no row of the list stays selected, and the form
// scrolls back to its first field.
void reset_record_view(DataTable* table, QScrollArea* form_scroll);

// Wires the form's buttons and the list's double-click to the page's actions,
// which every record page names alike: save (new or update by mode), clear
// and cancel (both back to an empty form), delete, and load the clicked row.
template <class Page>
void connect_record_actions(Page* page, const RecordFormButtons& buttons, DataTable* table) {
    QObject::connect(buttons.save, &QPushButton::clicked, page, &Page::save_clicked);
    QObject::connect(buttons.clear, &QPushButton::clicked, page, &Page::clear_form);
    QObject::connect(buttons.cancel, &QPushButton::clicked, page, &Page::clear_form);
    QObject::connect(buttons.remove, &QPushButton::clicked, page, &Page::delete_loaded);
    QObject::connect(table, &QTreeWidget::itemDoubleClicked, page,
                     [page](QTreeWidgetItem*, int) { page->load_selected(); });
}

// The two steps of deleting a record by its id, inside the caller's
// transaction. `count_sql` is a fixed "SELECT COUNT(*) ... = ?" query and
// `sql` a fixed statement; the id is their one bound parameter.
qint64 count_by_id(SQLite::Database& db, const char* count_sql, qint64 id);
// Gives the number of rows the statement changed (0: the record was gone).
int exec_by_id(SQLite::Database& db, const char* sql, qint64 id);

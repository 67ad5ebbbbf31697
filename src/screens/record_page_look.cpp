/*
 * Builds the frame of a record page and the parts its form is made of. build_record_page() returns
 * pointers into the frame; the page then stacks its rows into `fields`, closes the column with the
 * buttons and puts its table into `table_layout`. set_record_edit_mode() and reset_record_view()
 * later change those same widgets as records are loaded or the form is emptied. The functions keep
 * no state of their own: the loaded id, the widgets and the database connection come from the
 * caller.
 */
#include "screens/record_page_look.h"

#include "app/dialogs.h"
#include "core/translation.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// With a margin of 15 on both sides and 16 for the scroll bar, a field gets at most 320 - 30 - 16
// = 274 pixels. Changing the card's width moves that limit along with it.
constexpr int FORM_CARD_WIDTH = 320;
constexpr int CARD_MARGIN = 15;
// What a field may take inside the card: the card less its margins and the
// vertical scroll bar.
constexpr int MAX_FIELD_WIDTH = FORM_CARD_WIDTH - 2 * CARD_MARGIN - 16;
// The white cards of the frame: a thin grey border and rounded corners.
CardLook record_card() { return {RECORD_COLORS.card, RECORD_COLORS.card_border, 6}; }
}  // namespace

// The text has to match an entry of the table exactly; one extra space or colon is enough to get
// the Greek text back unchanged.
QString file_dialog_text(const QString& greek_text) {
    for (const TextEntry& entry : EXACT)
        if (entry.greek == greek_text) return tr_text(greek_text);
    return greek_text;
}

// A request for more characters than fit ends at the 274-pixel limit. The form does not scroll
// sideways, so anything wider would be cut off with no way to reach it.
void set_record_field_width(QWidget* widget, int chars) { set_width_chars(widget, chars, 14, MAX_FIELD_WIDTH); }

// Both widgets must arrive without a layout, since Qt does not install a second one on a widget
// that already has one. The returned pointers are for access only; the widgets belong to the page
// through their parents.
RecordPageFrame build_record_page(QWidget* content_area, QWidget* page, const QString& title,
                                  const QString& hint, const QString& form_title,
                                  const QString& history_caption, const QString& table_caption,
                                  const QString& table_hint) {
    RecordPageFrame frame;
    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(page);

    // The style sheet below finds the page by its object name, so a page without one gets a
    // fallback. A page that wants its own name has to set it before this call: renamed later, it
    // would no longer match the rule and would lose its background.
    page->setObjectName(page->objectName().isEmpty() ? QStringLiteral("record_page") : page->objectName());
    // Without this attribute a QWidget subclass does not paint a background given by a style
    // sheet.
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setStyleSheet(
        QStringLiteral("#%1 { background-color: %2; }").arg(page->objectName(), RECORD_COLORS.background));
    // Widgets inside the page that set no font of their own, such as the captions made by
    // add_field_row(), inherit this one.
    page->setFont(page_font(10, false, FontFamily::Record));

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);

    QLabel* title_label = make_label(tr_text(title), 24, true, RECORD_COLORS.title, FontFamily::Record);
    title_label->setObjectName("page_title");
    title_label->setContentsMargins(30, 25, 30, 10);
    layout->addWidget(title_label);

    QLabel* hint_label = make_label(tr_text(hint), 11, false, RECORD_COLORS.hint, FontFamily::Record);
    hint_label->setObjectName("page_hint");
    hint_label->setContentsMargins(30, 0, 30, 15);
    layout->addWidget(hint_label);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(30, 0, 30, 0);
    body->setSpacing(20);
    layout->addLayout(body, 1);

    // Form card: fixed width, full height of the body.
    QFrame* form_card = make_card("form_card", record_card());
    // The fixed width sends all extra window width to the table card, which is added with a
    // stretch of 1.
    form_card->setFixedWidth(FORM_CARD_WIDTH);
    auto* form_layout = new QVBoxLayout(form_card);
    form_layout->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    form_layout->setSpacing(0);

    frame.form_title = make_label(tr_text(form_title), 12, true, RECORD_COLORS.title, FontFamily::Record);
    frame.form_title->setObjectName("form_title");
    form_layout->addWidget(frame.form_title);
    form_layout->addSpacing(10);

    // Placed above the scroll area, so the button stays in view while the fields scroll.
    frame.history_button = make_flat_button(history_caption, RECORD_COLORS.violet_button, 10, true, RECORD_BUTTON);
    frame.history_button->setObjectName("history_button");
    form_layout->addWidget(frame.history_button);
    form_layout->addSpacing(10);

    frame.form_scroll = new QScrollArea;
    frame.form_scroll->setObjectName("form_scroll");
    frame.form_scroll->setWidgetResizable(true);  // the inner frame takes the canvas's width
    frame.form_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the width left for the fields stays the same whether the form is short or
    // long; the field limit already subtracts the bar.
    frame.form_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frame.form_scroll->setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget;
    canvas->setObjectName("form_canvas");
    canvas->setAttribute(Qt::WA_StyledBackground, true);
    canvas->setStyleSheet(QStringLiteral("#form_canvas { background-color: %1; }").arg(RECORD_COLORS.card));
    frame.form_scroll->viewport()->setStyleSheet(QStringLiteral("background-color: %1;").arg(RECORD_COLORS.card));
    // The canvas gets its layout before setWidget(), as QScrollArea requires. Rows the page adds
    // afterwards still make the canvas grow.
    frame.fields = new QVBoxLayout(canvas);
    frame.fields->setContentsMargins(0, 0, 4, 0);
    frame.fields->setSpacing(0);
    frame.fields->setAlignment(Qt::AlignTop);
    frame.form_scroll->setWidget(canvas);
    form_layout->addWidget(frame.form_scroll, 1);
    body->addWidget(form_card);

    // Table card: the rest of the body.
    QFrame* table_card = make_card("table_card", record_card());
    auto* table_layout = new QVBoxLayout(table_card);
    table_layout->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    table_layout->setSpacing(0);
    QLabel* caption = make_label(tr_text(table_caption), 12, true, RECORD_COLORS.title, FontFamily::Record);
    caption->setObjectName("table_caption");
    table_layout->addWidget(caption);
    table_layout->addSpacing(4);
    QLabel* table_hint_label = make_label(tr_text(table_hint), 9, false, RECORD_COLORS.hint, FontFamily::Record);
    table_hint_label->setObjectName("table_hint");
    table_layout->addWidget(table_hint_label);
    table_layout->addSpacing(10);
    frame.table_layout = table_layout;
    body->addWidget(table_card, 1);

    frame.form_scroll->verticalScrollBar()->setValue(0);
    return frame;
}

FieldRow add_field_row(QVBoxLayout* fields, const QString& greek_caption, int gap_after) {
    FieldRow field;
    field.row = new QWidget;
    auto* layout = new QVBoxLayout(field.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    field.caption = new QLabel(tr_text(greek_caption));
    // A long caption, for instance in a translation, breaks into lines instead of being cut off at
    // the card's edge.
    field.caption->setWordWrap(true);
    layout->addWidget(field.caption);
    layout->addSpacing(5);
    field.inputs = new QVBoxLayout;
    field.inputs->setSpacing(0);
    // Aligned left and top, the inputs keep the width they were given instead of being stretched
    // across the row.
    field.inputs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(field.inputs);
    layout->addSpacing(gap_after);
    fields->addWidget(field.row);
    return field;
}

QPlainTextEdit* add_notes_field(QVBoxLayout* fields, int width_chars, int lines) {
    FieldRow row = add_field_row(fields, "Παρατηρήσεις", 15);
    auto* notes = new QPlainTextEdit;
    notes->setObjectName("notes");
    notes->setFont(page_font(10, false, FontFamily::Record));
    set_record_field_width(notes, width_chars);
    set_height_lines(notes, lines);
    row.inputs->addWidget(notes);
    return notes;
}

// Call this after the last field, because the closing stretch takes up the space left under the
// buttons. Cancel and delete are not hidden here: the page has to call set_record_edit_mode() with
// `editing` false to start in new mode.
RecordFormButtons add_record_form_buttons(QVBoxLayout* fields, const QString& greek_save_text,
                                          const QString& greek_delete_text) {
    RecordFormButtons buttons;
    buttons.save = make_flat_button(greek_save_text, RECORD_COLORS.blue_button, 11, true, RECORD_BUTTON);
    buttons.save->setObjectName("save_button");
    buttons.clear = make_flat_button("Καθαρισμός φόρμας", RECORD_COLORS.grey_button, 10, false, RECORD_BUTTON);
    buttons.clear->setObjectName("clear_button");
    buttons.cancel = make_flat_button("Ακύρωση επεξεργασίας", RECORD_COLORS.amber_button, 10, true, RECORD_BUTTON);
    buttons.cancel->setObjectName("cancel_button");
    buttons.remove = make_flat_button(greek_delete_text, RECORD_COLORS.red_button, 10, true, RECORD_BUTTON);
    buttons.remove->setObjectName("delete_button");
    fields->addWidget(buttons.save);
    fields->addSpacing(8);
    fields->addWidget(buttons.clear);
    fields->addSpacing(8);
    fields->addWidget(buttons.cancel);
    fields->addSpacing(8);
    fields->addWidget(buttons.remove);
    fields->addStretch(1);
    return buttons;
}


// Both branches set text and colour in full, so the result depends only on `editing` and not on
// the mode before; repeating a call changes nothing.
void set_record_edit_mode(const RecordFormButtons& buttons, bool editing, const QString& greek_save_text,
                          const QString& greek_update_text) {
    if (editing) {
        buttons.save->setText(tr_text(greek_update_text));
        set_flat_button_colors(buttons.save, RECORD_COLORS.green_button, 11, true, RECORD_BUTTON);
    } else {
        buttons.save->setText(tr_text(greek_save_text));
        set_flat_button_colors(buttons.save, RECORD_COLORS.blue_button, 11, true, RECORD_BUTTON);
    }
    buttons.cancel->setVisible(editing);
    buttons.remove->setVisible(editing);
}

bool require_loaded_record(QWidget* page, const std::optional<qint64>& selected_id, const QString& greek_title,
                           const QString& greek_text) {
    // Only the presence of an id is tested, so a stored id of 0 would count as loaded too.
    if (selected_id) return true;
    show_warning(page, greek_title, greek_text);
    return false;
}

DataTable* add_record_table(QVBoxLayout* table_layout, const QString& object_name, const QStringList& headings,
                            const QList<int>& widths) {
    auto* table = new DataTable;
    table->setObjectName(object_name);
    table->set_headings(headings);
    table->set_column(0, 45, false);
    // Column 0 is the ID, so the widths start one column later: widths {100, 200} go to columns 1
    // and 2. The list therefore holds one entry fewer than the headings.
    for (int i = 0; i < widths.size(); ++i) table->set_column(i + 1, widths.at(i));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_layout->addWidget(table, 1);
    return table;
}

void reset_record_view(DataTable* table, QScrollArea* form_scroll) {
    // Also usable by a page that empties its form before its list is built.
    if (table) {
        table->clearSelection();
        // Qt keeps the current item apart from the selection; without this line the old row would
        // remain current, and the arrow keys would carry on from it.
        table->setCurrentItem(nullptr);
    }
    form_scroll->verticalScrollBar()->setValue(0);
}

// The result of executeStep() needs no check because a plain COUNT(*) gives one row even when
// nothing matches, holding 0. A query that can return no row must not be passed here, as reading
// its column would throw. Database errors reach the caller as exceptions.
qint64 count_by_id(SQLite::Database& db, const char* count_sql, qint64 id) {
    SQLite::Statement q(db, count_sql);
    // qint64 and int64_t can be different types of the same size; the cast picks one bind()
    // overload without ambiguity.
    q.bind(1, static_cast<int64_t>(id));
    q.executeStep();
    return q.getColumn(0).getInt64();
}

int exec_by_id(SQLite::Database& db, const char* sql, qint64 id) {
    SQLite::Statement q(db, sql);
    q.bind(1, static_cast<int64_t>(id));
    q.exec();
    // SQLite reports the changes of the latest INSERT, UPDATE or DELETE on the connection, so this
    // is read before anything else runs on `db`. Deleting an existing id gives 1, a missing one 0;
    // rows removed by a foreign key's cascade are not counted.
    return db.getChanges();
}

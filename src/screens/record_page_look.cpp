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
constexpr int FORM_CARD_WIDTH = 320;
constexpr int CARD_MARGIN = 15;
// What a field may take inside the card: the card less its margins and the
// vertical scroll bar.
constexpr int MAX_FIELD_WIDTH = FORM_CARD_WIDTH - 2 * CARD_MARGIN - 16;

QString button_style(const QString& background, const QString& pressed, const QString& foreground,
                     int point_size, bool bold) {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: %3; border: none; border-radius: 4px;"
               " padding: 7px 6px; font-family: \"%4\"; font-size: %5pt; font-weight: %6; }"
               " QPushButton:pressed { background-color: %2; }")
        .arg(background, pressed, foreground, RECORD_FONT_FAMILY)
        .arg(point_size)
        .arg(bold ? "bold" : "normal");
}
}  // namespace

QFont record_font(int point_size, bool bold) {
    QFont font(RECORD_FONT_FAMILY, point_size);
    font.setBold(bold);
    return font;
}

QString file_dialog_text(const QString& greek_text) {
    for (const TextEntry& entry : EXACT)
        if (entry.greek == greek_text) return tr_text(greek_text);
    return greek_text;
}

QLabel* make_record_label(const QString& shown_text, int point_size, bool bold, const QString& colour,
                          QWidget* parent) {
    auto* label = new QLabel(shown_text, parent);
    label->setFont(record_font(point_size, bold));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return label;
}

QPushButton* make_flat_button(const QString& greek_text, const QString& background, const QString& pressed,
                              const QString& foreground, int point_size, bool bold) {
    auto* button = new QPushButton(tr_text(greek_text));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    set_flat_button_colors(button, background, pressed, foreground, point_size, bold);
    return button;
}

void set_flat_button_colors(QPushButton* button, const QString& background, const QString& pressed,
                            const QString& foreground, int point_size, bool bold) {
    button->setFont(record_font(point_size, bold));
    button->setStyleSheet(button_style(background, pressed, foreground, point_size, bold));
}

void set_width_chars(QWidget* widget, int chars) {
    const int width = widget->fontMetrics().averageCharWidth() * chars + 14;
    widget->setFixedWidth(qMin(width, MAX_FIELD_WIDTH));
}

void set_height_lines(QWidget* widget, int lines) {
    widget->setFixedHeight(widget->fontMetrics().lineSpacing() * lines + 12);
}

RecordPageFrame build_record_page(QWidget* content_area, QWidget* page, const QString& title,
                                  const QString& hint, const QString& form_title,
                                  const QString& history_caption, const QString& table_caption,
                                  const QString& table_hint) {
    RecordPageFrame frame;
    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(page);

    page->setObjectName(page->objectName().isEmpty() ? QStringLiteral("record_page") : page->objectName());
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(page->objectName(), RECORD_BACKGROUND));
    page->setFont(record_font(10));

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);

    auto* title_label = new QLabel(tr_text(title));
    title_label->setObjectName("page_title");
    title_label->setFont(record_font(24, true));
    title_label->setStyleSheet("color: #111827;");
    title_label->setContentsMargins(30, 25, 30, 10);
    layout->addWidget(title_label);

    auto* hint_label = new QLabel(tr_text(hint));
    hint_label->setObjectName("page_hint");
    hint_label->setFont(record_font(11));
    hint_label->setStyleSheet("color: #6b7280;");
    hint_label->setContentsMargins(30, 0, 30, 15);
    layout->addWidget(hint_label);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(30, 0, 30, 0);
    body->setSpacing(20);
    layout->addLayout(body, 1);

    // Form card: fixed width, full height of the body.
    auto* form_card = new QFrame;
    form_card->setObjectName("form_card");
    form_card->setFixedWidth(FORM_CARD_WIDTH);
    form_card->setStyleSheet("#form_card { background-color: #ffffff; border: 1px solid #e5e7eb; border-radius: 6px; }");
    auto* form_layout = new QVBoxLayout(form_card);
    form_layout->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    form_layout->setSpacing(0);

    frame.form_title = new QLabel(tr_text(form_title));
    frame.form_title->setObjectName("form_title");
    frame.form_title->setFont(record_font(12, true));
    frame.form_title->setStyleSheet("color: #111827;");
    form_layout->addWidget(frame.form_title);
    form_layout->addSpacing(10);

    frame.history_button = make_flat_button(history_caption, "#7c3aed", "#6d28d9", "#ffffff", 10, true);
    frame.history_button->setObjectName("history_button");
    form_layout->addWidget(frame.history_button);
    form_layout->addSpacing(10);

    frame.form_scroll = new QScrollArea;
    frame.form_scroll->setObjectName("form_scroll");
    frame.form_scroll->setWidgetResizable(true);  // the inner frame takes the canvas's width
    frame.form_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame.form_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frame.form_scroll->setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget;
    canvas->setObjectName("form_canvas");
    canvas->setAttribute(Qt::WA_StyledBackground, true);
    canvas->setStyleSheet("#form_canvas { background-color: #ffffff; }");
    frame.form_scroll->viewport()->setStyleSheet("background-color: #ffffff;");
    frame.fields = new QVBoxLayout(canvas);
    frame.fields->setContentsMargins(0, 0, 4, 0);
    frame.fields->setSpacing(0);
    frame.fields->setAlignment(Qt::AlignTop);
    frame.form_scroll->setWidget(canvas);
    form_layout->addWidget(frame.form_scroll, 1);
    body->addWidget(form_card);

    // Table card: the rest of the body.
    auto* table_card = new QFrame;
    table_card->setObjectName("table_card");
    table_card->setStyleSheet("#table_card { background-color: #ffffff; border: 1px solid #e5e7eb; border-radius: 6px; }");
    auto* table_layout = new QVBoxLayout(table_card);
    table_layout->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    table_layout->setSpacing(0);
    auto* caption = new QLabel(tr_text(table_caption));
    caption->setObjectName("table_caption");
    caption->setFont(record_font(12, true));
    caption->setStyleSheet("color: #111827;");
    table_layout->addWidget(caption);
    table_layout->addSpacing(4);
    auto* table_hint_label = new QLabel(tr_text(table_hint));
    table_hint_label->setObjectName("table_hint");
    table_hint_label->setFont(record_font(9));
    table_hint_label->setStyleSheet("color: #6b7280;");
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
    field.caption->setWordWrap(true);
    layout->addWidget(field.caption);
    layout->addSpacing(5);
    field.inputs = new QVBoxLayout;
    field.inputs->setSpacing(0);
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
    notes->setFont(record_font(10));
    set_width_chars(notes, width_chars);
    set_height_lines(notes, lines);
    row.inputs->addWidget(notes);
    return notes;
}

RecordFormButtons add_record_form_buttons(QVBoxLayout* fields, const QString& greek_save_text,
                                          const QString& greek_delete_text) {
    RecordFormButtons buttons;
    buttons.save = make_flat_button(greek_save_text, "#2563eb", "#1d4ed8", "#ffffff", 11, true);
    buttons.save->setObjectName("save_button");
    buttons.clear = make_flat_button("Καθαρισμός φόρμας", "#e5e7eb", "#d1d5db", "#111827", 10, false);
    buttons.clear->setObjectName("clear_button");
    buttons.cancel = make_flat_button("Ακύρωση επεξεργασίας", "#f59e0b", "#d97706", "#ffffff", 10, true);
    buttons.cancel->setObjectName("cancel_button");
    buttons.remove = make_flat_button(greek_delete_text, "#dc2626", "#b91c1c", "#ffffff", 10, true);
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


void set_record_edit_mode(const RecordFormButtons& buttons, bool editing, const QString& greek_save_text,
                          const QString& greek_update_text) {
    if (editing) {
        buttons.save->setText(tr_text(greek_update_text));
        set_flat_button_colors(buttons.save, "#059669", "#047857", "#ffffff", 11, true);
    } else {
        buttons.save->setText(tr_text(greek_save_text));
        set_flat_button_colors(buttons.save, "#2563eb", "#1d4ed8", "#ffffff", 11, true);
    }
    buttons.cancel->setVisible(editing);
    buttons.remove->setVisible(editing);
}

bool require_loaded_record(QWidget* page, const std::optional<qint64>& selected_id, const QString& greek_title,
                           const QString& greek_text) {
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
        table->setCurrentItem(nullptr);
    }
    form_scroll->verticalScrollBar()->setValue(0);
}

qint64 count_by_id(SQLite::Database& db, const char* count_sql, qint64 id) {
    SQLite::Statement q(db, count_sql);
    q.bind(1, static_cast<int64_t>(id));
    q.executeStep();
    return q.getColumn(0).getInt64();
}

int exec_by_id(SQLite::Database& db, const char* sql, qint64 id) {
    SQLite::Statement q(db, sql);
    q.bind(1, static_cast<int64_t>(id));
    q.exec();
    return db.getChanges();
}

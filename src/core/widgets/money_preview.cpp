/*
 * Turns the text of a line edit into a coloured label beside it. Each change of the field's text
 * runs refresh, which gets the wording from preview_text and then picks the colour. The
 * constructor and set_reader end in the same refresh, so the label agrees with the field from the
 * start.
 */
#include "core/widgets/money_preview.h"

#include "core/colors.h"
#include "core/translation.h"
#include "database/money.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {
const QString UNREADABLE = QStringLiteral("Λάθος ποσό");
}  // namespace

MoneyPreview::MoneyPreview(QLineEdit* field, const QString& currency_symbol, Reader reader, FontFamily family,
                           QWidget* parent)
    : QLabel(parent), field_(field), symbol_(currency_symbol), reader_(std::move(reader)) {
    // The name is taken once, here, so the field must be named before its preview is built.
    if (field_ && !field_->objectName().isEmpty()) setObjectName(field_->objectName() + QStringLiteral("_preview"));
    setFont(page_font(9, true, family));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Wide enough for a large amount, so the row does not jump while typing.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("= 000.000,00 ") + symbol_) + 4);
    if (field_) connect(field_, &QLineEdit::textChanged, this, &MoneyPreview::refresh);
    refresh();
}

void MoneyPreview::set_reader(Reader reader) {
    reader_ = std::move(reader);
    refresh();
}

QString MoneyPreview::preview_text(const QString& typed, const QString& currency_symbol, const Reader& reader) {
    if (typed.trimmed().isEmpty()) return QString();
    // Only an empty optional counts as unreadable; a value of 0 is still shown as an amount.
    const std::optional<double> value = reader ? reader(typed) : parse_money(typed);
    if (!value) return UNREADABLE;
    return QStringLiteral("= ") + format_money(round_money(*value), currency_symbol);
}

void MoneyPreview::refresh() {
    const QString text = preview_text(field_ ? field_->text() : QString(), symbol_, reader_);
    // Compared before translation, since the translated word may differ from UNREADABLE.
    const bool unreadable = text == UNREADABLE;
    setStyleSheet(QStringLiteral("color: %1;").arg(COLORS.value(unreadable ? "red" : "green_dark")));
    // The amount holds digits and the symbol only; the word is translated.
    setText(unreadable ? tr_text(text) : text);
}

QWidget* with_money_preview(QLineEdit* field, const QString& currency_symbol, MoneyPreview::Reader reader,
                            FontFamily family, MoneyPreview** preview) {
    // The row starts without a parent, so the caller has to place it. The field must not be null
    // here, though the constructor accepts that, and adding it to the layout makes the row its
    // parent.
    auto* row = new QWidget;
    row->setObjectName(field->objectName() + QStringLiteral("_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field, 1);
    auto* shown = new MoneyPreview(field, currency_symbol, std::move(reader), family, row);
    layout->addWidget(shown, 0);
    // The row owns the preview; the caller's pointer is valid only while the row lives.
    if (preview) *preview = shown;
    return row;
}

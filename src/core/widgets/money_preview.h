#pragma once
// The amount a money field has read, shown beside the field while the user
// types: "= 1.200,00 €". Typed amounts are read by rules (a lone "." or ","
// before three digits groups thousands, two decimals are kept), and seeing
// the result before saving is what keeps a misread ("1.200" taken for 1,20)
// out of the database. Every money field of the program shows one:
//
//   amount_ = new QLineEdit;
//   layout->addWidget(with_money_preview(amount_, currency_symbol));
//
// The preview reads the field with the field's own reader (parse_money
// unless told otherwise: the contracts form passes its own, where "1.200" is
// 1,20 and the preview says so), shows the amount as it will be stored (to
// the cent, through format_money), "Λάθος ποσό" when the text cannot be read,
// and nothing while the field is empty.
#include "core/fonts.h"

#include <QLabel>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

class MoneyPreview : public QLabel {
    Q_OBJECT
public:
    using Reader = std::function<std::optional<double>(const QString&)>;

    // Follows `field` from now on. An empty reader means parse_money. The
    // preview is named after the field ("payments_amount_preview").
    MoneyPreview(QLineEdit* field, const QString& currency_symbol, Reader reader = {},
                 FontFamily family = FontFamily::Page, QWidget* parent = nullptr);

    // Reads the field again (the page calls it after changing the reader's
    // meaning, e.g. another currency symbol; typing refreshes by itself).
    void refresh();
    void set_reader(Reader reader);

    // The preview's text for a typed text, in Greek (the label shows it
    // translated): "= 1.200,00 €", "Λάθος ποσό", or empty for blank text.
    static QString preview_text(const QString& typed, const QString& currency_symbol, const Reader& reader);

private:
    QLineEdit* field_;
    QString symbol_;
    Reader reader_;
};

// The field and its preview side by side in one row widget, for forms that
// take one widget per row. `preview`, when given, receives the preview.
QWidget* with_money_preview(QLineEdit* field, const QString& currency_symbol, MoneyPreview::Reader reader = {},
                            FontFamily family = FontFamily::Page, MoneyPreview** preview = nullptr);

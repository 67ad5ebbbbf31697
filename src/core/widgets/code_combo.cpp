/*
 * Fills a combo box with translated texts while the untranslated value travels along as item data,
 * then reads or selects by that value. The three functions share no state beyond the combo itself
 * and rest on one pairing: tr_text() makes what is shown, original_value() makes what is stored
 * and compared. Filling comes first, since selecting searches the items present at that moment.
 * The combo pointer is used unchecked, so it must not be null.
 */
#include "core/widgets/code_combo.h"

#include "core/translation.h"

#include <QComboBox>
#include <QVariant>

// Refilling moves the selection: clear() drops the old choice, and Qt normally makes the first
// item added to an empty list current. Code connected to the index signals therefore runs during
// the refill, and a page that wants another item calls set_combo_code afterwards.
void set_combo_codes(QComboBox* combo, const QStringList& codes_or_texts) {
    combo->clear();
    for (const QString& value : codes_or_texts) combo->addItem(tr_text(value), original_value(value));
}

QString combo_code(const QComboBox* combo) {
    // In an editable list this index stays on the last chosen item while the user types, so it
    // cannot be trusted without comparing the texts.
    const int index = combo->currentIndex();
    // A typed text that differs from the chosen item's words wins: it is what
    // the user sees.
    if (index >= 0 && (!combo->isEditable() || combo->currentText() == combo->itemText(index))) {
        const QVariant data = combo->itemData(index);
        // Items added elsewhere with a text alone carry an invalid QVariant; they, and items with
        // empty data, fall through to the shown text.
        if (data.typeId() == QMetaType::QString && !data.toString().isEmpty()) return data.toString();
    }
    return original_value(combo->currentText());
}

bool set_combo_code(QComboBox* combo, const QString& code) {
    // Brought to the same form that set_combo_codes stored, so a display text and its code find
    // the same item.
    const QString stored = original_value(code);
    int index = combo->findData(stored);
    // Second try by the visible words, for items that carry no data. Both searches return the
    // first match when values repeat.
    if (index < 0) index = combo->findText(tr_text(stored));
    if (index >= 0) {
        combo->setCurrentIndex(index);
        // combo_code returns the item's data only while the field matches the item's words, so
        // text typed earlier must not remain there.
        if (combo->isEditable()) combo->setEditText(combo->itemText(index));
        return true;
    }
    if (combo->isEditable()) combo->setEditText(tr_text(stored));
    // The current index has not moved. A read-only list still reports its earlier value through
    // combo_code, so a caller has to look at this result to notice that the code was not found.
    return false;
}

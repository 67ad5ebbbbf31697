#pragma once
// Drop-down lists of stored codes (property type, status, payment method,
// increase type ...): every item shows the code's text in the current
// language and keeps the code itself as its item data, so a page reads back
// "percentage", never the words on screen, in Greek as in English.
//
//   set_combo_codes(type_combo, {"none", "percentage", "fixed_amount", "scheduled"});
//   set_combo_code(type_combo, stored_type);   // a code or a stored display text
//   const QString type = combo_code(type_combo);
//
// Items may also be plain Greek texts ("Όλα", a category name): they show
// tr_text() of the text and read back as the Greek text.
#include <QString>
#include <QStringList>

class QComboBox;

// Replaces the items: one per value, showing tr_text(value) and keeping
// original_value(value) (a display text given instead of a code keeps its
// code).
void set_combo_codes(QComboBox* combo, const QStringList& codes_or_texts);

// The stored value of the current item: its code, or for an item without one
// (or text typed into an editable list) original_value() of the shown text.
// Empty when nothing is chosen.
QString combo_code(const QComboBox* combo);

// Selects the item of a code. A display text of either language, or an
// English text of the table, selects the item of the value behind it. An
// editable list without such an item shows tr_text(code) as typed text; a
// read-only one keeps its choice. Returns whether an item was selected.
bool set_combo_code(QComboBox* combo, const QString& code);

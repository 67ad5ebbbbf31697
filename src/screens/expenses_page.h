#pragma once
// The expenses page: a form to record what the landlord spends on a
// property, the list of every expense, deletion of one and a printable PDF
// of the list.
#include "core/expense_records.h"

#include <QSet>
#include <QWidget>
#include <vector>

class DataTableView;
class DateEntry;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

void show_expenses(QWidget* content_area);

class ExpensesPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesPage(QWidget* content_area);

    void load_property_choices();
    void reload_list();
    void save_expense();
    void delete_selected();
    void print_expenses_pdf();
    void clear_form();

    const std::vector<ExpenseRecord>& records() const { return records_; }

private:
    QComboBox* property_ = nullptr;
    QComboBox* category_ = nullptr;
    QLineEdit* amount_ = nullptr;
    DateEntry* date_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    DataTableView* table_ = nullptr;
    QSet<qint64> listed_properties_;
    std::vector<ExpenseRecord> records_;  // the list as shown, in its order
};

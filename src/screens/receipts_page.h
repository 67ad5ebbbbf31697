#pragma once
// The receipts page: a simple PDF receipt for a sum a tenant paid outside
// the rent. The contract gives the tenant and the property; the owner's
// details come from the settings. Nothing is stored: the receipt is its file.
#include "core/simple_receipt.h"

#include <QHash>
#include <QWidget>

class DateEntry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

void show_receipts(QWidget* content_area);

class ReceiptsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptsPage(QWidget* content_area);

    void load_contract_choices();
    // Checks the form, writes the PDF to the Receipts folder and opens it.
    // The form keeps its values, so variants can be made one after another.
    void generate_receipt();

private:
    QComboBox* contract_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* amount_ = nullptr;
    DateEntry* date_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* status_ = nullptr;
    QHash<qint64, ReceiptContractChoice> contracts_;
};

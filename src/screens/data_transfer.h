#pragma once
// "Export all data" and "Import data" of the settings page's backup tab.
//
// The export writes the workbook (or the CSV files) of every table. The
// import reads a file, shows how its columns were matched to the fields
// (the user corrects the match), then a preview of every row with its
// outcome; only then does the user import the good rows or nothing. Reading,
// the preview and the writing run on a worker thread; a progress bar with
// Cancel shows when they take longer than half a second, and a cancelled
// writing leaves nothing behind (core/data_import.h).
#include "core/data_import.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class DataTableView;

// Runs `job` on a worker thread; the window thread keeps drawing and shows a
// progress bar (labelled with the Greek `greek_label`) once half a second
// has passed, with Cancel when `cancellable`. The progress function that the
// job is given answers false once Cancel was pressed. Whatever the job
// throws is thrown again here, on the window thread.
void run_with_progress(QWidget* parent, const QString& greek_label, bool cancellable,
                       const std::function<void(const ImportProgress&)>& job);

// Asks where, then writes the workbook (`csv` false) or the CSV files into a
// folder, and says how it went.
void export_all_data(QWidget* parent, bool csv);
// Asks for the file, reads it and runs the import dialog. True when
// records were written.
bool import_data(QWidget* parent);

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(std::vector<ImportTable> tables, QWidget* parent = nullptr);

    // The mapping step: per sheet, the kind of its records and per column
    // the field it fills ("" = not imported).
    int table_count() const { return static_cast<int>(tables_.size()); }
    QComboBox* kind_combo(int table) const;
    QComboBox* field_combo(int table, int column) const;
    QTabWidget* sheet_tabs() const { return sheet_tabs_; }
    const std::vector<ImportTable>& tables() const { return tables_; }

    // Takes the choices, runs the preview and shows it; false (staying on
    // the mapping) when it was cancelled or failed.
    bool show_preview();
    void back_to_mapping();
    // Writes the good rows; on success says how many and closes.
    bool import_good_rows();

    bool on_preview_step() const;
    const ImportPreview& preview() const { return preview_; }
    int written() const { return written_; }
    DataTableView* preview_table() const { return preview_table_; }
    QLabel* summary_label() const { return summary_; }
    QPushButton* import_button() const { return import_button_; }

private:
    QWidget* build_mapping_step();
    QWidget* build_preview_step();
    void fill_mapping(int table);
    void read_choices();

    std::vector<ImportTable> tables_;
    std::vector<QComboBox*> kind_combos_;
    std::vector<std::vector<QComboBox*>> field_combos_;
    std::vector<QWidget*> mapping_grids_;
    QStackedWidget* steps_ = nullptr;
    QTabWidget* sheet_tabs_ = nullptr;
    DataTableView* preview_table_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* import_button_ = nullptr;
    ImportPreview preview_;
    int written_ = 0;
};

// The contracts page's attached files, the extension of a contract and its
// deletion: they work on the page's form and state.
#include "screens/contracts_page.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "database/charges.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/paths.h"
#include "database/settings.h"
#include "screens/record_page_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <exception>

void ContractsPage::add_files() {
    FileDialogOptions options;
    options.title = file_dialog_text("Προσθήκη αρχείων συμφωνητικού");
    options.filters = {{file_dialog_text("Όλα τα αρχεία"), QStringLiteral("*")},
                       {file_dialog_text("Έγγραφα & Εικόνες"), QStringLiteral("*.pdf *.doc *.docx *.jpg *.jpeg *.png")}};
    const QStringList paths = ask_open_files(this, options);
    // Nothing is copied yet: the copies are made when the contract is saved.
    for (const QString& path : paths)
        attachments_.files << ContractFileEntry{ContractFileEntry::Kind::New, 0, QFileInfo(path).absoluteFilePath()};
    if (!paths.isEmpty()) refresh_file_list();
}

void ContractsPage::open_selected_file() {
    const int row = file_list_->currentRow();
    if (row < 0 || row >= attachments_.files.size() || !file_list_->currentItem()->isSelected()) {
        show_warning(this, "Αρχείο", "Επίλεξε πρώτα ένα αρχείο από τη λίστα.");
        return;
    }
    const ContractFileEntry& entry = attachments_.files[row];
    const QString path =
        entry.kind == ContractFileEntry::Kind::New ? entry.path : resolve_stored_path(entry.path);
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) {
        show_warning(this, "Αρχείο", "Το αρχείο δεν βρέθηκε.");
        return;
    }
    const ShellResult result = open_with_associated_program(path);
    if (!result) show_warning(this, "Αρχείο", result.error);
}

void ContractsPage::remove_selected_file() {
    const int row = file_list_->currentRow();
    if (row < 0 || row >= attachments_.files.size() || !file_list_->currentItem()->isSelected()) {
        show_warning(this, "Αρχείο", "Επίλεξε πρώτα ένα αρχείο από τη λίστα.");
        return;
    }
    // Only remembered here: a saved file goes at the next save, after its
    // row has been deleted and the change committed.
    remove_attachment_entry(attachments_, row);
    refresh_file_list();
}

void ContractsPage::extend_contract() {
    const char* title = "Επέκταση Συμφωνητικού";
    if (!selected_id_) {
        show_warning(this, title, "Επίλεξε πρώτα ένα αποθηκευμένο συμφωνητικό από τον πίνακα.");
        return;
    }
    const qint64 old_id = *selected_id_;
    // The stored contract, not the form: unsaved edits play no part.
    std::optional<ContractTerms> source;
    double carried = 0.0;
    try {
        SQLite::Database db = get_connection();
        source = load_contract_terms(db, old_id);
        if (source) carried = get_contract_deposit_status(old_id).paid;
    } catch (const std::exception& e) {
        show_error(this, title, QString::fromUtf8(e.what()));
        return;
    }
    if (!source) {
        show_error(this, title, "Το συμφωνητικό δεν βρέθηκε.");
        return;
    }
    const QDate old_end = parse_stored_date(source->end_date);
    if (!old_end.isValid()) {
        show_error(this, title, "Η ημερομηνία λήξης του συμφωνητικού δεν είναι έγκυρη.");
        return;
    }
    const ExtensionDates dates = extension_dates(old_end);
    const ExtensionDeposit deposit = extension_deposit(source->monthly_rent, source->deposit_months, carried);
    const QString symbol = get_currency_symbol();
    if (!ask_yes_no(this, title, extension_question_text(dates, deposit, symbol))) return;

    clear_form();
    choose_property(source->property_id);
    choose_tenant(source->tenant_id);
    start_date_->setText(date_text(dates.start));
    end_date_->setText(date_text(dates.end));
    rent_entry_->setText(plain_number_text(source->monthly_rent));
    deposit_months_entry_->setText(plain_number_text(source->deposit_months));
    // The new contract's own deposit paid is 0: the deposit status sums the
    // deposits of every contract of the same property and tenant, so the
    // deposit given under the old one still counts.
    deposit_paid_entry_->setText(QStringLiteral("0"));
    duty_check_->setChecked(source->digital_duty_enabled != 0.0);
    duty_rate_entry_->setText(plain_number_text(source->digital_duty_rate));
    refresh_duty_preview();
    set_deposit_line(deposit_line_text(deposit.required, deposit.carried, deposit.shortfall, symbol));
    show_info(this, title, extension_done_text(save_caption()));
}

void ContractsPage::delete_contract() {
    if (!selected_id_) return;
    if (!ask_yes_no(this, "Διαγραφή", "Θέλεις να διαγράψεις το συμφωνητικό;")) return;
    ContractDeletion result = ContractDeletion::Deleted;
    try {
        result = delete_contract_with_files(*selected_id_);
    } catch (const std::exception& e) {
        show_error(this, "Δεν διαγράφηκε", QString::fromUtf8(e.what()));
        return;
    }
    if (result == ContractDeletion::HasPayments) {
        show_error(this, "Δεν διαγράφηκε", "Υπάρχουν πληρωμές συνδεδεμένες με αυτό το συμφωνητικό.");
        return;
    }
    clear_form();
    refresh_list();
}

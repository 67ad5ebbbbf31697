#pragma once
// The rent schedule of the contract form: every month of the terms as typed,
// with its base rent, increase, duty and total, computed by the same charge
// code the rest of the program uses, before anything is saved. While a saved
// contract is edited each month is set beside what the saved terms charge,
// so the user sees what an edit does to the money.
//
// Pure: the form's input, the saved terms (when editing) and today's date.
#include "core/contract_form_rules.h"
#include "database/charges.h"

#include <QDate>
#include <optional>
#include <vector>

enum class ScheduleMark {
    None,
    Increase,    // the rent steps up (percentage or fixed amount)
    AgreedYear,  // a pre-agreed yearly rent begins
};

struct ScheduleMonth {
    QDate month;          // first day
    bool owed = true;     // one of the typed contract's months (else only of the saved one)
    Charge charge;        // all zero when not owed
    ScheduleMark mark = ScheduleMark::None;
    // Editing a saved contract: what the saved terms charge for the month
    // (0 when they owe nothing for it) and new - old, to the cent.
    std::optional<double> old_total;
    double difference = 0.0;
    bool changed() const { return old_total && difference != 0.0; }
};

struct SavedContractTerms {
    ContractTerms terms;
    std::vector<RentPeriod> periods;
};

struct RentSchedulePreview {
    // Set when the typed terms cannot be charged: what is missing, as the
    // check on save words it (Greek, shown through the translation layer).
    std::optional<ContractFormError> missing;
    std::vector<ScheduleMonth> months;  // by month
    double total = 0.0;                 // the typed contract's charges, to the cent
    bool compared = false;              // a saved contract was given
    double old_total = 0.0;             // the saved contract's charges, to the cent
    // new - old over the months from today's month on, to the cent.
    double remaining_difference = 0.0;
    int changed_months = 0;
};

// The charge terms a validated form would save, as the charge code reads them.
ContractTerms contract_terms_of(const ContractRecord& record);
std::vector<RentPeriod> rent_periods_of(const QList<RentPeriodRow>& rows);

// `saved`: the stored terms of the contract being edited, or nullptr for a
// new contract. The property, tenant and deposit fields play no part.
RentSchedulePreview preview_rent_schedule(const ContractFormInput& input, const QString& currency_symbol,
                                          const SavedContractTerms* saved, const QDate& today);

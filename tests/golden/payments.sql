-- Payments on top of the small portfolio, for the golden checks of the
-- payment history and the month grid: full, partial and over-paid months, a
-- deposit use, a month stored without its leading zero, a payment whose
-- contract is gone, and deposit windows of 2.5 and 3.5 months.
PRAGMA foreign_keys = OFF;
INSERT INTO tenants (id, full_name, company_name) VALUES (4, '', 'Όμιλος & Σία <ΑΕ>');
INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, deposit,
  deposit_months, deposit_paid, deposit_adjusts_with_rent, increase_type, increase_value,
  increase_frequency_months, first_increase_date, digital_duty_enabled, digital_duty_rate) VALUES
  (7, 1, 2, '01/04/2025', '31/03/2026', 800, 1600, 2.5, 1600, 0, 'none', 0, 12, '', 0, 3.6),
  (8, 2, 4, '01/01/2026', '31/12/2026', 600, 2400, 3.5, 2400, 0, 'none', 0, 12, '', 1, 3.6);
INSERT INTO payments (id, contract_id, payment_date, amount, payment_month, payment_method, reference_number,
  notes, payment_type) VALUES
  (1, 2, '05/03/2026', 300, '03/2026', 'bank_deposit', 'TX-1', '', 'rent'),
  (2, 2, '06/03/2026', 249.55, '03/2026', 'cash', '', '', 'rent'),
  (3, 2, '05/04/2026', 549.55, '04/2026', 'bank_transfer', '', '', 'rent'),
  (4, 2, '20/04/2026', 10, '04/2026', 'card', '', 'extra', 'rent'),
  (5, 3, '05/07/2026', 540, '7/2026', 'standing_order', '', '', 'rent'),
  (6, 99, '05/01/2026', 120, '01/2026', 'other', '', 'contract gone', 'rent'),
  (7, 7, '05/03/2026', 800, '03/2026', 'bank_deposit', '', 'Χρήση εγγύησης 2/2', 'deposit'),
  (8, 7, '05/01/2026', 400, '01/2026', 'cash', '', '', 'rent'),
  (9, 8, '05/11/2026', 621.59, '11/2026', 'bank_deposit', '', '', 'rent'),
  (10, 8, '05/12/2026', 621.6, '12/2026', 'bank_deposit', '', '', 'rent'),
  (11, 4, '05/02/2026', 580.16, '02/2026', 'bank_deposit', '', '', 'rent');

-- A small portfolio for the golden checks of the dashboard and reminders,
-- read on 10/03/2026: paid, partly paid and unpaid months, an overpayment,
-- cents summed in binary, a contract not yet started, one ended yesterday,
-- one with an unreadable start, one whose tenant record is gone, deposits
-- short and covered, increases by percentage and by fixed amount.
PRAGMA foreign_keys = OFF;
INSERT INTO properties (id, code, property_type, address, status, energy_certificate_expiry_date) VALUES
  (1, 'A1', 'apartment', 'Οδός Ερμού 10', 'rented', '2026-04-01'),
  (2, 'S1', 'shop', 'Οδός Αθηνάς 3', 'rented', ''),
  (3, 'P1', 'parking', 'Οδός Πειραιώς 50', 'available', NULL),
  (4, 'H1', 'house', 'Λεωφόρος Κηφισίας 100', 'rented', '15/03/2026');
INSERT INTO tenants (id, full_name, company_name) VALUES
  (1, 'Μαρία Παππά', NULL),
  (2, 'John Smith', 'Smith Ltd'),
  (3, 'Νίκος Ιωάννου', ''),
  (4, '', 'Acme ΑΕ');
INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, deposit,
  deposit_months, deposit_paid, deposit_adjusts_with_rent, increase_type, increase_value,
  increase_frequency_months, first_increase_date, digital_duty_enabled, digital_duty_rate) VALUES
  (1, 1, 1, '15/01/2026', '14/01/2029', 500, 0, 2, 1000, 0, 'none', 0, 12, '', 0, 3.6),
  (2, 2, 2, '01/04/2025', '31/03/2027', 400, 800, 0, 500, 0, 'percentage', 3, 0, '', 0, 3.6),
  (3, 3, 3, '20/03/2026', '05/04/2026', 200, 0, 1, 200, 0, 'none', 0, 12, '', 0, 3.6),
  (4, 4, 4, '01/02/2026', '09/04/2026', 300.3, 300, '', 0, 0, 'fixed_amount', 20, 6, '01/05/2026', 0, 3.6),
  (5, 1, 99, '01/02/2026', '', 250, 0, 0, 0, 0, 'none', 0, 12, '', 1, 3.6),
  (6, 2, 3, 'soon', '31/12/2026', 150, 0, 0, 0, 0, 'fixed', 10, 12, '', 0, 3.6),
  (7, 3, 1, '01/01/2026', '09/03/2026', 100, 0, 0, 0, 0, 'none', 0, 12, '', 0, 3.6);
INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_type) VALUES
  (1, '20/01/2026', 500, '01/2026', 'rent'),
  (1, '20/02/2026', 300, '02/2026', 'rent'),
  (1, '21/02/2026', 50, '02/2026', 'deposit'),
  (2, '05/03/2026', 450, '03/2026', 'rent'),
  (4, '03/02/2026', 100.1, '02/2026', 'rent'),
  (4, '04/02/2026', 200.2, '02/2026', 'rent'),
  (7, '05/01/2026', 100, '1/2026', 'rent');
-- Contract 2 paid every month from 04/2025 to 02/2026.
WITH RECURSIVE m(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM m WHERE n < 10)
INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_type)
SELECT 2, '01/01/2026', 400, printf('%02d/%04d', ((3 + n) % 12) + 1, 2025 + (3 + n) / 12), 'rent' FROM m;
PRAGMA foreign_keys = ON;

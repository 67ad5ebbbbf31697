-- A small portfolio for the golden checks of the charge computation: one
-- contract per increase rule, the duty on and off, a renewal chain.
INSERT INTO properties (id, code, property_type, address) VALUES
  (1, 'A1', 'apartment', 'Οδός Ερμού 10'),
  (2, 'S1', 'shop', 'Οδός Αθηνάς 3'),
  (3, 'P1', 'parking', 'Οδός Πειραιώς 50');
INSERT INTO tenants (id, full_name) VALUES (1, 'Μαρία Παππά'), (2, 'John Smith'), (3, 'Νίκος Ιωάννου');
INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, deposit,
  deposit_months, deposit_paid, deposit_adjusts_with_rent, increase_type, increase_value,
  increase_frequency_months, first_increase_date, digital_duty_enabled, digital_duty_rate) VALUES
  (1, 1, 1, '01/03/2021', '28/02/2024', 450, 0, 2, 600, 0, 'none', 0, 12, '', 0, 3.6),
  (2, 1, 1, '01/03/2024', '28/02/2027', 500, 0, 2, 400, 1, 'percentage', 3, 12, '', 1, 3.6),
  (3, 2, 2, '01/01/2024', '31/12/2026', 500, 0, 0, 0, 0, 'fixed_amount', 20, 6, '01/01/2025', 0, 3.6),
  (4, 3, 3, '15/03/2024', '14/03/2026', 500, 750, 0, 750, 0, 'fixed_schedule', 0, 12, '', 1, 3.6),
  (5, 2, 3, '29/02/2024', '28/02/2026', 333.33, 0, 1, 0, 1, 'Percentage', 2.5, 0, '', 1, 3.6),
  (6, 3, 2, 'not a date', '01/01/2030', 275.5, 0, 0, 0, 0, 'fixed', 25, 12, '', 0, 3.6);
INSERT INTO contract_rent_periods (contract_id, period_number, start_date, end_date, monthly_rent) VALUES
  (4, 1, '15/03/2024', '14/03/2025', 530),
  (4, 2, '15/03/2025', '14/03/2026', 560);

-- A portfolio for the year-end figures of 2026 (and the years on either
-- side): a renewal in March that also switches the duty on, a lease ending
-- mid-July with an increase in April, a December paid in January, advance
-- payments, a payment under an older one-digit month text, a month covered
-- from the deposit, an expense of every category, one outside the year, one
-- with an unreadable date and one under an unknown category, a tenant without
-- a tax number, unreadable contract and payment dates, and a property that
-- only has an expense.
INSERT INTO properties (id, code, property_type, address, square_meters, atak_code, kaek_code) VALUES
  (1, 'A1', 'apartment', 'Οδός Ερμού 10', 85, '12345678901', '050011223344'),
  (2, 'S1', 'shop', 'Οδός Αθηνάς 3', 40.5, '', NULL),
  (3, 'O1', 'office', 'Λεωφόρος Συγγρού 120', NULL, '98765432100', '050099887766'),
  (4, 'P1', 'parking', 'Οδός Πειραιώς 50', 12, '11122233344', ''),
  (5, 'W1', 'warehouse', 'Οδός Λιοσίων 200', 150, NULL, NULL),
  (6, 'H1', 'house', 'Οδός Κηφισίας 7', 120, '55566677788', '');
INSERT INTO tenants (id, full_name, company_name, tax_number) VALUES
  (1, 'Μαρία Παππά', NULL, '123456789'),
  (2, 'Γιώργος Νικολάου', 'Αφοί Νικολάου Ο.Ε.', '  '),
  (3, 'Ελένη Κωνσταντίνου', NULL, '987654321'),
  (4, 'John Smith', 'Smith Ltd', 'GB123456');
INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, increase_type,
  increase_value, increase_frequency_months, first_increase_date, digital_duty_enabled, digital_duty_rate) VALUES
  (1, 1, 1, '01/03/2023', '28/02/2026', 500, 'percentage', 3, 12, '', 0, 3.6),
  (2, 1, 1, '01/03/2026', '28/02/2029', 560, 'none', 0, 12, '', 1, 3.6),
  (3, 2, 2, '15/07/2024', '14/07/2026', 800, 'fixed_amount', 50, 12, '01/04/2026', 0, 3.6),
  (4, 3, 3, '01/09/2025', '31/08/2028', 1200, 'none', 0, 12, '', 1, 3.6),
  (5, 5, 4, 'ΧΧ/03/2025', '28/02/2027', 300, 'none', 0, 12, '', 0, 3.6),
  (6, 6, 3, '01/01/2024', '31/12/2024', 900, 'none', 0, 12, '', 0, 3.6),
  (7, 5, 4, '01/03/2027', '2027/12/31', 320, 'none', 0, 12, '', 0, 3.6);
INSERT INTO payments (id, contract_id, payment_date, amount, payment_month, payment_method, payment_type) VALUES
  (1, 1, '04/12/2025', 530.45, '12/2025', 'bank_transfer', 'rent'),
  (2, 1, '05/01/2026', 530.45, '01/2026', 'bank_transfer', 'rent'),
  (3, 1, '05/02/2026', 530.45, '02/2026', 'bank_transfer', 'rent'),
  (4, 2, '05/03/2026', 580.16, '03/2026', 'bank_transfer', 'rent'),
  (5, 2, '05/04/2026', 580.16, '04/2026', 'bank_transfer', 'rent'),
  (6, 2, '05/05/2026', 580.16, '05/2026', 'bank_transfer', 'rent'),
  (7, 2, '05/06/2026', 580.16, '06/2026', 'bank_transfer', 'rent'),
  (8, 2, '05/07/2026', 580.16, '07/2026', 'bank_transfer', 'rent'),
  (9, 2, '05/08/2026', 580.16, '08/2026', 'bank_transfer', 'rent'),
  (10, 2, '05/09/2026', 580.16, '09/2026', 'bank_transfer', 'rent'),
  (11, 2, '05/10/2026', 580.16, '10/2026', 'bank_transfer', 'rent'),
  (12, 2, '05/11/2026', 300, '11/2026', 'cash', 'rent'),
  (13, 2, '08/01/2027', 580.16, '12/2026', 'bank_transfer', 'rent'),
  (14, 3, '15/01/2026', 800, '01/2026', 'cash', 'rent'),
  (15, 3, '15/02/2026', 800, '02/2026', 'cash', 'rent'),
  (16, 3, '15/03/2026', 800, '03/2026', 'cash', 'rent'),
  (17, 3, '15/04/2026', 850, '04/2026', 'cash', 'rent'),
  (18, 3, '15/05/2026', 850, '05/2026', 'cash', 'rent'),
  (19, 3, '30/06/2026', 850, '06/2026', 'cash', 'deposit'),
  (20, 4, '10/01/2026', 1243.2, '12/2025', 'bank_deposit', 'rent'),
  (21, 4, '20/12/2025', 1243.2, '01/2026', 'bank_deposit', 'rent'),
  (22, 4, '01/02/2026', 1243.2, '02/2026', 'bank_deposit', 'rent'),
  (23, 4, '01/03/2026', 1243.2, '03/2026', 'bank_deposit', 'rent'),
  (24, 4, '01/04/2026', 1243.2, '04/2026', 'bank_deposit', 'rent'),
  (25, 4, '01/05/2026', 1243.2, '05/2026', 'bank_deposit', 'rent'),
  (26, 4, '01/06/2026', 1243.2, '06/2026', 'bank_deposit', 'rent'),
  (27, 4, '03/07/2026', 1243.2, '7/2026', 'bank_deposit', 'rent'),
  (28, 4, '31/02/2026', 1243.2, '08/2026', 'bank_deposit', 'rent'),
  (29, 4, '01/09/2026', 1243.2, '09/2026', 'bank_deposit', 'rent'),
  (30, 4, '01/10/2026', 1243.2, '10/2026', 'bank_deposit', 'rent'),
  (31, 4, '20/12/2026', 1243.2, '01/2027', 'bank_deposit', 'rent'),
  (32, 4, '20/12/2026', 1243.2, '02/2027', 'bank_deposit', 'rent'),
  (33, 5, '05/02/2026', 300, '02/2026', 'cash', 'rent'),
  (34, 5, '05/03/2026', 300, 'Μάρτιος', 'cash', 'rent');
INSERT INTO expenses (id, property_id, expense_date, category, amount, notes) VALUES
  (1, 1, '15/03/2026', 'Επισκευές / Συντήρηση', 250.5, 'Υδραυλικά'),
  (2, 1, '10/01/2026', 'Ασφάλιστρα', 180, ''),
  (3, 2, '31/12/2026', 'Αμοιβές διαχείρισης / μεσιτικά', 400, ''),
  (4, 3, '01/06/2026', 'Τόκοι δανείου', 1200.33, ''),
  (5, 1, '20/02/2026', 'Ενεργειακό Πιστοποιητικό / Έλεγχοι', 90, ''),
  (6, 4, '30/09/2026', 'Κοινόχρηστα', 75.25, ''),
  (7, 4, '01/10/2026', 'Λοιπά', 20, ''),
  (8, 1, '31/12/2025', 'Ασφάλιστρα', 170, ''),
  (9, 3, '2026-13-01', 'Λοιπά', 50, ''),
  (10, 2, '05/05/2026', 'Insurance', 60, '');

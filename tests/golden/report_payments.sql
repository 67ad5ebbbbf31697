-- Payments and a company name on top of portfolio.sql for the report views:
-- a month paid in full, one partly, one overpaid, a deposit payment, and
-- a payment of a month that its contract does not cover.
UPDATE tenants SET company_name = 'Smith Ltd' WHERE id = 2;
INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_method, payment_type) VALUES
  (2, '05/01/2026', 530.0, '01/2026', 'cash', 'rent'),
  (2, '05/02/2026', 300.0, '02/2026', 'bank_transfer', 'rent'),
  (2, '05/02/2026', 100.0, '02/2026', 'cash', 'deposit'),
  (3, '03/01/2026', 600.0, '01/2026', 'cash', 'rent'),
  (3, '03/03/2026', 540.0, '03/2026', 'cash', 'rent'),
  (4, '10/01/2026', 580.16, '01/2026', 'cash', 'rent'),
  (1, '10/01/2026', 450.0, '01/2026', 'cash', 'rent');

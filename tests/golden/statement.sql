-- Payments on top of the small portfolio, for the golden checks of the
-- statement: the renewal chain of property 1 and tenant 1 (contracts 1 and
-- 2, the second with a yearly increase and the duty), a full, a partial and
-- an over-paid month, two payments of one month whose binary sum is not a
-- whole cent, a deposit payment, a month paid in advance, payments for months
-- after a contract's end, a month written without its leading zero, a month
-- text that names no month, and the
-- pre-agreed rents of contract 4 (mid-month start).
INSERT INTO payments (id, contract_id, payment_date, amount, payment_month, payment_method, reference_number,
  notes, payment_type) VALUES
  (1, 1, '05/01/2024', 200, '01/2024', 'cash', '', 'partial', 'rent'),
  (2, 1, '05/02/2024', 450, '02/2024', 'bank_transfer', 'TR-2', '', 'rent'),
  (3, 1, '02/03/2024', 100, '03/2024', 'cash', '', 'after the end', 'rent'),
  (4, 2, '05/03/2024', 518, '03/2024', 'bank_deposit', 'D-4', '', 'rent'),
  (5, 2, '05/04/2024', 100.1, '04/2024', 'card', '', '', 'rent'),
  (6, 2, '06/04/2024', 200.2, '04/2024', 'card', '', '', 'rent'),
  (7, 2, '05/03/2026', 600, '03/2026', 'bank_deposit', 'OVER', 'over-paid', 'rent'),
  (8, 2, '05/04/2026', 300, '04/2026', 'cash', '', '', 'rent'),
  (9, 2, '06/04/2026', 249.55, '04/2026', 'bank_deposit', '', 'Χρήση εγγύησης', 'deposit'),
  (10, 2, '10/12/2026', 549.55, '01/2027', 'standing_order', 'ADV', 'in advance', 'rent'),
  (11, 2, '01/03/2027', 549.55, '03/2027', 'bank_deposit', '', 'after the end', 'rent'),
  (12, 2, '07/05/2026', 50, 'Μάιος', 'cash', 'Χ-12', 'month unreadable', 'rent'),
  (13, 4, '05/02/2026', 580.16, '02/2026', 'bank_deposit', '', '', 'rent'),
  (14, 4, '05/03/2026', 200, '03/2026', 'cash', '', 'after the end', 'rent'),
  (15, 3, '05/01/2026', 540, '01/2026', 'cash', '', 'other contract', 'rent'),
  (16, 2, '05/06/2026', 120.5, '6/2026', 'cash', 'S-16', 'no leading zero', 'rent');

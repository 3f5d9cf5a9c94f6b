REM A sample of our own: a small shop's orders in three regions, and a paged report of them with titles,
REM a break for each region and totals. It makes its tables afresh, so it can run again and again.

SET FEEDBACK OFF
DROP TABLE IF EXISTS shop_orders;
CREATE TABLE shop_orders (
  order_no  INTEGER NOT NULL,
  region    VARCHAR(10) NOT NULL,
  seller    VARCHAR(16),
  item      VARCHAR(20),
  quantity  INTEGER,
  amount    NUMERIC(10,2),
  ordered   DATE);
INSERT INTO shop_orders VALUES (1001, 'North', 'Ilse Varga',   'Tea kettle',       2,   58.00, '2026-03-02');
INSERT INTO shop_orders VALUES (1002, 'North', 'Ilse Varga',   'Oak shelf',        1,  149.90, '2026-03-05');
INSERT INTO shop_orders VALUES (1003, 'North', 'Tomas Berg',   'Wool blanket',     3,  187.50, '2026-03-09');
INSERT INTO shop_orders VALUES (1004, 'North', 'Tomas Berg',   'Lamp, brass',      1,   64.25, '2026-03-11');
INSERT INTO shop_orders VALUES (1005, 'South', 'Ana Quiroga',  'Clay pots (set)',  4,   96.00, '2026-03-03');
INSERT INTO shop_orders VALUES (1006, 'South', 'Ana Quiroga',  'Garden hose',      2,   41.80, '2026-03-12');
INSERT INTO shop_orders VALUES (1007, 'South', 'Ben Oduya',    'Deck chair',       6,  359.40, '2026-03-14');
INSERT INTO shop_orders VALUES (1008, 'West',  'Chiara Russo', 'Rug, 2 x 3 m',     1,  420.00, '2026-03-04');
INSERT INTO shop_orders VALUES (1009, 'West',  'Chiara Russo', 'Cushions',         8,  111.20, '2026-03-06');
INSERT INTO shop_orders VALUES (1010, 'West',  'Dev Patel',    'Bread bin',        1,   27.95, '2026-03-10');
INSERT INTO shop_orders VALUES (1011, 'West',  'Dev Patel',    'Knife block',      2,   79.00, '2026-03-13');
INSERT INTO shop_orders VALUES (1012, 'West',  'Dev Patel',    'Spice rack',       3,   44.85, '2026-03-15');
SET FEEDBACK 6

SET LINESIZE 72
SET PAGESIZE 22
SET NEWPAGE 1
TTITLE CENTER 'Orders by region' SKIP 1 CENTER 'March 2026' SKIP 2
BTITLE LEFT 'Sample data made by sales_report.sql' RIGHT 'Page ' SQL.PNO
COLUMN region   HEADING 'Region'     FORMAT A8
COLUMN seller   HEADING 'Seller'     FORMAT A14
COLUMN item     HEADING 'Item'       FORMAT A16
COLUMN quantity HEADING 'Qty'        FORMAT 9990
COLUMN amount   HEADING 'Amount'     FORMAT 99,990.00
COLUMN ordered  HEADING 'Ordered'    FORMAT A10
BREAK ON region SKIP 1 ON REPORT
COMPUTE SUM OF quantity amount ON region REPORT

SELECT region, seller, item, quantity, amount, ordered
  FROM shop_orders
 ORDER BY region, order_no;

CLEAR BREAKS
CLEAR COMPUTES
CLEAR COLUMNS
TTITLE OFF
BTITLE OFF
EXIT

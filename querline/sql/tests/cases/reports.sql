SET FEEDBACK OFF
DROP TABLE IF EXISTS rp_pay;
CREATE TABLE rp_pay (team VARCHAR(4), who VARCHAR(20), amount NUMERIC(8,2));
INSERT INTO rp_pay VALUES ('A', 'ann', 10.00);
INSERT INTO rp_pay VALUES ('A', 'bob', 20.50);
INSERT INTO rp_pay VALUES ('A', 'cy', NULL);
INSERT INTO rp_pay VALUES ('B', 'dee', 5.25);
INSERT INTO rp_pay VALUES ('C', 'Evangeline Marsh', -3.00);
INSERT INTO rp_pay VALUES ('C', 'fay', 7.75);
INSERT INTO rp_pay VALUES ('C', 'gus', 1.00);
COMMIT;
SET FEEDBACK 6
SET LINESIZE 40
SET PAGESIZE 24
TTITLE LEFT 'Team pay' RIGHT 'page' SQL.PNO SKIP 1
BTITLE CENTER '-- end of page --'
COLUMN who FORMAT A8 WORD_WRAPPED
COLUMN amount FORMAT 990.99
BREAK ON team SKIP 1 ON REPORT
COMPUTE SUM AVG MIN MAX COUNT NUMBER STD VAR OF amount ON team REPORT
SELECT team, who, amount FROM rp_pay ORDER BY team, who;
CLEAR BREAKS
CLEAR COMPUTES
CLEAR COLUMNS
REM Folding: each row's team on a line of its own, then its person and amount.
SET PAGESIZE 0
COLUMN team FOLD_AFTER
SELECT team, who, amount FROM rp_pay WHERE amount > 7 ORDER BY who;
CLEAR COLUMNS
TTITLE OFF
BTITLE OFF
SET PAGESIZE 0
SET LINESIZE 100
SET NUMWIDTH 8
SET NUMFORMAT 9990.999
REM The engine's own aggregates of the same rows; standard deviation and variance from sums of squares.
SELECT team, SUM(amount) s, AVG(amount) a, MIN(amount) mi, MAX(amount) ma, COUNT(amount) c, COUNT(*) n,
       (SUM(amount*amount) - SUM(amount)*SUM(amount)/COUNT(amount)) / (COUNT(amount) - 1) v
  FROM rp_pay GROUP BY team HAVING COUNT(amount) > 1 ORDER BY team;
SELECT SUM(amount) s, AVG(amount) a, MIN(amount) mi, MAX(amount) ma, COUNT(amount) c, COUNT(*) n,
       (SUM(amount*amount) - SUM(amount)*SUM(amount)/COUNT(amount)) / (COUNT(amount) - 1) v
  FROM rp_pay;
EXIT

SET FEEDBACK OFF
DROP TABLE IF EXISTS pl_rows;
CREATE TABLE pl_rows (n INTEGER, word VARCHAR(8));
INSERT INTO pl_rows VALUES (1, 'one');
INSERT INTO pl_rows VALUES (2, 'two');
INSERT INTO pl_rows VALUES (3, 'three');
INSERT INTO pl_rows VALUES (4, 'four');
INSERT INTO pl_rows VALUES (5, 'five');
COMMIT;
REM The page number is the report's: 0 before any, then the pages the last report began.
SHOW PNO
SET PAGESIZE 6
SELECT n, word FROM pl_rows ORDER BY n;
SHOW PNO
REM TRIMOUT drops the blanks that end a line on the terminal, with TAB off as well as on.
SET PAGESIZE 0
COLUMN word FORMAT A12
SELECT word, n FROM pl_rows WHERE n = 1;
SET TAB OFF
SELECT word, n FROM pl_rows WHERE n = 1;
SET TRIMOUT OFF
SELECT word, n FROM pl_rows WHERE n = 1;
SET TRIMOUT ON
SET PAGESIZE 6
SELECT n FROM pl_rows ORDER BY n;
EXIT SQL.PNO

SET FEEDBACK 1
SELECT 1 / 0 AS quotient FROM dual;
SELECT 9223372036854775807 + 1 AS too_big FROM dual;
SELECT CAST('NaN' AS DOUBLE PRECISION) AS nan FROM dual;
SELECT abs(-9223372036854775807 - 1) AS too_big FROM dual;
REM The fifth row overflows when it is made: the rows fetched before its array still print, then the error.
CREATE TABLE late_failure (n INTEGER);
INSERT INTO late_failure VALUES (1);
INSERT INTO late_failure VALUES (2);
INSERT INTO late_failure VALUES (3);
INSERT INTO late_failure VALUES (4);
INSERT INTO late_failure VALUES (5);
INSERT INTO late_failure VALUES (6);
SET ARRAYSIZE 2
SELECT CASE WHEN n = 5 THEN abs(n * 0 - 9223372036854775807 - 1) ELSE n END AS n FROM late_failure;
DROP TABLE late_failure;
PROMPT after the errors
SELECT 2 AS two FROM dual;

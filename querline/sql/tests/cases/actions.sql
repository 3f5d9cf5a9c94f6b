REM WHENEVER's actions: a CONTINUE ROLLBACK action runs at once after the error, and an action whose own
REM statement fails does not start itself again. EXIT with a bad argument and ROLLBACK never commits.
SET FEEDBACK OFF
DROP TABLE IF EXISTS ac_log;
CREATE TABLE ac_log (id INTEGER);
COMMIT;
WHENEVER SQLERROR CONTINUE ROLLBACK
INSERT INTO ac_log VALUES (1);
INSERT INTO ac_nowhere VALUES (1);
SELECT COUNT(*) FROM ac_log;
WHENEVER SQLERROR EXIT 4
INSERT INTO ac_log VALUES (2);
EXIT nonsense ROLLBACK

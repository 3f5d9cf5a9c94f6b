REM A failed statement under WHENEVER SQLERROR EXIT 5 ROLLBACK ends the program with 5, and the row that
REM was inserted before it is rolled back; the witness after the run finds only the committed row.
SET FEEDBACK OFF
DROP TABLE IF EXISTS wh_log;
CREATE TABLE wh_log (id INTEGER, note VARCHAR(20));
INSERT INTO wh_log VALUES (1, 'kept');
COMMIT;
WHENEVER SQLERROR EXIT 5 ROLLBACK
INSERT INTO wh_log VALUES (2, 'rolled back');
INSERT INTO wh_log VALUES (3, 'bad', 'one too many');
PROMPT not reached
EXIT

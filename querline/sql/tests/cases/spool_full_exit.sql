REM EXIT while the spool file is on a full device: the file fails to close, the WHENEVER OSERROR action's
REM EXIT sets the status, and the exit still commits the session's work.
SET FEEDBACK OFF
DROP TABLE IF EXISTS spool_exit;
CREATE TABLE spool_exit (id INTEGER);
COMMIT;
HOST ln -s /dev/full full.lst
WHENEVER OSERROR EXIT 6
SPOOL full.lst
INSERT INTO spool_exit VALUES (1);
PROMPT hello
EXIT 0

REM COPY within one SQLite file reads and writes through one connection; a copy that fails half-way leaves
REM nothing of itself behind, on the session's own connection too, where the pending row stays; so does it after
REM a ROLLBACK TO SAVEPOINT of the user's.
SET FEEDBACK OFF
SET ARRAYSIZE 3
COPY FROM /@local.db TO /@local.db CREATE cl_twin USING SELECT * FROM cl_src WHERE id <= 5
COPY FROM /@local.db TO /@local.db REPLACE cl_twin USING SELECT id, name FROM cl_src
DROP TABLE IF EXISTS cl_here;
CREATE TABLE cl_here (id INTEGER NOT NULL, name VARCHAR(10) NOT NULL);
INSERT INTO cl_here VALUES (0, 'pending');
SAVEPOINT before_extra;
INSERT INTO cl_here VALUES (-1, 'extra');
ROLLBACK TO SAVEPOINT before_extra;
COPY FROM /@local.db INSERT cl_here USING SELECT id, name FROM cl_src
SELECT COUNT(*) FROM cl_here;
REM The fifth row's value overflows in the second batch, after the first was committed: the old table stays.
SET COPYCOMMIT 1
COPY FROM /@local.db TO /@local.db REPLACE cl_twin USING SELECT id, CASE WHEN id < 5 THEN name ELSE abs(-9223372036854775807 - 1) END name FROM cl_src
EXIT

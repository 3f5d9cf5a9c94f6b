SET FEEDBACK 1
REM Between statements the session holds no lock that another program's write would wait for.
SELECT count(*) AS n FROM idle_rows;
HOST ./witness "insert into idle_rows values (2)"
SELECT count(*) AS n FROM idle_rows;
REM A change keeps its transaction; VACUUM commits it first and runs on its own.
INSERT INTO idle_rows VALUES (3);
VACUUM;
ROLLBACK;
@engine_part.sql
SELECT count(*) AS n FROM idle_rows;

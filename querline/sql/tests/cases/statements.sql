SET LINESIZE 60
SET FEEDBACK 1
DROP TABLE IF EXISTS st_people;
CREATE TABLE st_people (id INTEGER NOT NULL, name VARCHAR(12), pay NUMERIC(8,2));
INSERT INTO st_people VALUES (1, 'Ada', 1200.50);
INSERT INTO st_people VALUES (2, 'Bo', NULL);
SELECT id, name, pay
  FROM st_people
 WHERE nosuch = 1;
REM Wide and accented characters before the error's place: the "*" stands under it on the screen.
SELECT '日本' AS é, nosuch FROM st_people;
DESCRIBE st_people
DESCRIBE st_people name
DESCRIBE no_such_table_here
DESCRIBE a.b.c.d
DESCRIBE st_people; drop table st_people
VARIABLE total NUMBER
VARIABLE who VARCHAR2(20)
EXECUTE :total := 7 * 6
PRINT total
BEGIN :who := 'somebody'; END;
/
PRINT who
SELECT name FROM st_people WHERE id = :undeclared;
SET SERVEROUTPUT ON
BEGIN dbms_output.put_line('first line'); dbms_output.put_line('second line'); END;
/
SET SERVEROUTPUT OFF
SELECT id, name, pay FROM st_people ORDER BY id;
EXIT

SET FEEDBACK 1
DROP TABLE IF EXISTS ev_items;
CREATE TABLE ev_items (id INTEGER PRIMARY KEY, name VARCHAR(10));
INSERT INTO ev_items VALUES (1, 'one');
WITH doubled(n) AS (SELECT id * 2 FROM ev_items)
SELECT n FROM doubled;
VALUES (7, 'seven');
REINDEX TABLE ev_items;
PRAGMA user_version;
REPLACE INTO ev_items VALUES (1, 'uno');
TABLE ev_items;
CALL no_such_procedure();
DO $$ BEGIN PERFORM 1; END $$;
SHOW FEEDBACK
SELECT id, name FROM ev_items;

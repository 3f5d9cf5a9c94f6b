SET FEEDBACK OFF
SELECT id, stamp, day FROM dtm_src ORDER BY id;
COLUMN stamp NEW_VALUE last_stamp
SELECT stamp FROM dtm_src WHERE id = 1;
PROMPT [&last_stamp]
VARIABLE shown VARCHAR2(40)
BEGIN :shown := (SELECT stamp FROM dtm_src WHERE id = 1); END;
/
PRINT shown
SELECT id FROM dtm_src WHERE stamp = :shown;
COPY TO &1 CREATE dtm_copy USING SELECT id, stamp, day FROM dtm_src

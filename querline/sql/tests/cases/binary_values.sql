SET FEEDBACK 1
COLUMN note FORMAT A6
SELECT id, data, note FROM bv_blobs ORDER BY id;
SELECT data FROM bv_blobs WHERE id = 2;
PROMPT the output goes on

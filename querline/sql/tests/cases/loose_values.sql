SET TAB OFF
SELECT id, a, r FROM loose ORDER BY id;
SELECT id, a, r FROM loose ORDER BY id DESC;
SELECT coalesce(a, 0) c FROM loose ORDER BY id DESC;
SELECT * FROM dated ORDER BY id;
DROP TABLE loose;
DROP TABLE dated;

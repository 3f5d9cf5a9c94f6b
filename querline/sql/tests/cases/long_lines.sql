SET FEEDBACK 1
DROP TABLE IF EXISTS ll_rows;
CREATE TABLE ll_rows (a VARCHAR(4000));
@long_statement
PROMPT after the script with the long line

SET FEEDBACK OFF
SET TAB OFF
SET TRIMOUT ON
COLUMN word FORMAT A12
COLUMN other FORMAT A12
SELECT 'ab' AS word, 'cd' AS other FROM dual;
INPUT   two blanks stay
LIST
DEL
@long_comment
PROMPT after the comment

SET FEEDBACK OFF
SPOOL first
PROMPT one
SPOOL OFF
SPOOL first APPEND
PROMPT two
SPOOL OFF
SPOOL first.LST append
SELECT 'three' AS word FROM dual;
SPOOL OFF
ACCEPT year NUMBER PROMPT 'Year? '
SPOOL sales_&year
PROMPT [&year]
SPOOL OFF
HOST cat first.LST
HOST ls sales_*

REM After ALTER SESSION the program reads its messages in the session's new language where it has them; a
REM language without them, the session's first language again, or a new logon bring back the program's own.
ALTER SESSION SET NLS_LANGUAGE = 'XTEST';
ALTER SESSION SET NLS_LANGUAGE = 'HALFWAY';
ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN';
ALTER SESSION SET NLS_LANGUAGE = xtest;
ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY';
CONNECT &1
ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY';
EXIT

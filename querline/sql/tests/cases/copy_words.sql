COPY FROM $REM1 CREATE cw_copy USING select 1 from dual
COPY TO $REM2 CREATE cw_copy USING select 1 from dual
COPY FROM $rem1 CREATE cw_copy USING select 1 from dual
EXIT

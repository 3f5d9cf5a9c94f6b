spool out2
set termout off
prompt only in the spool
set termout on
prompt on both
spool off
$cat out2.LST

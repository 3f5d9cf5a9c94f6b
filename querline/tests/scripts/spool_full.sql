REM A spool file on a full device: the lost lines show when the file is closed, and the WHENEVER OSERROR
REM action runs then.
host ln -s /dev/full full.lst
whenever oserror exit 6
spool full.lst
prompt hello
spool off
prompt not reached
exit 0

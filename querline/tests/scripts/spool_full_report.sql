-- args: -S /@test.db @spool_full_report.sql
REM A long report spooled to a full device stops at the first write that fails, with the WHENEVER OSERROR
REM action's status, and prints nothing more.
host ln -s /dev/full full.lst
whenever oserror exit 6
spool full.lst
set termout off
select i from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000) select i from n);
set termout on
prompt not reached
exit 0

set concat ! define ^ escape \ dclsep on underline = headsep off cmdsep on xisql on sqlterminator off sqlprefix $ blockterminator !
show concat define escape dclsep underline headsep cmdsep xisql sqlterminator sqlprefix blockterminator
set concat on define on escape off dclsep off underline on headsep on cmdsep off xisql off sqlterminator on sqlprefix on blockterminator on
show concat define escape dclsep underline headsep cmdsep xisql sqlterminator sqlprefix blockterminator
set define a
set define ab
set recsepchar *
show recsepchar
set heading off wrap off synonym on sqlnumber off verify off message off tab off time on scan off echo on document off
show heading wrap synonym sqlnumber verify message tab time scan echo document
set truncate off trimout off timing on qbidebug on flush off embedded on copytypecheck off closecursor on
show wrap trimout timing qbidebug flush embedded copytypecheck closecursor
set heading maybe
set termout off
prompt not shown
set termout on
set serveroutput on size 5000
show serveroutput
set serveroutput on size 1999
set serveroutput off size abc
show serveroutput
set feedback 3 linesize 100 pagesize 50 space 2 worksize 100 maxdata 1000 newpage 0 numwidth 12
set long 100000 longchunksize 500 pno 7 copycommit 10 arraysize 50
show feedback linesize pagesize space worksize maxdata newpage numwidth long longchunksize pno copycommit arraysize
set space 11
set numwidth x
set sqlprompt 'ok> ' null '-' numformat 999.99 suffix txt sqlcontinue '... ' crt mycrt pause 'Press Enter'
show sqlprompt null numformat suffix sqlcontinue crt pause
set pause on
show pause
set numformat abc
set suffix 123456789012345678901
set sqlcase upper autocommit imm recsep each flagger full compatibility v7
show sqlcase autocommit recsep flagger compatibility
set flagger silly
set autocommit sometimes
set recsep
set showmode on
set linesize 90
set mode kwumode
set showmode off
set mode sqlmode
select 1
.
list
set buffer mybuf
input hello
list
show buffer
set buffer sql
list
define
set transaction read only;
set ?
set help
set pagsize 1

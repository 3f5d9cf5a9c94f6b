rem a remark
-- a comment line that ends with a hyphen -
prompt after the comments
/* a comment
over two lines */ prompt after the block comment
document
anything here
#
prompt after document
set linesize -
120
show linesize
bogus1
bogus2
bogus3
bogus4
prompt known again
averyveryverylongword here
runpane
column x
timing start first
timing start 'second one'
timing
timing show
timing stop
timing
timing stop
timing stop
timing bogus
spool out1
prompt into the spool
spool
spool off
spool
$cat out1.LST
host exit 3
prompt _RC=&_RC
host echo from the shell
prompt _RC=&_RC
whenever bogus
whenever oserror exit 4
whenever oserror continue
whenever sqlerror continue something
clear sql timing bogus columns
whenever oserror exit 9
get nosuch
prompt not reached

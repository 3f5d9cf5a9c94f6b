prompt one
set linesize 90 -
pagesize 9
show linesize pagesize

-- args: /later @echo_and_banner.sql
prompt first
set echo on
prompt echoed
connect scott/tiger@somewhere
exit 512

-- args: /later @echo_and_banner.sql
prompt first
set echo on
prompt echoed
connect clerk/lantern@somewhere
exit 512

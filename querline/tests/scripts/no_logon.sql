-- args: /LATER @no_logon.sql
prompt the script runs without a database

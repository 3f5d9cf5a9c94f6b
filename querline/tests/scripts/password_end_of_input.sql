-- args: someone@pw.db @password_end_of_input.sql
prompt this line must not run

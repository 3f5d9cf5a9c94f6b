REM Logon forms: in user@./file the slash belongs to the database and the password is asked for; a failed
REM CONNECT leaves the program unconnected; DISCONNECT and CONNECT again.
CONNECT someone@./other.db
SHOW USER
SELECT 'on the other file' AS what FROM dual;
CONNECT nobody/secret@postgresql://127.0.0.1:1/nothing
SELECT 1 FROM dual;
SHOW USER
CONNECT /@./other.db
DISCONNECT
SHOW USER
EXIT

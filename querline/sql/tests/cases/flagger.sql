REM A FLAGGER level is sent to the server when set and at every CONNECT; DISCONNECT and CONNECT note the
REM level that statements were checked at, and say nothing once it is OFF.
SET FLAGGER ENTRY
SHOW FLAGGER
DISCONNECT
CONNECT &1
SET FLAGGER OFF
DISCONNECT
CONNECT &1
REM A typed ALTER SESSION SET FLAGGER sets the level too, refused or not.
ALTER SESSION SET FLAGGER = FULL;
SHOW FLAGGER
DISCONNECT
EXIT

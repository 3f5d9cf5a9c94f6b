REM Roles withheld by the restrictions table are dropped after the logon, or the logon says they could not be;
REM names that are no identifiers are never sent. SET ROLE on a database without roles.
@connect
CONNECT qt_roler/roler-pw&db
SET ROLE NONE;
CONNECT qt_roler2/roler-pw&db
SET ROLE qt_clerk;
CONNECT qt_roler3/roler-pw&db
SET ROLE qt_nobody;
EXIT

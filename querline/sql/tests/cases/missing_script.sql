PROMPT before
@no_such_script
WHENEVER OSERROR CONTINUE COMMIT
@no_such_script
WHENEVER OSERROR EXIT 5
@no_such_script
PROMPT not reached

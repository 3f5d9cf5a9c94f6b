PROMPT before
WHENEVER OSERROR EXIT 5
@no_such_script
PROMPT not reached

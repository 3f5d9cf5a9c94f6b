define _editor = ./fake_editor
input select old
input from dual
edit
list
save part
edit part
$cat edits.log part.SQL
define _editor = ""
edit
spool 'a b'

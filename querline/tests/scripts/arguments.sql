-- args: -S /LATER @arguments.sql first "'second word'" "two words"
-- env: SQLPATH=$WORK/nowhere:$WORK/lib
prompt 1=[&1] 2=[&2] 3=[&3]
start inner 'x y' z
prompt after inner 1=[&1]
@found_on_path
@sub/outer
@nosuch
start "with blank"
prompt done

-- env: QUEL31=$WORK/home
prompt the argument script runs last

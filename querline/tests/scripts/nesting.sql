@nest
prompt back at the top

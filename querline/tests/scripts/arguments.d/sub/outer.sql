prompt outer
@@inner2

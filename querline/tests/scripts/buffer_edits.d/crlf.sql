select 2

from dual

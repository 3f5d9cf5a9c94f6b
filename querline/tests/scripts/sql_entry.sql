select 1
from dual;
list
select 2

list
select 3
/
input
insert into t values (1)
.
list
begin
  null;
end;
.
list
set cmdsep on
select 4 from dual; select 5 from dual;
set cmdsep off
create
procedure q is
begin null; end;
.
list
(select 6 from dual);
list

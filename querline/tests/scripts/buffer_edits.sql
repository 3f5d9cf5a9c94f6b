input select name, pay
input from staff
input where pay > 1000
list
2
change /staff/people/
append  p
c/PEOPLE/persons/
c/xyz/abc/
c/fr...ns/from those/
0 -- first line
5 order by pay
3
del
list
list 2 3
list * l
list 9
list x
save query
save query
save query rep
save query app
clear buffer
list
get query
get query nolist
get nonl
get crlf
list
.
list
del oops
get nosuch

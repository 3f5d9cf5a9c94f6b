set tab off
define x = 'two words'
define y = one word
define
define x
define nosuch
define w =
undefine y
define y
accept n number prompt 'Number: '
accept t char prompt 'Text: '
accept h hide prompt 'Hidden: '
prompt
define n
define t
prompt [&n] [&t] [&h]
prompt &&fresh / &fresh
variable v number
variable c char
variable s varchar2(2000)
variable d varchar2(2001)
variable e char(256)
variable 1x number
variable v
variable
print
print v w
print v
prompt [&1] (the argument is undefined and asked for)
exit sql.sqlcode

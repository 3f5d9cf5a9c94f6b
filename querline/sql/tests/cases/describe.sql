SET TAB OFF
DESCRIBE dq_total
DESCRIBE dq_touch
DESCRIBE dq_idle
DESCRIBE dq_total p_id
DESCRIBE dq_nothing
DESCRIBE dq_pack.dq_member.dq_more
EXIT

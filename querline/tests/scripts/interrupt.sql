prompt before the interrupt
host kill -INT $PPID
prompt not reached: the interrupt ends every script

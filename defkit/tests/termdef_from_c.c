/* The terminal-definition header as a C program sees it: the exported key-name tables and the records. */
#include <defkit/termdef.h>

const char* first_standard_key_from_c(void) {
    yvtNameList list = {0};
    return list.count == 0 ? _YVTKSKP[0].name : _YVTKMDP[0].name;
}

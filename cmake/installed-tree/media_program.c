/* A program built against an installed tree with pkg-config alone: it starts the media widgets, which open
   their resource file from the installed tree, and stops them again. Prints "started" and ends with 0. */
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <viewkit/viewkit.h>

#include <stdio.h>

int main(void) {
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (!context || _UIAPST(context, NULL) != uiOk || _UIWSST(context, NULL) != uiOk) return 1;
    if (_KAZSU(context, NULL) != 0 || _MMLSC(context) != mmOk) return 1;
    mmStatus started = _MMMWST(context);
    if (started != mmOk) {
        fprintf(stderr, "the media widgets did not start: %d\n", (int)started);
        return 1;
    }
    puts("started");
    _MMMWSD(context);
    _MMLSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    return 0;
}

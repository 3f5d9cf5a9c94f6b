#pragma once
// The import and export dialog tests' fixture: the widget fixture, with the start and shut-down of every media
// library the dialogs use.

#include <codeclib/codeclib.h>
#include <soundlib/soundlib.h>
#include <videolib/videolib.h>

#include "mediawid_fixture.h"

class DialogLibraries : public MediaWidgets {
  protected:
    /// Starts images, codecs, sound, video, then the widgets.
    void start_all_libraries() {
        ASSERT_EQ(_MMILST(context), mmOk);
        ASSERT_EQ(_MMCLST(context, nullptr), mmOk);
        ASSERT_EQ(_MMOSST(context, nullptr), mmOk);
        ASSERT_EQ(_MMOVST(context, nullptr), mmOk);
        ASSERT_EQ(_MMMWST(context), mmOk);
    }
    /// Shuts them down in the other order; what the widgets' shut-down returned.
    mmStatus stop_all_libraries() {
        mmStatus widgets = _MMMWSD(context);
        _MMOVSD(context);
        _MMOSSD(context);
        _MMCLSD(context);
        _MMILSD(context);
        return widgets;
    }
};

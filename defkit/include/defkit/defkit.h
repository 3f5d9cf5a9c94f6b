// DEFKIT, the resource library: resource files inside store files, typed node trees and their packed form, and
// per-language string tables. Every operation takes the application's context block first.
//
// Results: 0 is success, other codes are those of kazError (facility 31415, "KAZ"), which a failing operation
// also pushes on the context's error stack unless its declaration says otherwise. No exception leaves the
// library. Blocks handed to a caller come from _KAZCAL and go back through _KAZCFR.
#pragma once

#include <defkit/api.h>
#include <defkit/resmgr.h>
#include <defkit/serial.h>
#include <defkit/serial_controls.h>
#include <defkit/windows.h>
#include <defkit/counted_string.h>
#include <defkit/status_window.h>
#include <defkit/icon_button.h>
#include <defkit/multiline_label.h>
#include <defkit/radio_group.h>
#include <defkit/table.h>
#include <defkit/editable_list.h>
#include <defkit/tree.h>

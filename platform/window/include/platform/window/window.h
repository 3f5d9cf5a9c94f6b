// The window layer: windows, messages, controls, dialogs, menus, drawing and the clipboard, in the
// customary calls and message numbers, with a Qt host underneath.
#pragma once

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <platform/window/types.h>

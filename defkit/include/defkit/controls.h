// The composite controls: client-defined toolkit view classes of DEFKIT, each exported as a family of
// operations _WG<family><verb> (BX box, ML multi-line label, RG radio group, TB table, TR tree, EL editable
// list, IP icon push button). What every family shares:
//
// - start-up (SU) finds or creates the family's view class: 0, or 1 when it cannot be created; view class (VC)
//   gives the class or null. Nothing starts a family by itself.
// - create (C) takes the parent, a generic uiViewAttrs and the family's attribute record, and gives the new view
//   or null; no view is left behind on failure.
// - An attribute record begins with a 32-bit mask; set (S) applies exactly the fields whose bits are set, get
//   (G) fills exactly those, with strings and arrays in client memory (_UIAPCAL) that free (F) releases; the
//   record itself is the caller's. Unset (U) does nothing, so a record that get filled may be given to set.
// - The resource operations save-view (RSV), save-attrs (RSA), load-view (RLV), load-attrs (RLA) and the
//   registration (REG) save a view below a node of a resource tree, as the record node at `name`: its generic
//   attributes in "genattrs", the class attributes in "attrs". Registration needs _KAZUSU; load-attrs fills
//   strings in client memory that the family's free releases.
// - The controls pass their client events (uiOpClient and above) and the destroy event to the view's callback.
#pragma once

#include <defkit/api.h>
#include <defkit/serial.h>
#include <viewkit/viewkit.h>

#include <stdint.h>

/// Results of the composite controls.
enum wgStatus {
    wgOk = 0,
    wgFailed = 1,         // also: a node that cannot be made or read, no view created
    wgNotApplicable = 7,  // asked of what it does not apply to: use baseline on a row, fill-parent without a parent
    wgNoMemory = 12,
    wgOutOfRange = 17,
};

/// The library's version: writes 2, 1, 4, 5, 0 and 0 through those of the six pointers that are not null.
DEFKIT_API void _WGQV(yvContext* context, uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d, uint16_t* e, uint16_t* f);

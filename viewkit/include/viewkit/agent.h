// VIEWKIT: The test-automation queries.
//
// A test agent, a shared module loaded at application start when configuration value VK10_AGENT is "TRUE"
// (and only from the toolkit's own library folder), inspects applications for a test driver. It offers its
// services by number, each answered by a chain of handlers; the toolkit puts the handlers below in front, so
// that views without a native window of their own, toolkit controls and fields are reported as what they
// are. Each handler answers for what only the toolkit knows and passes everything else on.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Service numbers.
enum {
    uiQaFieldEnumLines = 66,
    uiQaFieldGetAttributes = 67,
    uiQaFieldGetSelection = 69,
    uiQaFieldSetSelection = 70,
    uiQaEnumChildren = 73,
    uiQaAtPoint = 77,
    uiQaParent = 81,
};

/// What a window-info record asks for.
enum { uiQaAskNotAtPoint = 1, uiQaAskToolkit = 4 };

/// Control type codes of described entries.
enum {
    uiQaCheckBox = 1,
    uiQaComboBox = 2,
    uiQaListBox = 3,
    uiQaPopupList = 4,
    uiQaPushButton = 5,
    uiQaRadioButton = 6,
    uiQaScrollBar = 9,
    uiQaStaticText = 10,
    uiQaTextField = 11,
};

/// Field attribute bits (_UIQAFGA_FIELDGETATTR). A display-only field answers 7.
enum {
    uiQaFieldPresent = 0x1,
    uiQaFieldReadOnly = 0x2,
    uiQaFieldNoCaret = 0x4,
    uiQaFieldMultiLine = 0x8,
    uiQaFieldSecure = 0x10,  // its text is never given out
};

enum { uiQaClassNameSize = 64, uiQaTextSize = 256 };

typedef struct uiQaRect {
    int32_t left, top, right, bottom;
} uiQaRect;

/// One entry of the agent's answers: a native window, or a view or toolbar item inside one.
typedef struct uiQaWindowInfo {
    uint16_t native_window;
    void* record;      // the view the entry stands for; null for a plain native window
    void* item;        // a toolbar item inside `record`; null for a view
    uint16_t foreign;  // nonzero: another library described it; the toolkit leaves it alone
    uint16_t ask;      // uiQaAskToolkit for the toolkit to claim the window
    uint16_t control_type;
    uiQaRect rect;     // in the coordinates of `native_window`'s client area
    char class_name[uiQaClassNameSize];
    char text[uiQaTextSize];
} uiQaWindowInfo;

/// A selection: from (start_line, start) to (end_line, end), character positions.
typedef struct uiQaRange {
    int32_t start_line, start, end_line, end;
} uiQaRange;

/// Called for each child; a nonzero answer ends the enumeration with that answer.
typedef int (*uiQaChildCallback)(uiQaWindowInfo* info, uint32_t id, const char* text, uintptr_t user_data);
/// Called for each line of a field; a nonzero answer ends the enumeration.
typedef int (*uiQaLineCallback)(uint32_t line, const char* text, uintptr_t user_data);

/// The caller's callback and user data, handed to the agent with _UIQACP_CHILDPROC.
typedef struct uiQaChildWrapper {
    uiQaChildCallback callback;
    uintptr_t user_data;
} uiQaChildWrapper;

VIEWKIT_API int _UIQAEC_ENUMCHILDREN(uiQaWindowInfo* info, uiQaChildCallback callback, uintptr_t user_data);
/// The wrapper the agent calls for each child it finds: claims the child when it can, then calls the caller.
VIEWKIT_API int _UIQACP_CHILDPROC(uiQaWindowInfo* info, uint32_t id, const char* text, uintptr_t wrapper);
/// The toolkit entry under a point in screen coordinates; 1, or 0 when the window is not the toolkit's.
VIEWKIT_API int _UIQAGAP_GETATPOINT(uiQaWindowInfo* info, int32_t x, int32_t y, uiQaWindowInfo* out);
VIEWKIT_API int _UIQAGP_GETPARENT(uiQaWindowInfo* info, uint32_t flags, uiQaWindowInfo* out);
VIEWKIT_API int _UIQAFGA_FIELDGETATTR(uiQaWindowInfo* info);
VIEWKIT_API int _UIQAFEL_FIELDENUMLINES(uiQaWindowInfo* info, uiQaLineCallback callback, uintptr_t user_data,
                                        uint32_t flags);
VIEWKIT_API int _UIQAFGSR_FIELDGETSELRANGE(uiQaWindowInfo* info, uiQaRange* out);
VIEWKIT_API int _UIQAFSSR_FIELDSETSELRANGE(uiQaWindowInfo* info, const uiQaRange* range);
/// Reserved; does nothing.
VIEWKIT_API void _UIQAVWG(void);

// ---------------------------------------------------------------------------------------------------------------
// How a view class answers the field queries: a synchronous get request (_UIVWSRG) whose record is a
// uiQaFieldRequest. The class sets the event's answered word to 0 when it answered. Text is a client copy
// (_UIAPCAL) that the toolkit frees; the toolkit never passes on the text of a secure field.

enum { uiRqQaField = 0x40000000 };  // the request record's mask

enum { uiQaAskAttributes = 1, uiQaAskText = 2, uiQaAskSelection = 3, uiQaAskSetSelection = 4 };

typedef struct uiQaFieldRequest {
    uint32_t mask;  // uiRqQaField
    uint16_t action;
    uint16_t attributes;  // answered: uiQaField... bits
    uiString text;        // answered for uiQaAskText
    int32_t start, end;   // answered for uiQaAskSelection, given for uiQaAskSetSelection
} uiQaFieldRequest;

// ---------------------------------------------------------------------------------------------------------------
// The agent module's entries, bound by name at application start.

typedef void (*uiQaHandler)(void);

typedef int (*uiQaInitialize)(void);                  // "_ASST_Initialize": nonzero when ready
typedef void (*uiQaTerminate)(void);                  // "_ASST_Terminate"
typedef void (*uiQaInitWinInfo)(uiQaWindowInfo*);     // "_ASST_InitWinInfo"
typedef void (*uiQaSetChildWinInfo)(uint16_t native_window, void* record, void* item, const char* class_name,
                                    const uiQaRect* rect, uiQaWindowInfo* info);  // "_ASST_SetChildWinInfo"
typedef uiQaHandler (*uiQaGetNextService)(uint16_t service);                      // "__ASST_GetNextGuiService"
typedef int (*uiQaSubclassService)(uint16_t service, uiQaHandler handler, uint32_t reserved);
                                                                                  // "__ASST_SubclassGuiService"
typedef void (*uiQaCopyWinInfo)(const uiQaWindowInfo* source, uiQaWindowInfo* destination);
                                                                                  // "_ASST_CopyWinInfo"

#ifdef __cplusplus
}
#endif

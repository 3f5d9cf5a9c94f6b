/* The part of the window layer that code written in C calls: custom controls that the control host loads
 * draw, invalidate and message their windows through these. Every call forwards to the window layer's own
 * call of the same name; a window or device context that is not live is refused as there (0 or nothing).
 * Colours are 0x00BBGGRR. */
#ifndef PLATFORM_WINDOW_C_CALLS_H
#define PLATFORM_WINDOW_C_CALLS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t wlWindow;
typedef uint16_t wlDC;
typedef uint32_t wlColour;

typedef struct wlRect {
    int32_t left, top, right, bottom;
} wlRect;

/* What wlBeginPaint hands out and wlEndPaint takes back. */
typedef struct wlPaint {
    wlDC dc;
    int32_t erase;
    wlRect area;
} wlPaint;

/* Text placement of wlDrawText. */
enum { wlTextLeft = 0x0, wlTextCentre = 0x1, wlTextRight = 0x2, wlTextMiddle = 0x4, wlTextOneLine = 0x20 };

/* Messages of the standard list box that controls built on it send. */
enum {
    wlListAddString = 0x0401,
    wlListInsertString = 0x0402,
    wlListDeleteString = 0x0403,
    wlListResetContent = 0x0405,
    wlListGetText = 0x040A,
    wlListGetTextLength = 0x040B,
    wlListGetCount = 0x040C
};

/* Window messages that controls written in C handle. */
enum {
    wlMsgDestroy = 0x0002,
    wlMsgSize = 0x0005,
    wlMsgPaint = 0x000F,
    wlMsgLeftButtonDown = 0x0201,
    wlMsgLeftButtonUp = 0x0202
};

/* Starts painting a window's damaged area; the device context is 0 when the window is not live. */
wlDC wlBeginPaint(wlWindow window, wlPaint* paint);
void wlEndPaint(wlWindow window, const wlPaint* paint);
/* The client rectangle (left and top 0); 0 when the window is not live. */
int wlGetClientRect(wlWindow window, wlRect* rect);
void wlInvalidate(wlWindow window, int erase);

/* Fills a rectangle with a solid colour; draws a rectangle's outline one pixel wide. */
void wlFillRect(wlDC dc, const wlRect* rect, wlColour colour);
void wlFrameRect(wlDC dc, const wlRect* rect, wlColour colour);
/* An ellipse inside the rectangle, filled and outlined. */
void wlEllipse(wlDC dc, const wlRect* rect, wlColour fill, wlColour outline);
/* A line from (x1, y1) to (x2, y2), the end point excluded. */
void wlLine(wlDC dc, int x1, int y1, int x2, int y2, wlColour colour);
/* Text in the rectangle with the wlText... placement, on a transparent background. */
void wlDrawText(wlDC dc, const char* text, const wlRect* rect, unsigned placement, wlColour colour);
/* Draws the BMP file image `bmp` (`size` bytes) scaled into the rectangle; 0 when the bytes are not a BMP
 * that the layer reads. */
int wlDrawBmp(wlDC dc, const void* bmp, size_t size, const wlRect* rect);

/* Draws a bitmap of the window layer scaled into the rectangle; 0 when the bitmap is not live. */
int wlDrawBitmap(wlDC dc, uint16_t bitmap, const wlRect* rect);
/* The width and height of a bitmap; 0 when it is not live. */
int wlBitmapSize(uint16_t bitmap, int32_t* width, int32_t* height);

intptr_t wlSendMessage(wlWindow window, unsigned message, uintptr_t wparam, intptr_t lparam);

#ifdef __cplusplus
}
#endif

#endif

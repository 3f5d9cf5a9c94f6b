// The screen's pixels: the host's picture where it gives one, with our own windows on top of it.
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <platform/window/screen.h>

#include "src/gdi_state.h"
#include "src/state.h"

namespace win {

using namespace detail;

HBITMAP CaptureScreen(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || !Startup()) return 0;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QPixmap grabbed = screen->grabWindow(0, x, y, width, height);
            if (!grabbed.isNull()) painter.drawPixmap(0, 0, grabbed);
        }
        // Our windows as they are now, bottom-most first, whatever the host has shown of them yet.
        const std::vector<HWND>& order = state().top_levels;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Window* w = window(*it);
            if (!w || !(w->style & WS_VISIBLE) || w->minimized || w->backing.isNull()) continue;
            painter.drawImage(QPoint(w->rect.left - x, w->rect.top - y), w->backing);
        }
    }
    GdiObject o;
    o.type = OBJ_BITMAP;
    o.bitmap = std::make_shared<Bitmap>();
    o.bitmap->image = std::move(image);
    return gdi_new(std::move(o));
}

}  // namespace win

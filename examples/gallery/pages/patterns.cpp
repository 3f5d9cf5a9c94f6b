// The patterns page: every named fill pattern in a swatch of its own, outlined.
#include "../gallery.h"

namespace {

void draw(gallery::Canvas& canvas) {
    const int count = _UIPNC(canvas.context);
    constexpr int16_t swatch = 30, gap = 6;
    const int columns = std::max(1, (canvas.width - 2 * gap) / (swatch + gap));
    const int32_t ink = canvas.colour(0, 0, 0x6000);
    const int32_t frame = canvas.colour(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        uiString name{};
        if (_UIPNL(canvas.context, static_cast<uint16_t>(i), &name) != uiOk) continue;
        const auto x = static_cast<int16_t>(gap + (i % columns) * (swatch + gap));
        const auto y = static_cast<int16_t>(gap + (i / columns) * (swatch + gap));
        const uiRect box{x, y, swatch, swatch};
        _UIGRSF(canvas.context, ink);
        _UIGRSP(canvas.context, &name);
        _UIOFRT(canvas.context, &box);
        _UIZUTSTRINGFREECLIENT(canvas.context, &name);
        uiString solid = gallery::text("solid");
        _UIGRSP(canvas.context, &solid);
        _UIGRSF(canvas.context, frame);
        _UIORT(canvas.context, &box);
    }
}

}  // namespace

GALLERY_PAGE("Patterns", 20, draw);


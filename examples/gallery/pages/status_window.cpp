// The status window page: a press on the page runs a status window whose work steps the bar by one percent
// each time the loop is idle, until it is done or Cancel is pressed. Each step stands for a piece of work of
// 40 ms, so that the window stays up for about four seconds: long enough to watch the bar and press Cancel.
#include <defkit/defkit.h>

#include <chrono>
#include <thread>

#include "../page_views.h"

namespace {

constexpr std::chrono::milliseconds step_of_work{40};

void work(yvContext* context, wgswStatus* status, uintptr_t) {
    wgswAttrs a{};
    a.mask = wgswPercentage;
    _WGSWG(context, status, &a);
    if (a.percentage >= 100) {
        gallery::log("status window done");
        _WGSWHI(context, status);
        return;
    }
    std::this_thread::sleep_for(step_of_work);
    ++a.percentage;
    _WGSWS(context, status, &a);
}

void cancel(yvContext*, wgswStatus*, uintptr_t) {
    gallery::log("status window cancelled");
}

bool press(gallery::Canvas& canvas, int16_t, int16_t) {
    wgswAttrs a{};
    a.mask = wgswFirstText | wgswPercentage | wgswButtonLabel | wgswWorkCallback | wgswCancelCallback | wgswTitle;
    a.title = gallery::text("Copying");
    a.first_text = gallery::text("Copying the price list");
    a.button_label = gallery::text("Cancel");
    a.work = work;
    a.cancel = cancel;
    if (wgswStatus* status = _WGSWC(canvas.context, &a)) {
        _WGSWRU(canvas.context, status);
        _WGSWD(canvas.context, status);
    }
    return false;
}

void draw(gallery::Canvas& canvas) {
    _UIOTXS(canvas.context, "Press anywhere on the page to run a status window.", -1, 16, 30);
}

}  // namespace

GALLERY_PAGE("Status window", 46, draw, press);

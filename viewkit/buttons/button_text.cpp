// Labels of the button families and text measured in a view's font.
#include "button_text.h"

#include <cstring>

#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
#include "../text/internal.h"

namespace viewkit::buttons {

void show_label(const uiView* view, const uiString& stored) {
    if (!view->native_window) return;
    const std::string label = controls::native_label(view->context, stored, view->mnemonic);
    win::SetWindowText(view->native_window, layer_text(view->context, label, stored.charset).c_str());
}

void show_instance_label(const uiView* view, const void* instance) {
    show_label(view, static_cast<const LabelledInstance*>(instance)->label);
}

uiStatus store_label(yvContext* context, uiView* view, uiString* stored, const uiString* given, bool show) {
    if (uiStatus status = controls::import_label(context, stored, given)) return status;
    if (show) show_label(view, *stored);
    return uiOk;
}

uiStatus labelled_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = controls::set_slot(context, view, instance, attributes);
    if (status == uiOk && (attributes->mask & uiVwMnemonic))
        show_label(view, static_cast<LabelledInstance*>(instance)->label);
    return status;
}

uiStatus toggle_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = labelled_set_slot(context, view, instance, attributes);
    if (status != uiOk) return status;
    const bool direction_given = (attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection);
    if (!direction_given || !right_to_left_support(app_of(context)) || !view->native_window) return status;
    constexpr win::DWORD right_to_left_styles = 0x6020;  // the text left of the box, read right to left
    auto style = static_cast<win::DWORD>(win::GetWindowLong(view->native_window, win::GWL_STYLE));
    style &= ~right_to_left_styles;
    if (view->direction == uiOrderRightToLeft) style |= right_to_left_styles;
    // The button message changes only the button's type, so the other style bits are written first.
    win::SetWindowLong(view->native_window, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
    win::SendMessage(view->native_window, win::BM_SETSTYLE, style, win::TRUE);
    return status;
}

void release_label(yvContext* context, void* instance) {
    _UIZUTSTRINGFREEINTERNAL(context, &static_cast<LabelledInstance*>(instance)->label);
}

TextSize measure(yvContext* context, const uiView* view, std::string_view text) {
    TextSize size;
    text::FontDc font(context, view->font);
    win::HDC dc = font.ok() ? font.dc() : win::GetDC(0);
    win::HGDIOBJ previous = 0;
    if (!font.ok() && dc) previous = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
    if (dc) {
        win::TEXTMETRIC metrics{};
        if (font.ok()) {
            metrics = font.metrics();
            win::SIZE extent = font.extent(text);
            size.width = extent.cx, size.height = extent.cy;
        } else {
            win::GetTextMetrics(dc, &metrics);
            win::SIZE extent{};
            win::GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &extent);
            size.width = text.empty() ? 0 : extent.cx, size.height = extent.cy;
        }
        if (size.height == 0) size.height = metrics.tmHeight;
        size.average_width = metrics.tmAveCharWidth;
        size.external_leading = metrics.tmExternalLeading;
        size.descent = metrics.tmDescent;
        size.italic = metrics.tmItalic != 0;
    }
    if (!font.ok() && dc) {
        if (previous) win::SelectObject(dc, previous);
        win::ReleaseDC(0, dc);
    }
    return size;
}

uiStatus post(yvContext* context, uiView* view, uint16_t op, const void* data, std::size_t size) {
    uiEvent event{};
    event.op = op;
    if (data && size <= sizeof event.data.bytes) std::memcpy(event.data.bytes, data, size);
    return native::post_first(context, view, event);
}

}  // namespace viewkit::buttons

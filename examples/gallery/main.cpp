// The toolkit's gallery: documents that each show one page of what the toolkit draws, inside a frame
// (the default) or each in a window of its own (--single). It shows the application menu merged with the
// documents' own menus, the frame's Window menu, accelerators, a pop-up menu on the right button and modal
// dialogs that nest, the toolkit's standard dialogs and printing a page.
//
// With GALLERY_LOG naming a file, every step the gallery takes is written there, one line each, so that a
// script can follow along.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <defkit/defkit.h>

#include "gallery.h"
#include "standard_dialogs.h"

namespace gallery {
namespace {

// Commands of the application menu.
constexpr uint16_t cmd_new = 0x101, cmd_dialog = 0x102, cmd_close_all = 0x103, cmd_alert = 0x104, cmd_open = 0x105,
                   cmd_save = 0x106, cmd_colour = 0x107;
// Commands of a document's own menu and of its pop-up menu.
constexpr uint16_t cmd_close = 0x121, cmd_redraw = 0x122, cmd_next_page = 0x123, cmd_save_page = 0x124,
                   cmd_load_page = 0x125, cmd_page = 0x200;
// Titles of drop-downs.
constexpr uint16_t title_file = 0x100, title_dialogs = 0x108, title_page = 0x110, title_document = 0x111,
                   title_format = 0x112, title_edit = 0x113;

// Dialogs are numbered from 1, and a further one opens only while the level is below this, so
// level 2 is the innermost. A higher value would show the second dialog's text and title again at
// each deeper level.
constexpr int dialog_levels = 2;

/// Menu items with storage that stays where it is while the description is used.
struct MenuBuilder {
    // Deques, because adding at the end of a deque leaves the existing elements where they are.
    // `pointers` holds the items' addresses, add hands out references to them, and each label
    // points at the characters of a string in `labels`; a vector would move all of these when it
    // grows.
    std::deque<uiMenuItemAttrs> items;
    std::vector<uiMenuItemAttrs*> pointers;
    std::deque<std::string> labels;

    // An empty label leaves uiMiLabel out of the mask. Standard commands such as uiCmdCut are
    // added that way, so that the toolkit gives them its own text.
    uiMenuItemAttrs& add(uint32_t mask, const std::string& label, uint16_t id) {
        uiMenuItemAttrs& item = items.emplace_back();
        item.mask = mask | uiMiId;
        item.id = id;
        if (!label.empty()) {
            item.mask |= uiMiLabel;
            item.label = text(labels.emplace_back(label).c_str());
        }
        pointers.push_back(&item);
        return item;
    }
    void separator() { add(uiMiType, "", 0).type = uiItemSeparator; }
    /// Labels are shown as they stand; the mnemonic is the first letter unless one is given.
    uiMenuItemAttrs& mnemonic(uiMenuItemAttrs& item, char character) {
        item.mask |= uiMiMnemonic;
        // The cast to unsigned keeps a character above 0x7F from turning into a negative number on
        // the way.
        item.mnemonic = static_cast<unsigned char>(character);
        return item;
    }
    // A snapshot: it holds the count of this moment and a pointer into `pointers`, which a later
    // add may move. Take it only once the menu is complete, and keep the builder alive while it is
    // in use.
    uiMenuDesc description() { return uiMenuDesc{static_cast<uint16_t>(pointers.size()), pointers.data()}; }
};

// The number is the document's lasting identity. It is handed out once and not used again, so
// views and menus can carry it and look the document up later, where a pointer might outlive the
// object.
struct Document {
    int number;
    uiWindow* window = nullptr;
    uiView* view = nullptr;
    std::size_t page = 0;
    bool entered = false;  // the page's enter handler ran
};

struct Gallery {
    yvContext* context = nullptr;
    bool single = false;
    std::vector<Document*> documents;
    int next_number = 1;
    // The builders are members of this static object because the descriptions point into them:
    // document_bar is described again for each new window, long after build_menus has returned.
    MenuBuilder file, dialogs, window_menu, root_bar, page_menu, document_menu, format_menu, edit_menu, document_bar,
        popup_items;
    uiPullDown* popup = nullptr;
    int dialogs_open = 0;
    int last_active = 0;  // the document activated last: a dialog that just ended may leave none active
    bool quitting = false;
} app;

uiKey key_named(const char* name) {
    uiKey key{};
    uiString n = text(name);
    _UIKYFN(app.context, &n, &key);
    return key;
}

void with_accelerator(uiMenuItemAttrs& item, const char* name) {
    item.mask |= uiMiAccelerator;
    item.accelerator = key_named(name);
}

std::string page_title(std::size_t page) {
    return pages()[page].title;
}

std::string window_title(const Document& document) {
    return "Document " + std::to_string(document.number) + " - " + page_title(document.page);
}

// Null for a window that is not in the list. That includes a window still being created, since
// new_document adds the document only after _UIWNC has returned.
Document* document_of(uiWindow* window) {
    for (Document* document : app.documents)
        if (document->window == window) return document;
    return nullptr;
}

// Numbers start at 1, so 0, the value of last_active before the first activation, finds nothing.
Document* document_numbered(uint32_t number) {
    for (Document* document : app.documents)
        if (static_cast<uint32_t>(document->number) == number) return document;
    return nullptr;
}

// Reached from the Exit command, from a quit request and from the end of the last window in single
// mode; the flag lets only the first of them through.
void quit() {
    if (app.quitting) return;
    app.quitting = true;
    log("quit");
    _UIWSQU(app.context);
}

/// A grey (white at 0xFFFF) cell of the default colormap for backgrounds.
int32_t paper(uint16_t level) {
    int32_t cell = _UIWSFC(app.context, level, level, level);
    return cell == uiNoColour ? 0 : cell;
}

// ---------------------------------------------------------------------------------------------------------------
// Dialogs

void run_dialog(int level);

constexpr int16_t dialog_text_x = 68, dialog_margin = 24;

// Measuring in dialog_width and drawing in on_dialog_content both take their font from here. If
// they differed, the window's width would no longer suit its text.
uiFont* dialog_font(yvContext* context) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = text("DejaVu Sans");
    spec.size = 1000;
    return _UIFNLK(context, &spec);
}

const std::vector<const char*>& dialog_lines(int level) {
    static const std::vector<const char*> first{"This dialog runs modally: the documents wait until it ends.",
                                                "N or a click opens a second dialog inside this one.",
                                                "Enter or Escape closes it."};
    static const std::vector<const char*> second{"A second modal run, nested in the first.",
                                                 "Enter or Escape closes it."};
    return level == 1 ? first : second;
}

/// As wide as the dialog's longest line needs, with a margin after it.
int16_t dialog_width(yvContext* context, int level) {
    int32_t widest = 0;
    for (const char* line : dialog_lines(level))
        widest = std::max<int32_t>(widest, _UITXMA(context, line, -1, dialog_font(context), 0, uiTextLeftToRight));
    // A longest line of 400 units gives 68 + 400 + 24 = 492.
    return static_cast<int16_t>(dialog_text_x + widest + dialog_margin);
}

void on_dialog_content(yvContext* context, uiEvent* event, uintptr_t user_data) {
    const int level = static_cast<int>(user_data);
    if (event->op == uiOpExpose) {
        uiString icon = text(level == 1 ? "question" : "note");
        _UIOIC(context, &icon, 20u | (20u << 16));
        uiFont* font = dialog_font(context);
        _UIGRSF(context, _UIWSFC(context, 0, 0, 0));
        const std::vector<const char*>& lines = dialog_lines(level);
        // The lines stand at 32, 52 and 72, which fits the heights run_dialog gives: 110 for three
        // lines and 90 for two.
        for (std::size_t i = 0; i < lines.size(); ++i)
            _UIOTX(context, lines[i], -1, font, dialog_text_x, static_cast<int16_t>(32 + 20 * i), -1);
    } else if (event->op == uiOpButtonPress && event->data.press.button == uiButtonLeft) {
        // The nested run happens inside this callback, which returns only after the inner dialog
        // has ended.
        if (level < dialog_levels) run_dialog(level + 1);
    }
}

void on_dialog(yvContext* context, uiEvent* event, uintptr_t user_data) {
    const int level = static_cast<int>(user_data);
    auto* window = static_cast<uiWindow*>(event->target);
    switch (event->op) {
        case uiOpCloseRequest:
            log("dialog " + std::to_string(level) + " closing");
            // Hiding only ends the modal run. The window is destroyed in run_dialog after _UIWNRU
            // has returned, so it still exists while this callback finishes.
            _UIWNHI(context, window);
            break;
        case uiOpWindowKey: {
            const uint32_t code = event->data.key.code;
            // A key may arrive as a plain code or as a character offset by uiKeyCharacter; taking
            // the offset off turns uiKeyCharacter + 'n' into 'n'. Codes below the offset give 0,
            // which matches none of the characters tested. Enter (0x0D) and Escape (0x1B) are
            // accepted in both forms.
            const uint32_t character = code >= uiKeyCharacter ? code - uiKeyCharacter : 0;
            if (code == 0x1B || character == 0x1B || code == 0x0D || character == 0x0D) {
                log("dialog " + std::to_string(level) +
                    (code == 0x0D || character == 0x0D ? " accepted" : " cancelled"));
                _UIWNHI(context, window);
            } else if ((character == 'n' || character == 'N') && level < dialog_levels) {
                run_dialog(level + 1);
            }
            break;
        }
        default:
            break;
    }
}

void run_dialog(int level) {
    // a.title points into this string, so it has to be a named variable that lives past the _UIWNC
    // call.
    const std::string title = level == 1 ? "Gallery Dialog" : "Nested Dialog";
    uiViewAttrs content{};
    content.mask = uiVwCallback | uiVwEventMask | uiVwClearDamage | uiVwBgColor;
    content.bgcolor = static_cast<uint32_t>(paper(0xE800));
    content.callback = on_dialog_content;
    content.userdata = static_cast<uintptr_t>(level);
    content.eventmask = 0x1 | 0x8;
    content.cleardamage = 1;
    uiWindowAttrs a{};
    a.mask = uiWnType | uiWnModality | uiWnTitle | uiWnCallback | uiWnSize | uiWnContent;
    a.type = static_cast<uint16_t>(level == 1 ? 3 : 4);
    a.modality = uiModal;
    a.title = text(title.c_str());
    a.callback = on_dialog;
    a.userdata = static_cast<uintptr_t>(level);
    a.wd = dialog_width(app.context, level);
    a.ht = static_cast<int16_t>(level == 1 ? 110 : 90);
    a.content = uiWindowPart{_UIDNVC(app.context), &content, nullptr};
    uiWindow* dialog = _UIWNC(app.context, &a);
    // Leaves before the counter is raised and before the run, so nothing needs undoing.
    if (!dialog) {
        log("dialog " + std::to_string(level) + " could not be made");
        return;
    }
    ++app.dialogs_open;
    log("dialog " + std::to_string(level) + " shown");
    // Does not return until on_dialog hides the window. Events are handled meanwhile, and a second
    // dialog may come and go within this call.
    const uiStatus status = _UIWNRU(app.context, dialog);
    --app.dialogs_open;
    log("dialog " + std::to_string(level) + " ended " + std::to_string(status));
    _UIWND(app.context, dialog);
}

// ---------------------------------------------------------------------------------------------------------------
// Documents

void on_window(yvContext* context, uiEvent* event, uintptr_t);
void on_content(yvContext* context, uiEvent* event, uintptr_t user_data);

// The size is asked from the view each time, so a handler sees the current one even after a
// resize. The canvas is meant for the one call it is made for.
Canvas canvas_of(const Document& document) {
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    _UIVWG(app.context, document.view, &size);
    return Canvas{app.context, document.window, document.view, size.innerwd, size.innerht};
}

void leave_page(Document& document, bool window_going) {
    if (!document.entered) return;
    // Cleared before the handler runs, so that a second call, even one from within the handler,
    // does nothing. That also lets the destroy event and the end of main both call this without
    // keeping track of each other.
    document.entered = false;
    if (auto leave = pages()[document.page].leave) {
        Canvas c = canvas_of(document);
        leave(c, window_going);
    }
}

void enter_page(Document& document) {
    if (document.entered) return;
    // Set even when the page has no enter handler: the flag says that the page is up, and
    // page_command checks it before it saves or loads.
    document.entered = true;
    if (auto enter = pages()[document.page].enter) {
        Canvas c = canvas_of(document);
        enter(c);
    }
}

void show_page(Document& document, std::size_t page) {
    if (page >= pages().size()) return;
    // Must come before document.page changes, because leave_page finds the handler through it.
    // Picking the page already shown leaves it and enters it afresh.
    leave_page(document, false);
    document.page = page;
    enter_page(document);
    const std::string title = window_title(document);
    uiWindowAttrs a{};
    a.mask = uiWnTitle;
    a.title = text(title.c_str());
    _UIWNS(app.context, document.window, &a);
    // Sets the radio marks in this window's own menu, one on and the rest off: for page 2, item
    // 0x202 gets state 1.
    for (std::size_t i = 0; i < pages().size(); ++i) {
        uiMenuItemAttrs item{};
        item.mask = uiMiState;
        item.state = i == page ? 1 : 0;
        _UIWNSI(app.context, document.window, static_cast<uint16_t>(cmd_page + i), &item);
    }
    // The enter handler only makes the page's controls; the drawing comes from on_content, once
    // this has asked for it.
    _UIVWAD(app.context, document.view, nullptr);
    log("page " + std::to_string(document.number) + " " + page_title(page));
}

Document* new_document(std::size_t page) {
    // The number is used up even when the window cannot be made, so the log may skip one.
    auto* document = new Document{app.next_number++};
    // Page 0 is there to fall back on, because main refuses to start without pages.
    if (page >= pages().size()) page = 0;
    document->page = page;
    const std::string title = window_title(*document);
    uiViewAttrs content{};
    content.mask = uiVwCallback | uiVwEventMask | uiVwClearDamage | uiVwBgColor;
    content.bgcolor = static_cast<uint32_t>(paper(0xFFFF));
    content.callback = on_content;
    // The view outlives the window's destroy event by a little: it finds its document by number.
    content.userdata = static_cast<uintptr_t>(document->number);
    content.eventmask = 0x1 | 0x2 | 0x8;
    content.cleardamage = 1;
    uiDnAttrs drawn{};
    uiWindowAttrs a{};
    a.mask = uiWnTitle | uiWnCallback | uiWnMenu | uiWnAppMenu | uiWnSize | uiWnContent;
    a.title = text(title.c_str());
    a.callback = on_window;
    a.menu = app.document_bar.description();
    a.appmenu = 1;
    a.wd = 560;
    a.ht = 380;
    if (app.single) {
        // Windows of their own are centred unless placed: each new one a step down and to the right.
        a.mask |= uiWnPosition;
        // Document 1 goes to 60, 40 and document 3 to 116, 96. The remainder brings document 11
        // back to the first place, so the steps do not run off the screen.
        a.x = static_cast<int16_t>(60 + 28 * ((document->number - 1) % 10));
        a.y = static_cast<int16_t>(40 + 28 * ((document->number - 1) % 10));
    }
    a.content = uiWindowPart{_UIDNVC(app.context), &content, &drawn};
    document->window = _UIWNC(app.context, &a);
    if (!document->window) {
        log("document could not be made");
        delete document;
        return nullptr;
    }
    document->view = _UIWNGC(app.context, document->window);
    // Added before the window is shown, so that the events of showing it, such as its activation,
    // already find their document.
    app.documents.push_back(document);
    _UIWNSH(app.context, document->window);
    // The page is entered only now, because its handler needs the view. Nothing has been entered
    // yet, so the leave step inside does nothing.
    show_page(*document, page);
    log("document " + std::to_string(document->number) + " shown");
    return document;
}

void close_document(Document& document) {
    if (_UIWNID(app.context, document.window)) return;
    log("closing " + std::to_string(document.number));
    // The destroy event that follows reaches on_window, which deletes the Document. Callers must
    // not touch `document` after this call.
    _UIWND(app.context, document.window);
}

Document* active_document() {
    // While a dialog is up or has just ended, no document may be active, and the one activated
    // last stands in. The result is null if that one is gone too.
    if (Document* active = document_of(_UIWSGA(app.context))) return active;
    return document_numbered(static_cast<uint32_t>(app.last_active));
}

// Serves both the window's menu and the pop-up menu, which use the same command numbers. Page
// items count up from cmd_page, so 0x203 is page 3; as the highest block it can grow with the
// number of pages without meeting another command.
void page_command(Document& document, uint16_t item) {
    if (item >= cmd_page && item < cmd_page + pages().size()) {
        show_page(document, item - cmd_page);
    } else if (item == cmd_next_page) {
        // The remainder leads from the last page back to the first.
        show_page(document, (document.page + 1) % pages().size());
    } else if (item == cmd_redraw) {
        _UIVWAD(app.context, document.view, nullptr);
    } else if (item == cmd_close) {
        close_document(document);
    } else if (item == cmd_dialog) {
        run_dialog(1);
    } else if (item == cmd_new) {
        new_document(document.page);
    } else if (item == cmd_save_page || item == cmd_load_page) {
        const Page& page = pages()[document.page];
        auto handler = item == cmd_save_page ? page.save : page.load;
        Canvas canvas = canvas_of(document);
        // Besides a missing handler, a page that is not up is passed over, since it has no
        // controls to save or replace.
        if (handler && document.entered) handler(canvas);
    }
}

void on_window(yvContext*, uiEvent* event, uintptr_t) {
    Document* document = document_of(static_cast<uiWindow*>(event->target));
    // Events that come while the window is being created, or after its document was removed, end
    // here.
    if (!document) return;
    switch (event->op) {
        case uiOpCloseRequest:
            close_document(*document);
            break;
        case uiOpWindowCommand:
            log("command " + std::to_string(document->number) + " " + std::to_string(event->data.command.item));
            page_command(*document, event->data.command.item);
            break;
        case uiOpWindowActivated:
            app.last_active = document->number;
            log("active " + std::to_string(document->number));
            break;
        case uiOpWindowFontChosen:
            log("font chosen " + std::to_string(document->number));
            break;
        case uiOpWindowKey:
            log("window key " + std::to_string(document->number) + " " + std::to_string(event->data.key.code));
            break;
        case uiOpWindowDestroy: {
            // The page lets go first, while the document and its view are still known. Then the
            // document leaves the list, and only then is it deleted, so no lookup can return a
            // dead pointer. Without a frame nothing would be left on screen after the last window,
            // so single mode quits there; the frame stays open when empty.
            leave_page(*document, true);
            log("destroyed " + std::to_string(document->number));
            std::erase(app.documents, document);
            delete document;
            if (app.single && app.documents.empty()) quit();
            break;
        }
        default:
            break;
    }
}

void on_content(yvContext* context, uiEvent* event, uintptr_t user_data) {
    // The view may still send events after its document was deleted; the lookup by number then
    // gives null and they are dropped.
    Document* document = document_numbered(static_cast<uint32_t>(user_data));
    if (!document || !document->window) return;
    uiView* view = static_cast<uiView*>(event->target);
    if (view != document->view) return;  // the events of a page's own controls are the page's
    auto canvas = [&] { return canvas_of(*document); };
    switch (event->op) {
        case uiOpExpose:
        case uiOpDraw: {
            Canvas c = canvas();
            pages()[document->page].draw(c);
            log("drawn " + std::to_string(document->number) + " " + page_title(document->page));
            break;
        }
        case uiOpButtonPress:
            if (event->data.press.button == uiButtonLeft && pages()[document->page].press) {
                Canvas c = canvas();
                if (pages()[document->page].press(c, event->data.press.x, event->data.press.y))
                    _UIVWAD(context, view, nullptr);
            }
            break;
        case uiOpResize:
            log("resized " + std::to_string(document->number) + " " + std::to_string(event->data.resize.width) + " " +
                std::to_string(event->data.resize.height));
            break;
        case uiOpKey:
            log("key " + std::to_string(document->number) + " " + std::to_string(event->data.key.code));
            break;
        case uiOpRightButtonPress:
            // One pop-up menu serves all documents, so its marks are set for this document's page
            // each time before it opens.
            for (std::size_t i = 0; i < pages().size(); ++i) {
                uiMenuItemAttrs item{};
                item.mask = uiMiState;
                item.state = i == document->page ? 1 : 0;
                _UIPUSI(context, app.popup, static_cast<uint16_t>(cmd_page + i), &item);
            }
            log("popup " + std::to_string(document->number));
            // The number goes along as the user value and comes back with uiOpMenuCommand, so the
            // choice applies to the document clicked, whichever is active by then.
            _UIPUPOP(context, app.popup, view, event->data.press.x, event->data.press.y,
                     static_cast<uint32_t>(document->number));
            break;
        case uiOpMenuCommand:
            if (Document* chosen = document_numbered(event->data.command.user_value)) {
                log("popup command " + std::to_string(chosen->number) + " " + std::to_string(event->data.command.item));
                page_command(*chosen, event->data.command.item);
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The window system

void print_active_page() {
    Document* document = active_document();
    if (!document) {
        log("print: no document");
        return;
    }
    std::string name = "gallery-" + page_title(document->page) + ".pdf";
    // A page titled "Icons" gives gallery-icons.pdf. The cast to unsigned char is needed because
    // tolower is not defined for negative values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The page's own draw handler is passed on, so paper and screen are drawn by the same code.
    print_page(app.context, canvas_of(*document), name, pages()[document->page].draw);
}

/// Commands of the application menu that every mode shares; answers false for others.
bool standard_command(uint16_t item) {
    switch (item) {
        case cmd_alert:
            run_alert(app.context);
            return true;
        case cmd_open:
            run_file_dialog(app.context, false);
            return true;
        case cmd_save:
            run_file_dialog(app.context, true);
            return true;
        case cmd_colour:
            run_colour_dialog(app.context);
            return true;
        case uiCmdPrintSetup:
            run_printer_setup(app.context);
            return true;
        case uiCmdPrint:
            print_active_page();
            return true;
        default:
            return false;
    }
}

void on_window_system(yvContext*, uiEvent* event, uintptr_t) {
    switch (event->op) {
        case uiOpAppFontChosen:
            log("app font chosen");
            break;
        case uiOpQuitRequest:
            quit();
            break;
        case uiOpAbout:
            log("about");
            run_dialog(1);
            break;
        case uiOpAppCommand: {
            const uint16_t item = event->data.command.item;
            log("app command " + std::to_string(item));
            // What the shared handler took is finished here; only the other commands go through
            // the tests below.
            if (standard_command(item)) break;
            if (item == cmd_new) {
                Document* active = active_document();
                new_document(active ? active->page : 0);
            } else if (item == cmd_dialog) {
                run_dialog(1);
            } else if (item == cmd_close_all) {
                // Walks over a copy of the list, because closing a document can remove it from
                // app.documents and upset a loop over the list itself.
                for (Document* document : std::vector<Document*>(app.documents)) close_document(*document);
            } else if (item == uiCmdExit) {
                quit();
            }
            break;
        }
        default:
            break;
    }
}

void build_menus() {
    MenuBuilder& file = app.file;
    with_accelerator(file.add(0, "New Document", cmd_new), "Control+N");
    with_accelerator(file.add(0, "Dialog...", cmd_dialog), "Control+D");
    file.separator();
    file.add(0, "", uiCmdPrintSetup);
    with_accelerator(file.add(0, "", uiCmdPrint), "Control+P");
    file.separator();
    file.add(0, "", uiCmdExit);
    app.root_bar.add(uiMiSubmenu, "File", title_file).submenu = file.description();
    MenuBuilder& dialogs = app.dialogs;
    dialogs.add(0, "Alert...", cmd_alert);
    dialogs.add(0, "Open File...", cmd_open);
    dialogs.add(0, "Save File As...", cmd_save);
    dialogs.add(0, "Colour...", cmd_colour);
    // The application menu is merged with the documents' own, where Document takes the D, so
    // Dialogs answers to its second letter. Format gets an 'o' below in the same way, because File
    // has the F.
    app.root_bar.mnemonic(app.root_bar.add(uiMiSubmenu, "Dialogs", title_dialogs), 'i').submenu = dialogs.description();
    // Close All exists only with the frame; in single mode the menu bar has no Window menu.
    if (!app.single) {
        app.window_menu.mnemonic(app.window_menu.add(0, "Close All", cmd_close_all), 'A');
        app.root_bar.add(uiMiSubmenu, "Window", uiCmdWindow).submenu = app.window_menu.description();
    }
    app.root_bar.add(0, "", uiCmdAbout);

    // The documents' own menus: the pages, and what one can do with a document.
    for (std::size_t i = 0; i < pages().size(); ++i) {
        // Only the first page starts a group, which makes all the page items one set of radio
        // choices.
        uiMenuItemAttrs& item = app.page_menu.add(uiMiType | (i == 0 ? static_cast<uint32_t>(uiMiStartGroup) : 0u),
                                                  pages()[i].title, static_cast<uint16_t>(cmd_page + i));
        item.type = uiItemRadio;
        item.startgroup = i == 0 ? 1 : 0;
        // The first nine pages get Shift+F1 to Shift+F9; any page after them is reached through
        // the menu or F6.
        if (i < 9) with_accelerator(item, ("Shift+F" + std::to_string(i + 1)).c_str());
    }
    app.page_menu.separator();
    with_accelerator(app.page_menu.add(0, "Next Page", cmd_next_page), "F6");
    app.document_bar.add(uiMiSubmenu, "Page", title_page).submenu = app.page_menu.description();
    with_accelerator(app.document_menu.add(0, "Redraw", cmd_redraw), "F5");
    app.document_menu.separator();
    with_accelerator(app.document_menu.add(0, "Close", cmd_close), "Control+W");
    app.document_menu.separator();
    app.document_menu.add(0, "Save Page", cmd_save_page);
    app.document_menu.add(0, "Load Saved Page", cmd_load_page);
    app.document_bar.add(uiMiSubmenu, "Document", title_document).submenu = app.document_menu.description();
    // The four standard font commands: the toolkit shows them as one entry that runs its font dialog on the
    // window's font and reports the choice to the window.
    for (uint16_t id : {uiCmdFont1, uiCmdFont2, uiCmdFont3, uiCmdFont4}) app.format_menu.add(0, "", id);
    app.document_bar.mnemonic(app.document_bar.add(uiMiSubmenu, "Format", title_format), 'o').submenu =
        app.format_menu.description();
    // The standard edit commands: the toolkit gives them their text and keys, keeps them enabled as the focused
    // control allows, and sends them to the control that owns the selection (or takes the paste).
    for (uint16_t id : {uiCmdCut, uiCmdCopy, uiCmdPaste, uiCmdClear}) app.edit_menu.add(0, "", id);
    app.document_bar.mnemonic(app.document_bar.add(uiMiSubmenu, "Edit", title_edit), 'E').submenu =
        app.edit_menu.description();

    // The pop-up menu of a document.
    for (std::size_t i = 0; i < pages().size(); ++i)
        app.popup_items.add(uiMiType, pages()[i].title, static_cast<uint16_t>(cmd_page + i)).type = uiItemRadio;
    app.popup_items.separator();
    // Chosen from the pop-up menu these go to page_command, not to on_window_system, so New
    // Document takes the page of the document clicked.
    app.popup_items.add(0, "New Document", cmd_new);
    app.popup_items.add(0, "Dialog...", cmd_dialog);
    app.popup_items.add(0, "Close", cmd_close);
}

void usage() {
    std::printf(
        "usage: gallery [--single] [--documents N]\n"
        "  --single       every document in a window of its own instead of inside the frame\n"
        "  --documents N  start with N documents (default 1)\n");
}

}  // namespace
}  // namespace gallery

int main(int argc, char** argv) {
    using namespace gallery;
    int initial = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--single") == 0) {
            app.single = true;
        } else if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and the loop that opens the documents
            // raises anything below 1 to 1. `--documents` as the last argument, with no number
            // after it, ends in the usage text.
            initial = std::atoi(argv[++i]);
        } else {
            usage();
            // Asking for help counts as success; an unknown argument shows the same text but exits
            // with 2.
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    // Pages register themselves through static objects before main runs. With none of them, the
    // remainders by pages().size() further on would divide by zero.
    if (pages().empty()) {
        std::fprintf(stderr, "gallery: no pages were built in\n");
        return 1;
    }
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    app.context = _SSYVCNC();
    uiAppAttrs attributes{};
    attributes.mask = uiAppName | uiAppArguments;
    attributes.name = text("Gallery");
    attributes.argument_count = static_cast<uint16_t>(argc);
    attributes.arguments = argv;
    if (_UIAPST(app.context, &attributes) != uiOk) {
        std::fprintf(stderr, "gallery: the toolkit did not start\n");
        return 1;
    }
    // Has to stand between the two starts: looking up the accelerators needs the context, and the
    // window system is given the finished menu bar.
    build_menus();
    uiMenuDesc root_bar = app.root_bar.description();
    uiWindowAttrs frame{};
    frame.mask = uiWnTitle | uiWnSize;
    frame.title = text("Toolkit Gallery");
    frame.wd = 800;
    frame.ht = 560;
    uiWsAttrs ws{};
    // The mask decides the mode: in single mode uiWsRootFrame is left out, and the frame
    // description filled in below is not used.
    ws.mask = uiWsCallback | uiWsMenuBar | uiWsTopLevelDocs | (app.single ? 0u : static_cast<uint32_t>(uiWsRootFrame));
    ws.callback = on_window_system;
    ws.menu_bar = &root_bar;
    ws.top_level_documents = app.single ? 1 : 0;
    ws.root_frame = &frame;
    if (_UIWSST(app.context, &ws) != uiOk) {
        std::fprintf(stderr, "gallery: the window system did not start\n");
        // Each failure from here on shuts down what has already started, the latest first.
        _UIAPSH(app.context);
        return 1;
    }
    // The resource library saves and loads the pages' controls.
    if (_KAZSU(app.context, nullptr) != 0 || _KAZUSU(app.context) != 0 || _KAZUCSI(app.context) != 0) {
        std::fprintf(stderr, "gallery: the resource library did not start\n");
        _UIWSSH(app.context);
        _UIAPSH(app.context);
        return 1;
    }
    uiPuAttrs popup{};
    popup.mask = uiPuMenu;
    popup.menu = app.popup_items.description();
    app.popup = _UIPUC(app.context, &popup);

    // The documents cycle through the pages: with 3 pages, 5 documents show pages 0, 1, 2, 0 and
    // 1.
    for (int i = 0; i < std::max(initial, 1); ++i) new_document(static_cast<std::size_t>(i) % pages().size());
    uint16_t stopped = 0;
    _UIWSRNB(app.context, &stopped);
    // The log counts pages from 1, while page indexes and command numbers count from 0: "page list
    // 1" is command 0x200.
    for (std::size_t i = 0; i < pages().size(); ++i) log("page list " + std::to_string(i + 1) + " " + page_title(i));
    log(std::string("ready ") + (app.single ? "single" : "frame") + " " + std::to_string(pages().size()) + " pages");
    _UIWSRU(app.context);

    // The pop-up menu and the dialogs are ended while the window system is still running.
    if (app.popup) _UIPUD(app.context, app.popup);
    end_dialogs(app.context);
    // The windows still up go with the window system, which tells no one: their pages let go of what they made
    // (the images page its pictures) first.
    for (Document* document : app.documents) leave_page(*document, true);
    // Comes after the leave handlers, so they still have the resource library, and before the
    // window system goes, the reverse of the start.
    _KAZUSD(app.context);
    _KAZSD(app.context);
    _UIWSSH(app.context);
    // Deleted only after the window system is down, so that an event arriving during the shutdown
    // still finds a live document. Windows closed earlier took their documents off the list, so
    // none is deleted twice.
    for (Document* document : app.documents) delete document;
    app.documents.clear();
    _UIAPSH(app.context);
    _SSYVCND(app.context);
    log("bye");
    return 0;
}

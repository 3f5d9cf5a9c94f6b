/*
 * Builds the menu bar from one table, greys its items from another and carries out the chosen
 * commands. Commands reach the interpreter in two ways: inject hands the terminal a line as if
 * typed, while run_captured and direct calls go straight to a handler. Dialogs supply the
 * arguments for opening, saving and spooling, and paths are quoted before use. The command numbers
 * are shared by the menu items, the shortcut keys, update and run, so a new command has to be
 * entered in each place that concerns it.
 */
#include "menu.h"

#include <string>
#include <vector>

#include "dialogs.h"
#include "window_terminal.h"

namespace querline::window::menu {

using namespace win;

namespace {

struct Item {
    // Real commands must have numbers other than 0, -1 and -2, which build takes as structure
    // marks.
    int command;          // 0: separator; -1: a pop-up that the following items fill up to its end (-2)
    // Read for pop-ups and commands only; on a separator or the end of a pop-up it merely fills
    // the field.
    msg::Kxw text;
    // Only the state when the bar is built; update sets it afresh for the commands it covers.
    bool grey = false;
};
constexpr int separator = 0, popup = -1, popup_end = -2;
using K = msg::Kxw;

// The bar: each top item is a pop-up; nested pop-ups open and close inside it.
const std::vector<Item> layout = {
    {popup, K::menu_file},
    {open_script, K::menu_file_open},
    {popup, K::menu_file_save},
    {save_create, K::menu_file_save_create},
    {save_replace, K::menu_file_save_replace},
    {save_append, K::menu_file_save_append},
    {popup_end, K::menu_file},
    {save_as, K::menu_file_save_as},
    {separator, K::menu_file},
    {popup, K::menu_file_spool},
    {spool_to_file, K::menu_file_spool_file},
    {spool_off, K::menu_file_spool_off},
    {popup_end, K::menu_file},
    {separator, K::menu_file},
    {run_buffer, K::menu_file_run},
    {cancel, K::menu_file_cancel},
    {separator, K::menu_file},
    {exit, K::menu_file_exit},
    {popup_end, K::menu_file},
    {popup, K::menu_edit},
    {copy, K::menu_edit_copy, true},
    {paste, K::menu_edit_paste, true},
    {separator, K::menu_edit},
    {clear_screen, K::menu_edit_clear_screen, true},
    {separator, K::menu_edit},
    {popup, K::menu_edit_editor},
    {edit_buffer, K::menu_edit_edit_buffer},
    {editor_name, K::menu_edit_editor_name},
    {popup_end, K::menu_edit},
    {popup_end, K::menu_edit},
    {popup, K::menu_search},
    {find, K::menu_search_find},
    {find_next, K::menu_search_find_next, true},
    {popup_end, K::menu_search},
    {popup, K::menu_options},
    {screen_buffer, K::menu_options_screen_buffer},
    {set_options, K::menu_options_set_options},
    {popup_end, K::menu_options},
    {popup, K::menu_help},
    {help_window, K::menu_help_window},
    {help_blocks, K::menu_help_blocks},
    {help_sql, K::menu_help_sql},
    {separator, K::menu_help},
    {about, K::menu_help_about},
    {popup_end, K::menu_help},
};

// Commands that need the line reader, and the interpreter command each one runs (empty: none).
struct ReaderCommand {
    // Cancel, exit and about are missing from this table and from update, so they keep the enabled
    // state they are built with.
    int command;
    const char* interpreter_command;
};
// The editor's name is tied to "define" because the dialog stores it as a defined variable. The
// commands with an empty string depend only on the reader and the interpreter being there.
constexpr ReaderCommand reader_commands[] = {
    {open_script, "get"},      {save_create, "save"},  {save_replace, "save"}, {save_append, "save"},
    {save_as, "save"},         {spool_to_file, "spool"}, {spool_off, "spool"},  {run_buffer, "run"},
    {paste, ""},               {clear_screen, "clear"}, {edit_buffer, "edit"},  {editor_name, "define"},
    {find, ""},                {screen_buffer, ""},     {set_options, "set"},   {help_sql, ""},
    {help_window, ""},         {help_blocks, ""},
};

// The default case also serves help_blocks; show_help is called for the three help commands only.
const char* help_file(int command) {
    switch (command) {
        case help_sql: return "sqlhelp.txt";
        case help_window: return "wxhlp.txt";
        default: return "blkhelp.txt";
    }
}

// A path goes into a typed command only when nothing in it can be read as more than a name: no
// substitution, command separator or escape character and no line break. Otherwise the handler is called.
bool safe_to_type(const Interpreter& interpreter, std::string_view path) {
    // A setting whose character is zero is switched off and excludes nothing. With '&' as the
    // define character, "a&b.sql" gives false; with define off, the same path gives true.
    const Settings& s = interpreter.settings();
    for (char c : path)
        if (c == '\n' || c == '\r' || (s.define && c == s.define) || (s.cmdsep && c == s.cmdsep) ||
            (s.escape && c == s.escape))
            return false;
    return true;
}

// The quotes alone do not decide the route: a path that passes the check becomes a typed get line,
// and any other goes to cmd_get directly, so the line reader does not interpret its characters.
void open_script_file(WindowTerminal& terminal) {
    std::optional<std::string> path = file_dialog(terminal, FileDialogKind::open_script);
    Interpreter* interpreter = terminal.interpreter();
    if (!path || !interpreter) return;
    std::string argument = quoted_argument(*path);
    if (safe_to_type(*interpreter, *path)) {
        terminal.inject("get " + argument);
        return;
    }
    // Nothing is typed on this route, so the line break is written here, and the empty injection
    // afterwards is the same one that the cancel command uses.
    terminal.write("\n");
    interpreter->cmd_get(argument);
    terminal.inject("");
}

// Save As passes no mode word. The others add one after the closing quote, so that it is read as
// an option and not as part of the name, for example "a.sql" replace.
void save_buffer(WindowTerminal& terminal, int command) {
    std::optional<std::string> path = file_dialog(terminal, FileDialogKind::save_buffer);
    if (!path) return;
    const char* mode = command == save_create    ? " create"
                       : command == save_replace ? " replace"
                       : command == save_append  ? " append"
                                                 : "";
    terminal.run_captured(&Interpreter::cmd_save, quoted_argument(*path) + mode);
}

void show_help(WindowTerminal& terminal, int command) {
    std::string path = terminal.share_dir() + "/help/" + help_file(command);
    // A help file that cannot be opened leads to a warning box.
    if (!WinHelp(terminal.handle(), path.c_str(), HELP_CONTENTS, 0))
        terminal.box(terminal.text(msg::Kxw::help_unavailable), WindowTerminal::BoxKind::warning);
}

}  // namespace

// Walks the table once with a stack of open menus, where new items go to the top one. File gives
// bar, File; Save inside it gives bar, File, Save; its end mark returns to bar, File. Pop-ups and
// end marks must balance, or items would land in the wrong menu or the bar itself would be popped.
HMENU build(const WindowTerminal& terminal) {
    HMENU bar = CreateMenu();
    std::vector<HMENU> open{bar};
    for (const Item& item : layout) {
        if (item.command == popup) {
            HMENU sub = CreatePopupMenu();
            // The pop-up is attached while still empty; later items are added through the same
            // handle and so appear in it.
            AppendMenu(open.back(), MF_POPUP | MF_STRING, sub, terminal.text(item.text).c_str());
            open.push_back(sub);
        } else if (item.command == popup_end) {
            open.pop_back();
        } else if (item.command == separator) {
            AppendMenu(open.back(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(open.back(), MF_STRING | (item.grey ? MF_GRAYED : MF_ENABLED), UINT(item.command),
                       terminal.text(item.text).c_str());
        }
    }
    return bar;
}

// The keys give the same command numbers as the menu items, so run needs no cases of its own for
// them. FVIRTKEY makes the second value a virtual key code and not a character.
HACCEL accelerators() {
    const ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, VK_INSERT, copy},
        {FVIRTKEY | FSHIFT, VK_INSERT, paste},
        {FVIRTKEY | FSHIFT, VK_DELETE, clear_screen},
    };
    return CreateAcceleratorTable(keys, int(std::size(keys)));
}

// Recomputes the state of the items from the present situation: whether the terminal is reading a
// line, whether there is an interpreter, which commands are disabled, and the two flags from the
// caller.
void update(WindowTerminal& terminal, HMENU menu, bool selection_shown, bool find_next_possible) {
    bool reading = terminal.reading();
    Interpreter* interpreter = terminal.interpreter();
    auto set = [&](int command, bool on) {
        // Addressing by command number also finds items in nested pop-ups, such as those under
        // Save, from the bar's handle.
        EnableMenuItem(menu, UINT(command), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    for (const ReaderCommand& row : reader_commands) {
        bool allowed = reading && interpreter;
        // The first character tells an empty name from a real one. Testing allowed first also
        // keeps a null interpreter from being used.
        if (allowed && *row.interpreter_command) allowed = !interpreter->command_disabled(row.interpreter_command);
        // Paste needs text on the clipboard as well as a reader.
        if (row.command == paste) allowed = allowed && IsClipboardFormatAvailable(CF_TEXT);
        set(row.command, allowed);
    }
    set(copy, reading && selection_shown);
    set(find_next, reading && find_next_possible);
}

// Greying is not checked again here; the cases rely on update for that, apart from the tests that
// the called functions make themselves.
void run(WindowTerminal& terminal, int command) {
    using Box = WindowTerminal::BoxKind;
    switch (command) {
        case open_script: open_script_file(terminal); break;
        case save_create:
        case save_replace:
        case save_append:
        case save_as: save_buffer(terminal, command); break;
        case spool_to_file:
            if (auto path = file_dialog(terminal, FileDialogKind::spool))
                terminal.run_captured(&Interpreter::cmd_spool, quoted_argument(*path));
            break;
        case spool_off: terminal.run_captured(&Interpreter::cmd_spool, "off"); break;
        case run_buffer: terminal.inject("run"); break;
        case cancel: terminal.inject(""); break;
        // Sends the message that closing the window sends, so both ways out share one path.
        case exit: SendMessage(terminal.handle(), WM_CLOSE, 0, 0); break;
        case copy: terminal.copy_selection(); break;
        case paste: terminal.paste(); break;
        case clear_screen:
            terminal.clear_from_menu();
            terminal.inject("clear screen");
            break;
        case edit_buffer: terminal.inject("edit"); break;
        case editor_name: editor_dialog(terminal); break;
        case find:
            // The search position is set before the dialog opens; after OK the first match is
            // looked for at once, and Cancel withdraws the started search.
            terminal.start_find_from_view();
            if (search_dialog(terminal))
                terminal.find_next();
            else
                terminal.cancel_find();
            break;
        case find_next: terminal.find_next(); break;
        case screen_buffer:
            // The size dialog opens only after the confirmation, and the caret is brought into
            // view before it.
            if (terminal.box(terminal.text(msg::Kxw::confirm_screen_buffer), Box::confirm) == IDOK) {
                terminal.bring_caret_into_view();
                screen_buffer_dialog(terminal);
            }
            break;
        case set_options: set_options_dialog(terminal); break;
        case help_sql:
        case help_window:
        case help_blocks: show_help(terminal, command); break;
        case about: about_dialog(terminal); break;
        default: break;
    }
}

}  // namespace querline::window::menu

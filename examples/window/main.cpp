// A small address book on the window layer: a main window with a menu bar, accelerators and a scrolling list
// drawn by hand, a dialog with all six standard controls that adds and edits entries, message boxes and the
// clipboard. In the list, Up and Down move the selection, Enter or a double-click edits it and Delete removes it.
//
// Each change is also written to standard output, one line each, so that a script can follow along.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include <platform/window/window.h>

using namespace win;

namespace {

// Runs an address book held in memory, with one main window and a modal dialog for entries. main
// sets up the class, fonts, menu and accelerators, then pumps messages into main_proc, which turns
// keys, clicks, scrolling and menu commands into calls on the list. entries, selected and
// first_row are the shared state: whatever changes them ends in scroll_to, which bounds the top
// row, updates the scroll bar and asks for a repaint. Adding and editing pass an Entry through the
// dialog and store it only after OK. Copy and Paste exchange entries as tab-separated lines.
constexpr const char* main_class = "AddressBookWindow";

// These numbers link the menu items and accelerators to the WM_COMMAND cases in main_proc.
enum Command : WORD {
  cmd_add = 100,
  cmd_remove = 101,
  cmd_exit = 102,
  cmd_edit = 103,
  cmd_copy = 200,
  cmd_paste = 201,
  cmd_sort = 202,
  cmd_about = 300,
};

enum Control : int {
  id_name = 10,
  id_department = 11,
  id_country = 12,
  id_subscribed = 13,
  // The phone and mail ids must stay next to each other, because CheckRadioButton clears the whole
  // range from the first to the last.
  id_phone = 14,
  id_mail = 15,
  id_priority = 16,
  id_priority_value = 17,
};

// The dialog stores "phone" or "mail" as contact, while a pasted line can bring other text or
// none. Both the dialog and the paste code keep priority within 0 to 10.
struct Entry {
  std::string name, department, country;
  bool subscribed = false;
  std::string contact;
  int priority = 0;
};

std::vector<Entry> entries;
// An index into entries, or -1 when nothing is selected. Code that removes entries must correct it
// before the next use.
int selected = -1;
int first_row = 0;  // the entry shown at the top of the list
HINSTANCE instance = 0;
HACCEL accelerators = 0;
HFONT list_font = 0;
HFONT title_font = 0;
// Painting, hit testing and visible_rows all compute with row_height and list_top, so a row is
// drawn where a click finds it.
constexpr int row_height = 22;
constexpr int list_top = 64;

// The dialog fills its list box in this order, so an index here is also the index of the list box
// row.
const char* departments[] = {"Accounts", "Engineering", "Marketing", "Sales", "Support"};
const char* countries[] = {"Belgium", "Canada", "Denmark", "Finland", "Norway", "Portugal"};

// The field order is the one entry_of reads back. The newsletter field is left out when not
// subscribed, so such a line has five fields instead of six.
std::string line_of(const Entry& e) {
  return e.name + "\t" + e.department + "\t" + e.country + "\t" + e.contact + "\t" + std::to_string(e.priority) +
         (e.subscribed ? "\tnewsletter" : "");
}

void report(const std::string& what) {
  std::printf("%s\n", what.c_str());
  // Output to a pipe is usually buffered in blocks; without the flush a script would see the lines
  // late.
  std::fflush(stdout);
}

// Builds the dialog in memory. Positions and sizes are dialog units, which scale with the dialog
// font, not pixels.
DialogTemplate entry_dialog(const char* caption) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 260;
  t.cy = 150;
  t.caption = caption;
  t.fontName = "MS Sans Serif";
  t.pointSize = 8;
  // The order matters: it is the Tab order, and the mnemonic of a static label moves the focus to
  // the control that follows it. WS_GROUP on Phone begins the radio group and on OK ends it.
  t.items = {
      {"static", "&Name:", -1, 8, 10, 50, 10, SS_LEFT},
      {"edit", "", id_name, 62, 8, 190, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
      {"static", "&Department:", -1, 8, 28, 50, 10, SS_LEFT},
      {"listbox", "", id_department, 62, 28, 90, 54, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
      {"static", "C&ountry:", -1, 158, 28, 94, 10, SS_LEFT},
      {"combobox", "", id_country, 158, 40, 94, 80, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
      {"button", "Receives the &newsletter", id_subscribed, 158, 60, 94, 12, WS_TABSTOP | BS_AUTOCHECKBOX},
      {"button", "Contact by", -1, 8, 88, 144, 34, BS_GROUPBOX},
      {"button", "&Phone", id_phone, 16, 102, 60, 12, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
      {"button", "&Mail", id_mail, 84, 102, 60, 12, BS_AUTORADIOBUTTON},
      {"static", "&Priority:", -1, 158, 90, 50, 10, SS_LEFT},
      {"static", "0", id_priority_value, 230, 90, 22, 10, SS_RIGHT},
      {"scrollbar", "", id_priority, 158, 104, 94, 11, WS_TABSTOP | SBS_HORZ},
      {"button", "OK", IDOK, 140, 128, 54, 16, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
      {"button", "Cancel", IDCANCEL, 198, 128, 54, 16, WS_TABSTOP | BS_PUSHBUTTON},
  };
  return t;
}

// Copies the scroll bar position into the number beside it; call it after each change of position,
// since the two controls are not linked.
void show_priority(HWND dialog) {
  SetDlgItemInt(dialog, id_priority_value, static_cast<UINT>(GetScrollPos(GetDlgItem(dialog, id_priority), SB_CTL)), FALSE);
}

// Fills the controls from the Entry at the start and writes them back on OK, so Cancel leaves the
// caller's entry as it was.
BOOL entry_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // A new entry comes in empty; an entry to edit shows what it holds.
      const Entry& entry = *reinterpret_cast<const Entry*>(lParam);
      // A department that is not in the list, such as the empty one of a new entry, leaves this at
      // 0 and selects Accounts.
      int department = 0;
      for (int i = 0; i < static_cast<int>(std::size(departments)); ++i) {
        SendDlgItemMessage(dialog, id_department, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(departments[i]));
        if (entry.department == departments[i]) department = i;
      }
      SendDlgItemMessage(dialog, id_department, LB_SETCURSEL, static_cast<WPARAM>(department), 0);
      for (const char* c : countries) SendDlgItemMessage(dialog, id_country, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
      SetDlgItemText(dialog, id_name, entry.name.c_str());
      // The combo box has an edit field, so a country outside the list can be shown and typed too.
      SetDlgItemText(dialog, id_country, entry.country.c_str());
      CheckDlgButton(dialog, id_subscribed, entry.subscribed ? BST_CHECKED : BST_UNCHECKED);
      CheckRadioButton(dialog, id_phone, id_mail, entry.contact == "mail" ? id_mail : id_phone);
      HWND bar = GetDlgItem(dialog, id_priority);
      SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
      // An empty name marks a new entry, which starts in the middle at 5 instead of the 0 that
      // Entry holds.
      SetScrollPos(bar, SB_CTL, entry.name.empty() ? 5 : entry.priority, TRUE);
      show_priority(dialog);
      // OK needs a name. This sets the first state, and the EN_CHANGE case below keeps it up to
      // date while typing.
      EnableWindow(GetDlgItem(dialog, IDOK), !entry.name.empty());
      // TRUE lets the dialog manager give the focus to the first control that takes it.
      return TRUE;
    }
    case WM_HSCROLL: {
      // The high word of lParam carries the scroll bar's handle and the low word the thumb
      // position.
      HWND bar = static_cast<HWND>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      // The steps are not clamped here; the range set on the bar does that. A page right from 9
      // asks for 12 and ends at 10.
      int position = GetScrollPos(bar, SB_CTL);
      switch (wParam) {
        case SB_LINELEFT: --position; break;
        case SB_LINERIGHT: ++position; break;
        case SB_PAGELEFT: position -= 3; break;
        case SB_PAGERIGHT: position += 3; break;
        case SB_LEFT: position = 0; break;
        case SB_RIGHT: position = 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))); break;
        // Other codes, such as the end of a scroll, leave the position alone.
        default: return TRUE;
      }
      SetScrollPos(bar, SB_CTL, position, TRUE);
      show_priority(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case id_name:
          if (HIWORD(static_cast<std::uintptr_t>(lParam)) == EN_CHANGE)
            EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, id_name)) > 0);
          return TRUE;
        case IDOK: {
          // The pointer that entry_init stored when the dialog opened.
          auto* entry = reinterpret_cast<Entry*>(GetWindowLong(dialog, DWL_USER));
          char text[256];
          GetDlgItemText(dialog, id_name, text, sizeof text);
          entry->name = text;
          int department = static_cast<int>(SendDlgItemMessage(dialog, id_department, LB_GETCURSEL, 0, 0));
          // LB_GETCURSEL gives a negative value when no row is selected; the entry then keeps its
          // department.
          if (department >= 0) {
            SendDlgItemMessage(dialog, id_department, LB_GETTEXT, static_cast<WPARAM>(department), reinterpret_cast<LPARAM>(text));
            entry->department = text;
          }
          GetDlgItemText(dialog, id_country, text, sizeof text);
          entry->country = text;
          entry->subscribed = IsDlgButtonChecked(dialog, id_subscribed) == BST_CHECKED;
          // Anything but a checked Mail button is stored as phone.
          entry->contact = IsDlgButtonChecked(dialog, id_mail) ? "mail" : "phone";
          entry->priority = GetScrollPos(GetDlgItem(dialog, id_priority), SB_CTL);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// The entry's address arrives only with WM_INITDIALOG, so it is stored in the dialog first, for
// the IDOK case to find later.
BOOL entry_init(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLong(dialog, DWL_USER, lParam);
  return entry_proc(dialog, message, wParam, lParam);
}

// Counts whole rows below the header: a client height of 330 gives (330 - 64 - 4) / 22 = 11. The
// minimum of 1 keeps paging and scrolling working in a very low window.
int visible_rows(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>((client.bottom - list_top - 4) / row_height));
}

/// Shows the list from this row on, as far as it goes.
void scroll_to(HWND hwnd, int row) {
  const int rows = visible_rows(hwnd), count = static_cast<int>(entries.size());
  // The last page stays full: with 15 entries and 11 rows the top row is at most 4. When all
  // entries fit, it is 0.
  row = std::clamp(row, 0, std::max(0, count - rows));
  if (row != first_row) report("showing from " + std::to_string(row + 1));
  first_row = row;
  // The range is set without redrawing, as SetScrollPos redraws the bar right after.
  SetScrollRange(hwnd, SB_VERT, 0, std::max(0, count - rows), FALSE);
  SetScrollPos(hwnd, SB_VERT, first_row, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

/// Keeps the scroll bar in step with the list and the selection in view.
void update_scrolling(HWND hwnd) {
  const int rows = visible_rows(hwnd);
  // Moves the top row no further than the selection needs. With 11 rows from row 0, selecting row
  // 14 gives 14 - 11 + 1 = 4. A selection of -1 meets neither condition, so only the bounds in
  // scroll_to apply.
  int row = first_row;
  if (selected >= 0 && selected < row) row = selected;
  if (selected >= row + rows) row = selected - rows + 1;
  scroll_to(hwnd, row);
}

// Takes any row number and clamps it, so the key handlers need no bounds checks. With nothing
// selected, Down asks for 0 and Up for -2, and both select the first entry.
void select(HWND hwnd, int row) {
  // With no entries the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow.
  if (entries.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(entries.size()) - 1);
  if (row != selected) report("selected: " + entries[row].name);
  selected = row;
  update_scrolling(hwnd);
}

// The call is modal and returns after the dialog has closed, so the local template and the
// caller's entry live long enough.
bool run_entry_dialog(HWND hwnd, const char* caption, Entry& entry) {
  DialogTemplate t = entry_dialog(caption);
  return DialogBoxIndirectParam(instance, &t, hwnd, entry_init, reinterpret_cast<LPARAM>(&entry)) == IDOK;
}

void add_entry(HWND hwnd) {
  Entry entry;
  if (!run_entry_dialog(hwnd, "New Entry", entry)) {
    report("cancelled");
    return;
  }
  entries.push_back(entry);
  report("added: " + line_of(entry));
  // Selecting the new last entry also scrolls to it and repaints the list.
  select(hwnd, static_cast<int>(entries.size()) - 1);
}

void edit_entry(HWND hwnd) {
  if (selected < 0) return;
  // The dialog works on a copy, which replaces the stored entry only after OK.
  Entry entry = entries[selected];
  if (!run_entry_dialog(hwnd, "Edit Entry", entry)) {
    report("cancelled");
    return;
  }
  entries[selected] = entry;
  report("edited: " + line_of(entry));
  update_scrolling(hwnd);
}

void remove_entry(HWND hwnd) {
  if (selected < 0 || MessageBox(hwnd, ("Remove " + entries[selected].name + "?").c_str(), "Address Book",
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The name has to be reported before erase, which moves the following entries down or leaves the
  // index past the end.
  report("removed: " + entries[selected].name);
  entries.erase(entries.begin() + selected);
  // The next entry takes over the selection, or the new last one if the last was removed: of three
  // entries, removing index 2 selects index 1. An empty list gives -1.
  selected = entries.empty() ? -1 : std::min(selected, static_cast<int>(entries.size()) - 1);
  update_scrolling(hwnd);
}

/// An entry from a line as Copy writes it: the fields in their order, split at tabs; the ones missing stay empty.
Entry entry_of(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  // Makes the indexing below valid for short lines and drops fields beyond the sixth.
  fields.resize(6);
  Entry e;
  e.name = fields[0];
  e.department = fields[1];
  e.country = fields[2];
  e.contact = fields[3];
  // atoi gives 0 for text that is no number, and 12 becomes 10.
  e.priority = std::clamp(std::atoi(fields[4].c_str()), 0, 10);
  e.subscribed = fields[5] == "newsletter";
  return e;
}

void copy_entries(HWND hwnd) {
  std::string text;
  for (const Entry& e : entries) text += line_of(e) + "\r\n";
  // The extra byte holds the terminating zero that CF_TEXT needs. Clipboard memory has to be a
  // movable global block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(hwnd)) {
    // The block still belongs to this code here; once SetClipboardData has accepted it, the
    // clipboard owns it and it must not be freed.
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  report("copied " + std::to_string(entries.size()));
}

void paste_entries(HWND hwnd) {
  if (!OpenClipboard(hwnd)) return;
  std::string text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    // Copies the text while the clipboard is open, because the handle belongs to the clipboard and
    // should not be used after closing.
    text = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  std::size_t start = 0;
  // The CR LF after the last copied line leaves start equal to the size, so no empty entry is
  // added at the end.
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) {
      Entry e = entry_of(line);
      entries.push_back(e);
      report("pasted: " + line_of(e));
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
  // Selects the last entry once, after the whole paste, instead of scrolling for each line.
  if (!entries.empty()) select(hwnd, static_cast<int>(entries.size()) - 1);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  SetBkMode(dc, TRANSPARENT);
  // Remembers the font the device context came with. The later switch to list_font ignores its
  // result, because this is the one to put back.
  HGDIOBJ oldFont = SelectObject(dc, title_font);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const char* title = "Address Book";
  TextOut(dc, 16, 12, title, static_cast<int>(std::strlen(title)));
  SelectObject(dc, list_font);
  RECT header{8, list_top - 22, client.right - 8, list_top};
  FillRect(dc, &header, GetSysColorBrush(COLOR_BTNFACE));
  const int columns[] = {16, 200, 330, 450, 530};
  const char* names[] = {"Name", "Department", "Country", "Contact", "Priority"};
  for (int i = 0; i < 5; ++i) TextOut(dc, columns[i], list_top - 19, names[i], static_cast<int>(std::strlen(names[i])));
  HPEN line = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, line);
  MoveToEx(dc, 8, list_top, nullptr);
  LineTo(dc, client.right - 8, list_top);
  RECT rows{0, list_top + 1, client.right, client.bottom};
  // Keeps the rows from being drawn over the header.
  IntersectClipRect(dc, rows.left, rows.top, rows.right, rows.bottom);
  for (std::size_t i = static_cast<std::size_t>(first_row); i < entries.size(); ++i) {
    // The first shown row starts at 64 + 4 = 68 and the next at 90. main_proc inverts this formula
    // for clicks, so change both together.
    int y = list_top + 4 + (static_cast<int>(i) - first_row) * row_height;
    // A row that begins inside the window is still drawn, even if its lower part is cut off.
    if (y > client.bottom) break;
    const Entry& e = entries[i];
    if (static_cast<int>(i) == selected) {
      RECT r{8, y - 2, client.right - 8, y + row_height - 4};
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      // Needed on each row, since the row before may have set the highlight colour.
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    std::string cells[] = {e.name, e.department, e.country, e.contact, std::to_string(e.priority)};
    for (int c = 0; c < 5; ++c) TextOut(dc, columns[c], y, cells[c].c_str(), static_cast<int>(cells[c].size()));
  }
  if (entries.empty()) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const char* hint = "No entries yet. Choose Book, New Entry... to add one.";
    TextOut(dc, 16, list_top + 8, hint, static_cast<int>(std::strlen(hint)));
  }
  // The pen must leave the device context before it is deleted, as a selected object cannot be
  // deleted properly.
  SelectObject(dc, oldPen);
  DeleteObject(line);
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT main_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paint(hwnd); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int y = GET_Y_LPARAM(lParam) - list_top - 4;
      // Negative values are caught first, because division rounds towards zero and would turn a
      // click just above the list into its first row. A click at 100 gives (100 - 68) / 22 = 1,
      // the second row shown.
      int row = y < 0 ? -1 : first_row + y / row_height;
      if (row < 0 || row >= static_cast<int>(entries.size())) return 0;
      select(hwnd, row);
      if (message == WM_LBUTTONDBLCLK) edit_entry(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP: select(hwnd, selected - 1); return 0;
        case VK_DOWN: select(hwnd, selected + 1); return 0;
        case VK_PRIOR: select(hwnd, selected - visible_rows(hwnd)); return 0;
        case VK_NEXT: select(hwnd, selected + visible_rows(hwnd)); return 0;
        case VK_HOME: select(hwnd, 0); return 0;
        case VK_END: select(hwnd, static_cast<int>(entries.size()) - 1); return 0;
        case VK_RETURN: edit_entry(hwnd); return 0;
        case VK_DELETE: remove_entry(hwnd); return 0;
      }
      // Keys not handled here go on to DefWindowProc.
      break;
    // Scrolling moves the view and leaves the selection alone, so the selected row can go out of
    // sight.
    case WM_VSCROLL: {
      const int rows = visible_rows(hwnd);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: scroll_to(hwnd, first_row - 1); break;
        case SB_LINEDOWN: scroll_to(hwnd, first_row + 1); break;
        case SB_PAGEUP: scroll_to(hwnd, first_row - rows); break;
        case SB_PAGEDOWN: scroll_to(hwnd, first_row + rows); break;
        case SB_THUMBTRACK:
        // The position is read as a signed 16-bit number, and scroll_to clamps it.
        case SB_THUMBPOSITION: scroll_to(hwnd, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)))); break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // The high word is the signed wheel movement, positive when turned away from the user. Each
      // message scrolls by one row, whatever its size.
      SendMessage(hwnd, WM_VSCROLL, static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    // A taller window shows more rows, so the scroll range and the top row have to be worked out
    // again.
    case WM_SIZE: update_scrolling(hwnd); return 0;
    // Arrives before a menu opens, so the items are matched to the selection, the list and the
    // clipboard at that moment.
    case WM_INITMENU: {
      HMENU menu = static_cast<HMENU>(wParam);
      EnableMenuItem(menu, cmd_remove, selected >= 0 ? MF_ENABLED : MF_GRAYED);
      EnableMenuItem(menu, cmd_edit, selected >= 0 ? MF_ENABLED : MF_GRAYED);
      EnableMenuItem(menu, cmd_copy, entries.empty() ? MF_GRAYED : MF_ENABLED);
      EnableMenuItem(menu, cmd_paste, IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case cmd_add: add_entry(hwnd); return 0;
        case cmd_edit: edit_entry(hwnd); return 0;
        case cmd_remove: remove_entry(hwnd); return 0;
        case cmd_copy: copy_entries(hwnd); return 0;
        case cmd_paste: paste_entries(hwnd); return 0;
        case cmd_about:
          MessageBox(hwnd, "Address Book\nA small program on the window layer.", "About Address Book",
                     MB_OK | MB_ICONINFORMATION);
          report("about");
          return 0;
        case cmd_exit: DestroyWindow(hwnd); return 0;
      }
      return 0;
    // Makes GetMessage return 0, which ends the loop in main.
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The text after a tab is just a hint to the user. The Ctrl keys work through the accelerator
// table in main, and Enter and Del through WM_KEYDOWN.
HMENU build_menu() {
  HMENU bar = CreateMenu();
  HMENU entry = CreatePopupMenu();
  AppendMenu(entry, MF_STRING, cmd_add, "&New Entry...\tCtrl+N");
  AppendMenu(entry, MF_STRING, cmd_edit, "&Edit Entry...\tEnter");
  AppendMenu(entry, MF_STRING, cmd_remove, "&Remove\tDel");
  AppendMenu(entry, MF_SEPARATOR, 0, nullptr);
  AppendMenu(entry, MF_STRING, cmd_exit, "E&xit");
  HMENU edit = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, cmd_copy, "&Copy\tCtrl+C");
  AppendMenu(edit, MF_STRING, cmd_paste, "&Paste\tCtrl+V");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, cmd_about, "&About Address Book...");
  AppendMenu(bar, MF_POPUP, entry, "&Book");
  AppendMenu(bar, MF_POPUP, edit, "&Edit");
  AppendMenu(bar, MF_POPUP, help, "&Help");
  return bar;
}

}  // namespace

int main() {
  if (!Startup()) {
    std::fprintf(stderr, "addressbook: cannot start: %s\n", StartupError().c_str());
    return 1;
  }
  instance = RegisterModule("addressbook");
  WNDCLASS wc;
  // CS_DBLCLKS is needed for the window to get WM_LBUTTONDBLCLK. The redraw styles repaint all of
  // it on a resize, as the header and highlight follow its width.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = main_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
  // A system colour is given as its index plus one, so that index 0 differs from no brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = main_class;
  RegisterClass(&wc);
  // A negative height asks for the character height rather than the cell height. Both fonts are
  // made before the window, whose painting uses them.
  list_font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  title_font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', cmd_add}, {FVIRTKEY | FCONTROL, 'C', cmd_copy}, {FVIRTKEY | FCONTROL, 'V', cmd_paste}};
  accelerators = CreateAcceleratorTable(keys, 3);
  HWND hwnd = CreateWindow(main_class, "Address Book", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 60, 60, 680, 420, 0, build_menu(), instance, nullptr);
  if (!hwnd) {
    std::fprintf(stderr, "addressbook: cannot make the main window\n");
    return 1;
  }
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  report("ready");
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // A translated key has already been sent as WM_COMMAND, so it must not be dispatched again as
    // a key press.
    if (TranslateAccelerator(hwnd, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  report("bye");
  // The wParam of WM_QUIT is the value given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

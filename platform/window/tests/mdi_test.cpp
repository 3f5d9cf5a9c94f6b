// The document area's window menu past nine documents, and documents made hidden with all child styles.
#include <string>

#include "fixture.h"

namespace wintest {
namespace {

using DocumentArea = Offscreen;

HWND area_of_frame = 0;
LRESULT area_frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProc(hwnd, area_of_frame, message, wParam, lParam);
}
LRESULT sheet_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}

TEST_F(DocumentArea, TenDocumentsEndTheWindowMenuWithAListOfThemAll) {
  WNDCLASS frame;
  frame.lpfnWndProc = area_frame_proc;
  frame.lpszClassName = "SheetFrame";
  RegisterClass(&frame);
  WNDCLASS sheet;
  sheet.lpfnWndProc = sheet_proc;
  sheet.lpszClassName = "Sheet";
  RegisterClass(&sheet);
  HMENU bar = CreateMenu();
  HMENU windowMenu = CreatePopupMenu();
  AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
  HWND hwnd = CreateWindow("SheetFrame", "sheets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, bar, 0, nullptr);
  CLIENTCREATESTRUCT ccs{windowMenu, 200};
  area_of_frame = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | MDIS_ALLCHILDSTYLES, 0, 0, 600, 400, hwnd,
                               static_cast<HMENU>(0xCAC), 0, &ccs);
  ASSERT_TRUE(area_of_frame);
  std::vector<HWND> sheets;
  for (int i = 1; i <= 10; ++i) {
    const std::string title = "sheet " + std::to_string(i);
    MDICREATESTRUCT mcs;
    mcs.szClass = "Sheet";
    mcs.szTitle = title.c_str();
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    mcs.style = WS_CAPTION | WS_THICKFRAME | (i < 10 ? WS_VISIBLE : 0);
    sheets.push_back(static_cast<HWND>(SendMessage(area_of_frame, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
    ASSERT_TRUE(sheets.back());
  }
  // Without WS_VISIBLE, a document of an area with all child styles starts hidden and inactive.
  EXPECT_FALSE(IsWindowVisible(sheets[9]));
  auto active = [] {
    return static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(SendMessage(area_of_frame, WM_MDIGETACTIVE, 0, 0))));
  };
  EXPECT_EQ(active(), sheets[8]);
  ASSERT_EQ(GetMenuItemCount(windowMenu), 9 + 1);  // nine documents and the list of all
  char label[64] = {};
  GetMenuString(windowMenu, 9, label, sizeof label, MF_BYPOSITION);
  EXPECT_STREQ(label, "&More Windows...");
  GetMenuString(windowMenu, 0, label, sizeof label, MF_BYPOSITION);
  EXPECT_STREQ(label, "&1 sheet 1");

  // The list starts at the active document; one down and Enter chooses the next.
  SendMessage(area_of_frame, WM_MDIACTIVATE, sheets[2], 0);
  win::testing::Key(VK_DOWN);
  win::testing::Key(VK_RETURN, "\r");
  SendMessage(hwnd, WM_COMMAND, GetMenuItemID(windowMenu, 9), 0);
  EXPECT_EQ(active(), sheets[3]);

  SendMessage(area_of_frame, WM_MDIDESTROY, sheets[9], 0);
  EXPECT_EQ(GetMenuItemCount(windowMenu), 9);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace wintest

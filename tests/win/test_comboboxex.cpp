// The "ComboBoxEx32" class: editing sessions ended for each reason with their effects, item
// drawing (indent, the image column kept without an image, callbacks asked once when kept),
// the edit beside the image, emptying, and parents that destroy the control while it is open or
// editing.
#include "host/gdi/GdiDraw.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/ComboBoxEx.h"
#include "host/win/ctl/OwnerDraw.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class ComboBoxEx : public WinTest {
 protected:
  HWND Top = nullptr, Ex = nullptr, Other = nullptr;
  std::vector<int> Events;  // CBN_ codes, and 1000 + iWhy for each CBEN_ENDEDITW
  std::vector<NMCBEENDEDITW> Ends;
  int Begins = 0;
  std::vector<UINT> DispInfoMasks;
  bool Refuse = false;
  std::function<void(int)> OnEvent;
  std::vector<LPARAM> Deleted;  // the lParam of each CBEN_DELETEITEM (all announced as item 0)
  std::function<void()> OnDelete;

  void Make(DWORD style) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 300), nullptr, 0,
                     [this](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& res) {
                       if (m == WM_COMMAND && Ex && reinterpret_cast<HWND>(lp) == Ex) {
                         EXPECT_EQ(LOWORD(wp), 9);
                         Events.push_back(HIWORD(wp));
                         if (OnEvent) OnEvent(HIWORD(wp));
                         res = 0;
                         return true;
                       }
                       if (m != WM_NOTIFY) return false;
                       auto* h = reinterpret_cast<NMHDR*>(lp);
                       res = 0;
                       if (h->code == CBEN_BEGINEDIT) ++Begins;
                       if (h->code == CBEN_DELETEITEM) {
                         const auto* nm = reinterpret_cast<NMCOMBOBOXEXW*>(lp);
                         Deleted.push_back(nm->ceItem.iItem == 0 ? nm->ceItem.lParam : -1);
                         if (OnDelete) OnDelete();
                       }
                       if (h->code == CBEN_ENDEDITW) {
                         Ends.push_back(*reinterpret_cast<NMCBEENDEDITW*>(lp));
                         Events.push_back(1000 + Ends.back().iWhy);
                         res = Refuse ? 1 : 0;
                         if (OnEvent) OnEvent(1000 + Ends.back().iWhy);
                       }
                       if (h->code == CBEN_GETDISPINFOW) {
                         auto* nm = reinterpret_cast<NMCOMBOBOXEXW*>(lp);
                         DispInfoMasks.push_back(nm->ceItem.mask);
                         if (nm->ceItem.mask & CBEIF_TEXT) nm->ceItem.pszText = const_cast<Char*>(u"Called");
                         if (nm->ceItem.mask & CBEIF_IMAGE) nm->ceItem.iImage = 0;
                         nm->ceItem.mask |= CBEIF_DI_SETITEM;
                       }
                       return true;
                     });
    Other = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 250, 20, 100, 20, Top, ChildId(3), nullptr, nullptr);
    Ex = CreateWindowExW(0, u"ComboBoxEx32", u"", WS_CHILD | WS_VISIBLE | style, 20, 20, 200, 200, Top, ChildId(9),
                         nullptr, nullptr);
    ASSERT_NE(Ex, nullptr);
    Pump();
  }
  void TearDown() override {
    for (int vk : {VK_MENU, VK_SHIFT}) Headless().InjectKey(std::uint16_t(vk), false);
    WinTest::TearDown();
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Ex, m, wp, lp); }
  LRESULT Insert(const Char* text, UINT mask = CBEIF_TEXT, int image = 0, int indent = 0) {
    COMBOBOXEXITEMW it;
    it.mask = mask;
    it.iItem = -1;
    it.pszText = const_cast<Char*>(text);
    it.iImage = image;
    it.iIndent = indent;
    return Send(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
  }
  HWND Edit() { return reinterpret_cast<HWND>(Send(CBEM_GETEDITCONTROL)); }
  String EditText() { return GetWindowText(Edit()); }
  void Key(WORD vk) {
    Headless().InjectKey(vk, true);
    Pump();
    Headless().InjectKey(vk, false);
    Pump();
  }
  void Type(const std::string& text) {
    Headless().InjectText(text);
    Pump();
  }
  // A 16 x 16 list with one red image.
  static HIMAGELIST RedImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    void* bits = nullptr;
    HBITMAP red = CreateDIB32(16, 16, &bits);
    for (int i = 0; i < 256; ++i) static_cast<std::uint32_t*>(bits)[i] = 0xFFFF0000u;
    ImageList_Add(images, red, nullptr);
    DeleteObject(red);
    return images;
  }
  // Item i drawn as a list item into a 200 x 20 bitmap: its middle row.
  std::vector<std::uint32_t> DrawRow(int i) {
    void* bits = nullptr;
    HBITMAP bmp = CreateDIB32(200, 20, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(dc, bmp);
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.itemID = UINT(i);
    d.itemAction = ODA_DRAWENTIRE;
    d.hwndItem = reinterpret_cast<HWND>(Send(CBEM_GETCOMBOCONTROL));
    d.hDC = dc;
    d.rcItem = TRect(0, 0, 200, 20);
    Send(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    const auto* px = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> row(px + 10 * 200, px + 11 * 200);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    for (auto& p : row) p &= 0xFFFFFFu;
    return row;
  }
};

int FirstWhere(const std::vector<std::uint32_t>& row, bool (*pred)(std::uint32_t)) {
  for (size_t x = 0; x < row.size(); ++x)
    if (pred(row[x])) return int(x);
  return -1;
}
bool IsRed(std::uint32_t p) { return p == 0xFF0000u; }
bool IsDark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80; }

}  // namespace

TEST_F(ComboBoxEx, EditingEndsForEachReasonWithItsEffect) {
  Make(CBS_DROPDOWN);
  for (const Char* t : {u"Alpha", u"Beta", u"Gamma"}) Insert(t);
  SetFocus(Ex);
  Pump();
  EXPECT_EQ(GetFocus(), Edit());
  EXPECT_EQ(Begins, 1);
  EXPECT_EQ(Events, (std::vector<int>{CBN_SETFOCUS}));

  // Return: the typed text names an item, which becomes the selection.
  Type("beta");
  Key(VK_RETURN);
  ASSERT_EQ(Ends.size(), 1u);
  EXPECT_EQ(Ends[0].iWhy, CBENF_RETURN);
  EXPECT_TRUE(Ends[0].fChanged);
  EXPECT_EQ(Ends[0].iNewSelection, 1);
  EXPECT_EQ(String(Ends[0].szText), u"beta");
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  EXPECT_EQ(Events.back(), CBN_SELCHANGE);
  EXPECT_EQ(EditText(), u"Beta");

  // Escape: typing began a new session; the edit shows the selection again.
  Type("zz");
  EXPECT_EQ(Begins, 2);
  Key(VK_ESCAPE);
  ASSERT_EQ(Ends.size(), 2u);
  EXPECT_EQ(Ends[1].iWhy, CBENF_ESCAPE);
  EXPECT_EQ(EditText(), u"Beta");
  EXPECT_EQ(Send(CB_GETCURSEL), 1);

  // Opening the list ends the session before the parent hears CBN_DROPDOWN.
  Type("G");
  Events.clear();
  Key(VK_F4);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  ASSERT_EQ(Ends.size(), 3u);
  EXPECT_EQ(Events, (std::vector<int>{1000 + CBENF_DROPDOWN, CBN_DROPDOWN}));
  Key(VK_ESCAPE);
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetFocus(), Edit());

  // A refused text goes back to the selection.
  Type("amma");
  EXPECT_EQ(EditText(), u"Gamma");
  Refuse = true;
  Key(VK_RETURN);
  Refuse = false;
  ASSERT_EQ(Ends.size(), 4u);
  EXPECT_EQ(Ends[3].iNewSelection, 2);
  EXPECT_EQ(EditText(), u"Beta");
  EXPECT_EQ(Send(CB_GETCURSEL), 1);

  // Losing the focus: accepted, the named item is selected, then CBN_KILLFOCUS.
  Type("Gamma");
  Events.clear();
  SetFocus(Other);
  Pump();
  ASSERT_EQ(Ends.size(), 5u);
  EXPECT_EQ(Ends[4].iWhy, CBENF_KILLFOCUS);
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  EXPECT_EQ(Events, (std::vector<int>{1000 + CBENF_KILLFOCUS, CBN_SELCHANGE, CBN_KILLFOCUS}));
  EXPECT_EQ(Begins, 5);
}

TEST_F(ComboBoxEx, ItemsIndentKeepTheImageColumnAndAskForCallbacksUntilKept) {
  Make(CBS_DROPDOWNLIST);
  HIMAGELIST images = RedImages();
  Send(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  Insert(u"Indented", CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT, 0, 2);
  Insert(u"No image", CBEIF_TEXT | CBEIF_IMAGE, I_IMAGENONE);
  Insert(LPSTR_TEXTCALLBACKW, CBEIF_TEXT | CBEIF_IMAGE, I_IMAGECALLBACK);
  Insert(u"Deep", CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT, 0, 1 << 30);  // clamped, not overflowing
  DispInfoMasks.clear();

  // Indent 2 at 96 DPI: the image starts at 5 + 2 x 10.
  auto row = DrawRow(0);
  EXPECT_EQ(FirstWhere(row, IsRed), 25);
  EXPECT_TRUE(IsRed(row[40]));
  EXPECT_FALSE(IsRed(row[41]));

  // Without an image the column stays: the text starts after 5 + 16 + 5.
  row = DrawRow(1);
  EXPECT_EQ(FirstWhere(row, IsRed), -1);
  EXPECT_GE(FirstWhere(row, IsDark), 26);

  // The parent's answer is asked once and kept.
  row = DrawRow(2);
  EXPECT_EQ(FirstWhere(row, IsRed), 5);
  EXPECT_EQ(DispInfoMasks, (std::vector<UINT>{CBEIF_TEXT | CBEIF_IMAGE}));
  DrawRow(2);
  EXPECT_EQ(DispInfoMasks.size(), 1u);
  Char text[32] = {};
  COMBOBOXEXITEMW it;
  it.mask = CBEIF_TEXT | CBEIF_INDENT;
  it.iItem = 2;
  it.pszText = text;
  it.cchTextMax = 32;
  ASSERT_TRUE(Send(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  EXPECT_EQ(String(text), u"Called");
  it.iItem = 3;
  ASSERT_TRUE(Send(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  EXPECT_EQ(it.iIndent, 255);
  EXPECT_EQ(FirstWhere(DrawRow(3), IsRed), -1);  // pushed past the item, not wrapped round
  DestroyWindow(Ex);
  ImageList_Destroy(images);
}

// Emptying announces every item front to back, an item added meanwhile included, and leaves
// nothing behind.
TEST_F(ComboBoxEx, ResetAnnouncesEachItemInOrderAndLeavesNone) {
  Make(CBS_DROPDOWNLIST);
  auto insert = [&](LPARAM data) {
    COMBOBOXEXITEMW it;
    it.mask = CBEIF_TEXT | CBEIF_LPARAM;
    it.iItem = -1;
    it.pszText = const_cast<Char*>(u"item");
    it.lParam = data;
    Send(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
  };
  for (LPARAM d : {10, 20, 30}) insert(d);
  OnDelete = [&] {
    if (Deleted.size() == 1) insert(40);
  };
  Send(CB_RESETCONTENT);
  EXPECT_EQ(Deleted, (std::vector<LPARAM>{10, 20, 30, 40}));
  EXPECT_EQ(Send(CB_GETCOUNT), 0);
  OnDelete = nullptr;
  Deleted.clear();
  insert(50);
  Send(CB_RESETCONTENT);
  EXPECT_EQ(Deleted, (std::vector<LPARAM>{50}));
  DestroyWindow(Ex);
}

TEST_F(ComboBoxEx, TheEditSitsBesideTheImageAndParentsMayFreeTheControlWhileOpenOrEditing) {
  Make(CBS_DROPDOWN);
  HIMAGELIST images = RedImages();
  Send(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  HWND inner = reinterpret_cast<HWND>(Send(CBEM_GETCOMBOCONTROL));
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(inner, &info));
  auto editLeft = [&] {
    TRect e;
    GetWindowRect(Edit(), &e);
    TPoint field(info.rcItem.Left, 0);
    ClientToScreen(inner, &field);
    return e.Left - field.X;
  };
  EXPECT_EQ(editLeft(), 26);
  Send(CBEM_SETEXTENDEDSTYLE, CBES_EX_NOEDITIMAGEINDENT, CBES_EX_NOEDITIMAGEINDENT);
  EXPECT_EQ(editLeft(), 5);
  Insert(u"One");
  Insert(u"Two");

  // Freed by the parent while its list opens.
  OnEvent = [&](int e) {
    if (e == CBN_DROPDOWN) DestroyWindow(Ex);
  };
  Send(CB_SHOWDROPDOWN, 1);
  EXPECT_FALSE(IsWindow(Ex));
  Pump();

  // Freed while open, and freed inside the end of an editing session.
  Make(CBS_DROPDOWN);
  Insert(u"One");
  OnEvent = nullptr;
  SetFocus(Ex);
  Send(CB_SHOWDROPDOWN, 1);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  DestroyWindow(Ex);
  EXPECT_FALSE(IsWindow(Ex));
  Pump();
  Make(CBS_DROPDOWN);
  SetFocus(Ex);
  Type("x");
  OnEvent = [&](int e) {
    if (e == 1000 + CBENF_KILLFOCUS) DestroyWindow(Ex);
  };
  SetFocus(Other);
  Pump();
  EXPECT_FALSE(IsWindow(Ex));
  ImageList_Destroy(images);
}

// Colour boxes: the groups in order with pretty names, a stored Selected read before the style
// that lists it, the swatch and name geometry at 200 %, and "Custom..." with the dialog's OK
// (one event), Cancel (none, the selection back) and the box freed while the dialog is open.
#include "host/classes/Filer.h"
#include "host/vcl/ColorBoxes.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

// Ends the colour dialog from inside its modal loop: OK, Cancel, or freeing the box first.
struct TPickScript {
  enum TMode { Ok, Cancel, FreeBox };
  static inline TMode Mode = Ok;
  static inline TControl* Box = nullptr;
  static inline int Runs = 0;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ++Runs;
    TCustomForm* f = Screen->ActiveCustomForm();
    ASSERT_NE(f, nullptr);
    std::vector<TButton*> buttons;
    for (int i = 0; i < f->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(f->Controls(i))) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);  // add, OK, Cancel
    if (Mode == FreeBox) {
      delete Box;
      Box = nullptr;
    }
    if (Mode == Ok) {
      const TPoint p = buttons[1]->ClientToScreen(TPoint(10, 10));
      Headless().InjectClick(p.X, p.Y);
    } else {
      Headless().InjectKey(VK_ESCAPE, true);
      Headless().InjectKey(VK_ESCAPE, false);
    }
  }
};

}  // namespace

TEST_F(FormsTest, ColorBoxesListTheirGroupsInOrderAndKeepAStoredSelection) {
  RegisterColorBoxClasses();
  TColorListBox list(nullptr);
  EXPECT_EQ(list.ColorCount(), 16 + 4 + 30);
  EXPECT_EQ(list.Colors(0), clBlack);
  EXPECT_EQ(list.ColorNames(16), u"clMoneyGreen");
  EXPECT_EQ(list.Colors(20), clActiveBorder);
  list.SetStyle(TColorBoxStyle{cbCustomColor, cbIncludeNone, cbIncludeDefault, cbExtendedColors, cbPrettyNames});
  ASSERT_EQ(list.ColorCount(), 7);
  EXPECT_EQ(list.ColorNames(0), u"Custom...");
  EXPECT_EQ(list.Colors(1), clNone);
  EXPECT_EQ(list.ColorNames(2), u"Default");
  EXPECT_EQ(list.ColorNames(3), u"Money Green");
  // A colour not listed goes to "Custom...".
  list.SetSelected(TColor(0x123456));
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_EQ(list.Selected(), TColor(0x123456));

  // Selected comes before Style in the description: it waits for the items Style lists.
  TForm* form = NewForm();
  ReadComponentFromText(u"object F: TForm\n"
                        u"  object Box: TColorBox\n    Left = 8\n    Top = 8\n    Width = 150\n"
                        u"    Selected = clSkyBlue\n    Style = [cbStandardColors, cbExtendedColors]\n  end\nend\n",
                        form, u"colours.txt");
  auto* box = dynamic_cast<TColorBox*>(form->FindComponent(u"Box"));
  ASSERT_TRUE(box);
  form->Show();
  Pump();
  EXPECT_EQ(box->ItemIndex(), 17);
  EXPECT_EQ(box->Selected(), clSkyBlue);
  const String text = WriteComponentText(form);
  EXPECT_NE(text.find(u"Selected = clSkyBlue"), String::npos);
  EXPECT_EQ(text.find(u"Items.Strings"), String::npos);
}

TEST_F(FormsTest, ColorListSwatchAndNameScaleWithTheControl) {
  RegisterColorBoxClasses();
  TForm* form = NewForm(100, 100, 500, 500);
  auto* list = Add<TColorListBox>(form, 0, 0, 200, 200);
  list->SetStyle(TColorBoxStyle{cbStandardColors});
  list->SetItemHeight(20);
  form->Show();
  form->ScaleForPPI(192);
  Pump();
  ASSERT_EQ(list->CurrentPPI(), 192);
  ASSERT_EQ(list->ItemHeight(), 40);
  // At 96 DPI the swatch of a 20-pixel item is 16 x 16 from (2, 2) and the name starts at 23:
  // here all twice that, the frame one device pixel.
  const TRect item = list->ItemRect(9);  // clRed
  const TPoint origin = list->ClientToScreen(TPoint(item.Left, item.Top));
  TRect fw;
  GetWindowRect(form->Handle(), &fw);
  auto px = [&](int x, int y) { return wintest::PixelAt(form->Handle(), origin.X - fw.Left + x, origin.Y - fw.Top + y); };
  EXPECT_NE(px(4, 20), 0xFF0000u);  // the frame
  EXPECT_EQ(px(5, 5), 0xFF0000u);
  EXPECT_EQ(px(34, 34), 0xFF0000u);
  EXPECT_NE(px(35, 20), 0xFF0000u);
  int text = -1;
  for (int x = 37; x < 120 && text < 0; ++x)
    for (int y = 4; y < 36; ++y) {
      const std::uint32_t p = px(x, y);
      if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) {
        text = x;
        break;
      }
    }
  EXPECT_GE(text, 46);
  EXPECT_LE(text, 50);
}

TEST_F(FormsTest, CustomColorOpensTheDialogOnceOkSelectsWithOneEventCancelRestoresSilently) {
  RegisterColorBoxClasses();
  TForm* form = NewForm();
  auto* box = Add<TColorBox>(form, 8, 8, 150, 22);
  box->SetStyle(TColorBoxStyle{cbCustomColor, cbStandardColors});
  TCounter selects;
  box->SetOnSelect(selects.Event());
  form->Show();
  Pump();
  box->SetSelected(clMaroon);
  EXPECT_EQ(box->ItemIndex(), 2);
  box->SetFocus();
  Pump();

  // Up twice to "Custom..." with the list closed: the dialog opens once; OK picks its colour.
  TPickScript::Mode = TPickScript::Ok;
  TPickScript::Runs = 0;
  Key(VK_UP);
  EXPECT_EQ(selects.Count, 1);  // black
  SetTimer(nullptr, 0, 100, &TPickScript::Tick);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(TPickScript::Runs, 1);
  EXPECT_EQ(selects.Count, 2) << "one event for the choice, none for reaching the item";
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->Selected(), clBlack);  // the dialog's colour as it was given

  // Cancel: back to the item before, without an event.
  Key(VK_DOWN);
  const int before = selects.Count;
  TPickScript::Mode = TPickScript::Cancel;
  SetTimer(nullptr, 0, 100, &TPickScript::Tick);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(TPickScript::Runs, 2);
  EXPECT_EQ(selects.Count, before);
  EXPECT_EQ(box->ItemIndex(), 1);

  // Freed while its dialog is open.
  TPickScript::Mode = TPickScript::FreeBox;
  TPickScript::Box = box;
  SetTimer(nullptr, 0, 100, &TPickScript::Tick);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(TPickScript::Runs, 3);
  EXPECT_EQ(TPickScript::Box, nullptr);
}

}  // namespace vcl::formstest

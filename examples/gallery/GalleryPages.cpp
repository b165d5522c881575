// The gallery's pages (see GalleryPages.h). The pages built here show the way to build a
// window in code: create each control with its owner (the page frees what it owns), give it a
// name, set its Parent (where it shows) and its bounds, then bind its events to lambdas.
#include "GalleryPages.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kexora/kexora.h"

using namespace vcl;

namespace gallery {

// The descriptions embedded at build time (GalleryDescriptions.cpp, generated from the .dfm
// files beside this one).
extern const char ListsPageDescription[];
extern const char PagerPageDescription[];

namespace {

// ---- building in code ------------------------------------------------------------------------

// A control of class T on `parent`, owned by the page, at 96-DPI bounds (the form scales them
// with the rest when it shows at another density).
template <class T>
T* Add(TWinControl* parent, TComponent* page, StringView name, int left, int top, int width, int height) {
  T* control = new T(page);
  control->SetName(name);
  control->SetText(u"");  // naming a control also captions it, as in a designer: not wanted here
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A heading above a group of controls.
kx::TkxLabel* Heading(TFrame* page, StringView name, StringView caption, int left, int top) {
  auto* label = Add<kx::TkxLabel>(page, page, name, left, top, 300, 20);
  label->SetCaption(caption);
  label->Font()->SetStyle({fsBold});
  return label;
}

TFrame* NewPage(TComponent* owner, StringView name) {
  auto* page = new TFrame(owner);
  page->SetName(name);
  page->SetBounds(0, 0, 640, 470);
  return page;
}

// -- Buttons: the library's buttons in their main style kinds, check boxes and radio buttons,
// the host's standard button and check box; one handler counts the clicks of all of them.
TFrame* BuildButtonsPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"ButtonsPage");
  Heading(page, u"ButtonsHeading", u"Library buttons", 12, 8);
  auto* clicks = Add<kx::TkxLabel>(page, page, u"ClicksLabel", 12, 420, 400, 20);
  clicks->SetCaption(u"Click any button.");
  // One handler for every button: a lambda capturing the label and a counter it shares with
  // its copies (an event calls its callable as const, so state lives outside it).
  TNotifyEvent counted([clicks, count = std::make_shared<int>(0)](TObject* sender) {
    auto* control = static_cast<TControl*>(sender);
    clicks->SetCaption(control->Name() + u" clicked; " + IntToStr(++*count) + u" clicks so far.");
  });

  struct {
    const char16_t* Name;
    const char16_t* Caption;
    kx::TkxButtonStyleKind Kind;
  } const buttons[] = {
      {u"PushButton", u"Push button", kx::kxbsPushButton},
      {u"ToolButton", u"Tool button", kx::kxbsToolButton},
      {u"TransparentButton", u"Transparent", kx::kxbsPushButtonTransparent},
      {u"LinkButton", u"A link button", kx::kxbsLink},
      {u"MenuButton", u"Gallery menu", kx::kxbsPushButton},
  };
  int top = 36;
  for (const auto& b : buttons) {
    auto* button = Add<kx::TkxButton>(page, page, b.Name, 12, top, 150, 30);
    button->SetCaption(b.Caption);
    button->SetStyleKind(b.Kind);
    button->SetOnClick(counted);
    top += 38;
  }
  page->Find<kx::TkxButton>(u"PushButton")->GlowEffect()->SetEnabled(true);

  // A gallery menu dropped down by the last button: items with their own lambdas.
  auto* menu = new kx::TkxGalleryMenu(page);
  menu->SetName(u"GalleryMenu1");
  for (const char16_t* caption : {u"New", u"Open", u"Save", u"Print"}) {
    kx::TkxGalleryMenuItem* item = menu->Items()->Add();
    item->SetCaption(caption);
    item->SetOnClick([clicks, caption](TObject*) { clicks->SetCaption(String(u"Menu item: ") + caption); });
  }
  auto* menuButton = page->Find<kx::TkxButton>(u"MenuButton");
  menuButton->SetGalleryMenu(menu);
  menuButton->SetSplitButton(true);  // the arrow part opens the menu, the rest clicks

  // Segmented buttons: three faces that read as one control, one of them down at a time.
  const kx::TkxButtonStyleKind segments[] = {kx::kxbsSegmentedLeft, kx::kxbsSegmentedMiddle, kx::kxbsSegmentedRight};
  const char16_t* segmentNames[] = {u"SegmentLeft", u"SegmentMiddle", u"SegmentRight"};
  const char16_t* segmentCaptions[] = {u"Day", u"Week", u"Month"};
  for (int i = 0; i < 3; ++i) {
    auto* segment = Add<kx::TkxButton>(page, page, segmentNames[i], 12 + 70 * i, top + 8, 70, 28);
    segment->SetCaption(segmentCaptions[i]);
    segment->SetStyleKind(segments[i]);
    segment->SetGroupIndex(1);
    segment->SetOnClick(counted);
  }

  Heading(page, u"ChecksHeading", u"Check boxes and radio buttons", 240, 8);
  auto* check = Add<kx::TkxCheckBox>(page, page, u"kxCheckBox1", 240, 36, 200, 22);
  check->SetCaption(u"Library check box");
  check->SetChecked(true);
  Add<kx::TkxCheckBox>(page, page, u"kxCheckBox2", 240, 62, 200, 22)->SetCaption(u"Another, unchecked");
  auto* radio = Add<kx::TkxRadioButton>(page, page, u"kxRadioButton1", 240, 96, 200, 22);
  radio->SetCaption(u"Library radio button");
  radio->SetChecked(true);
  Add<kx::TkxRadioButton>(page, page, u"kxRadioButton2", 240, 122, 200, 22)->SetCaption(u"The other choice");

  Heading(page, u"HostHeading", u"The host's standard controls", 240, 170);
  auto* hostButton = Add<TButton>(page, page, u"Button1", 240, 198, 120, 26);
  hostButton->SetCaption(u"Host button");
  hostButton->SetOnClick(counted);
  Add<TCheckBox>(page, page, u"CheckBox1", 240, 234, 200, 17)->SetCaption(u"Host check box");
  return page;
}

// -- Edits and spinners.
TFrame* BuildEditsPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"EditsPage");
  Heading(page, u"EditsHeading", u"Library edits", 12, 8);
  auto* edit = Add<kx::TkxEdit>(page, page, u"kxEdit1", 12, 36, 200, 24);
  edit->SetText(u"A library edit");
  auto* spin = Add<kx::TkxSpinEdit>(page, page, u"kxSpinEdit1", 12, 70, 120, 24);
  spin->SetMinValue(0);
  spin->SetMaxValue(100);
  spin->SetValue(42);
  auto* trackEdit = Add<kx::TkxTrackEdit>(page, page, u"kxTrackEdit1", 12, 104, 120, 24);
  trackEdit->SetMaxValue(100);
  trackEdit->SetValue(30);
  auto* calc = Add<kx::TkxCalcEdit>(page, page, u"kxCalcEdit1", 12, 138, 120, 24);
  calc->SetValue(1234.5);
  auto* memo = Add<kx::TkxMemo>(page, page, u"kxMemo1", 12, 172, 200, 90);
  memo->Lines()->Add(u"A library memo:");
  memo->Lines()->Add(u"several lines of text,");
  memo->Lines()->Add(u"with its own scroll bars.");

  Heading(page, u"TrackHeading", u"Track bars, scroll bars and up-down", 240, 8);
  auto* track = Add<kx::TkxTrackBar>(page, page, u"kxTrackBar1", 240, 36, 200, 30);
  track->SetMaxValue(100);
  track->SetValue(60);
  // The track bar drives the spin edit: a lambda capturing both.
  track->SetOnChange([track, spin](TObject*) { spin->SetValue(track->Value()); });
  Add<kx::TkxScrollBar>(page, page, u"kxScrollBar1", 240, 76, 200, 17);
  Add<kx::TkxUpDown>(page, page, u"kxUpDown1", 240, 104, 17, 24);

  Heading(page, u"HostEditsHeading", u"The host's standard controls", 240, 150);
  Add<TEdit>(page, page, u"Edit1", 240, 178, 200, 21)->SetText(u"Host edit");
  auto* hostMemo = Add<TMemo>(page, page, u"Memo1", 240, 208, 200, 54);
  hostMemo->Lines()->Add(u"Host memo");
  Add<TScrollBar>(page, page, u"ScrollBar1", 240, 272, 200, 17);
  Add<TUpDown>(page, page, u"UpDown1", 240, 298, 17, 24);

  Heading(page, u"RichEditHeading", u"Rich edit", 12, 332);
  auto* rich = Add<kx::TkxRichEdit>(page, page, u"kxRichEdit1", 12, 358, 428, 100);
  rich->SetScrollBars(TScrollStyle::ssVertical);
  rich->Lines()->Add(u"A library rich edit: paragraphs of formatted runs.");
  rich->Lines()->Add(u"Select text and press Ctrl+B, Ctrl+I or Ctrl+U; Ctrl+Z and Ctrl+Y undo and redo.");
  return page;
}

// -- Calendar and date/time.
TFrame* BuildDatesPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"DatesPage");
  Heading(page, u"DatesHeading", u"Calendar, date and time", 12, 8);
  Add<kx::TkxMonthCalendar>(page, page, u"kxMonthCalendar1", 12, 36, 240, 200);
  auto* date = Add<kx::TkxDateEdit>(page, page, u"kxDateEdit1", 270, 36, 140, 24);
  date->SetDate(EncodeDate(2026, 12, 14));
  auto* time = Add<kx::TkxTimeEdit>(page, page, u"kxTimeEdit1", 270, 70, 140, 24);
  time->SetTime(u"09:30:00");
  return page;
}

// -- Colour and font pickers. The library's font name and size boxes join this page when
// they are built; today it holds the colour buttons, colour boxes, pickers and dialogs.
TFrame* BuildColoursPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"ColoursPage");
  Heading(page, u"ColoursHeading", u"Colour buttons", 12, 8);
  auto* chosen = Add<kx::TkxLabel>(page, page, u"ChosenColorLabel", 12, 160, 400, 20);
  chosen->SetCaption(u"Pick a colour.");
  const kx::TkxColorButtonStyleKind kinds[] = {kx::kxclbPushButton, kx::kxclbToolButton, kx::kxclbTransparent};
  const char16_t* names[] = {u"kxColorButton1", u"kxColorButton2", u"kxColorButton3"};
  const char16_t* captions[] = {u"Text", u"Fill", u"Line"};
  const TColor colours[] = {clNavy, clYellow, clRed};
  for (int i = 0; i < 3; ++i) {
    auto* button = Add<kx::TkxColorButton>(page, page, names[i], 12 + 130 * i, 36, 120, 30);
    button->SetStyleKind(kinds[i]);
    button->SetCaption(captions[i]);
    button->SetColorValue(colours[i]);
    button->SetOnChangeColor([chosen, button](TObject*) {
      chosen->SetCaption(button->Name() + u" now shows " + ColorToString(button->ColorValue()));
    });
  }

  // The pickers the colour dialog is made of, usable on their own: the hue/saturation field
  // drives the luminance bar, and both report to the label.
  Heading(page, u"PickersHeading", u"Colour grid and pickers", 12, 200);
  auto* grid = Add<kx::TkxColorGrid>(page, page, u"kxColorGrid1", 12, 228, 200, 110);
  auto* field = Add<kx::TkxHSColorPicker>(page, page, u"kxHSColorPicker1", 230, 228, 160, 110);
  auto* bar = Add<kx::TkxLColorPicker>(page, page, u"kxLColorPicker1", 400, 228, 24, 110);
  grid->SetOnChange([chosen, grid](TObject*) { chosen->SetCaption(u"Grid: " + ColorToString(grid->ColorValue())); });
  field->SetOnChange([chosen, field, bar](TObject*) {
    bar->SetHue(field->HueValue());
    bar->SetSaturation(field->SaturationValue());
    chosen->SetCaption(u"Field: " + ColorToString(field->SelectedColor()));
  });

  Heading(page, u"DialogsHeading", u"Colour dialogs", 12, 90);
  auto* library = Add<kx::TkxButton>(page, page, u"LibraryColorDialogButton", 12, 118, 170, 28);
  library->SetCaption(u"Library colour dialog...");
  auto* libraryDialog = new kx::TkxColorDialog(page);
  library->SetOnClick([chosen, libraryDialog](TObject*) {
    if (libraryDialog->Execute()) chosen->SetCaption(u"Dialog: " + ColorToString(libraryDialog->Color()));
  });
  auto* host = Add<TButton>(page, page, u"HostColorDialogButton", 192, 118, 170, 28);
  host->SetCaption(u"Host colour dialog...");
  auto* hostDialog = new TColorDialog(page);
  host->SetOnClick([chosen, hostDialog](TObject*) {
    if (hostDialog->Execute()) chosen->SetCaption(u"Dialog: " + ColorToString(hostDialog->Color()));
  });

  // Colour boxes: "Custom..." opens the colour dialog once the list has closed.
  Heading(page, u"ColorBoxesHeading", u"Colour boxes", 440, 8);
  auto* colorBox = Add<kx::TkxColorBox>(page, page, u"kxColorBox1", 440, 36, 180, 22);
  colorBox->SetStyle(TColorBoxStyle{cbCustomColor, cbStandardColors, cbExtendedColors, cbPrettyNames});
  colorBox->SetSelected(clTeal);
  colorBox->SetOnSelect([chosen, colorBox](TObject*) {
    chosen->SetCaption(u"Colour box: " + ColorToString(colorBox->Selected()));
  });
  auto* colorList = Add<kx::TkxColorListBox>(page, page, u"kxColorListBox1", 440, 68, 180, 120);
  colorList->SetStyle(TColorBoxStyle{cbStandardColors, cbPrettyNames});
  colorList->SetSelected(clNavy);

  // Font boxes: the family chosen in the combo gives the size box its sizes.
  Heading(page, u"FontBoxesHeading", u"Font boxes", 440, 200);
  auto* family = Add<kx::TkxFontComboBox>(page, page, u"kxFontComboBox1", 440, 228, 180, 22);
  auto* sizes = Add<kx::TkxFontSizeComboBox>(page, page, u"kxFontSizeComboBox1", 440, 258, 60, 22);
  family->SetOnClick([family, sizes](TObject*) { sizes->SetFontName(family->FontName()); });
  family->SetFontName(u"DejaVu Sans");
  sizes->SetText(u"10");
  auto* families = Add<kx::TkxFontListBox>(page, page, u"kxFontListBox1", 440, 288, 180, 150);
  families->SetFontName(u"DejaVu Serif");
  return page;
}

// -- Bars: status bars, a tool bar with a check group and a drop-down button, a cool bar.
TFrame* BuildBarsPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"BarsPage");
  Heading(page, u"StatusHeading", u"Status bars", 12, 8);
  auto* status = Add<kx::TkxStatusBar>(page, page, u"kxStatusBar1", 12, 36, 420, 22);
  status->SetAlign(alNone);  // a status bar aligns to its parent's bottom unless told otherwise
  status->SetBounds(12, 36, 420, 22);
  for (const char16_t* text : {u"Library status bar", u"Ln 1, Col 1", u"Ready"}) {
    TStatusPanel* panel = status->Panels()->Add();
    panel->SetText(text);
    panel->SetWidth(140);
  }
  auto* hostStatus = Add<TStatusBar>(page, page, u"StatusBar1", 12, 70, 420, 22);
  hostStatus->SetAlign(alNone);
  hostStatus->SetBounds(12, 70, 420, 22);
  hostStatus->SetSimplePanel(true);
  hostStatus->SetSimpleText(u"Host status bar: one simple panel");

  Heading(page, u"ToolBarsHeading", u"Tool bars and cool bars", 12, 112);
  auto* clicked = Add<kx::TkxLabel>(page, page, u"ToolClickLabel", 12, 300, 420, 20);
  clicked->SetCaption(u"Click a tool button.");
  // A flat tool bar with captions: push buttons, a check group and a drop-down button.
  auto* tools = Add<kx::TkxToolBar>(page, page, u"kxToolBar1", 12, 140, 420, 30);
  tools->SetAlign(alNone);
  tools->SetBounds(12, 140, 420, 30);
  tools->SetFlat(true);
  tools->SetList(true);
  tools->SetShowCaptions(true);
  auto* menu = new TPopupMenu(page);
  for (const char16_t* caption : {u"First choice", u"Second choice"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetOnClick([clicked, item](TObject*) { clicked->SetCaption(u"Chose " + item->Caption() + u"."); });
    menu->Items()->Add(item);
  }
  struct TTool {
    const char16_t* Caption;
    TToolButtonStyle Style;
    bool Grouped;
  };
  const TTool buttons[] = {{u"Open", tbsButton, false}, {u"Save", tbsButton, false}, {nullptr, tbsSeparator, false},
                           {u"Left", tbsCheck, true},   {u"Right", tbsCheck, true}, {u"More", tbsDropDown, false}};
  for (const TTool& t : buttons) {
    auto* b = new TToolButton(page);
    b->SetStyle(t.Style);
    if (t.Caption) {
      b->SetCaption(t.Caption);
      b->SetHint(String(t.Caption) + u"|The " + t.Caption + u" button of the library's tool bar");
      b->SetGrouped(t.Grouped);
      b->SetOnClick([clicked, b](TObject*) { clicked->SetCaption(u"Clicked " + b->Caption() + u"."); });
    }
    if (t.Style == tbsDropDown) b->SetDropdownMenu(menu);
    b->SetParent(tools);
  }
  // A cool bar: a band holding a tool bar built in code and a band holding a combo box.
  auto* cool = Add<kx::TkxCoolBar>(page, page, u"kxCoolBar1", 12, 190, 420, 60);
  cool->SetAlign(alNone);
  cool->SetBounds(12, 190, 420, 60);
  auto* bandTools = new kx::TkxToolBar(page);
  bandTools->SetName(u"kxToolBar2");
  bandTools->SetFlat(true);
  bandTools->SetList(true);
  bandTools->SetShowCaptions(true);
  for (const char16_t* caption : {u"Cut", u"Copy", u"Paste"}) {
    auto* b = new TToolButton(page);
    b->SetCaption(caption);
    b->SetOnClick([clicked, b](TObject*) { clicked->SetCaption(u"Clicked " + b->Caption() + u"."); });
    b->SetParent(bandTools);
  }
  bandTools->SetParent(cool);
  auto* bandCombo = new kx::TkxComboBox(page);
  bandCombo->SetName(u"kxComboBox2");
  bandCombo->SetParent(cool);
  bandCombo->Items()->Add(u"100 %");
  bandCombo->Items()->Add(u"150 %");
  bandCombo->SetItemIndex(0);
  cool->Bands()->Items(1)->SetText(u"Zoom");
  return page;
}

// -- Dialogs: the library's message dialog and the host's, with what they answered.
TFrame* BuildDialogsPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"DialogsPage");
  Heading(page, u"MessagesHeading", u"Message dialogs", 12, 8);
  auto* answer = Add<kx::TkxLabel>(page, page, u"AnswerLabel", 12, 160, 400, 20);
  answer->SetCaption(u"No dialog shown yet.");
  auto report = [answer](int result) { answer->SetCaption(u"The dialog answered " + IntToStr(result) + u"."); };

  auto* info = Add<kx::TkxButton>(page, page, u"InformationButton", 12, 36, 180, 28);
  info->SetCaption(u"Information...");
  info->SetOnClick([report](TObject*) {
    report(kx::kxMessageDlg(u"The library's message dialog in the active style.", mtInformation, {mbOK}, 0));
  });
  auto* confirm = Add<kx::TkxButton>(page, page, u"ConfirmationButton", 12, 72, 180, 28);
  confirm->SetCaption(u"Confirmation...");
  confirm->SetOnClick([report](TObject*) {
    report(kx::kxMessageDlg(u"Save the changes?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0));
  });
  auto* host = Add<TButton>(page, page, u"HostMessageButton", 12, 110, 180, 26);
  host->SetCaption(u"Host message dialog...");
  host->SetOnClick([report](TObject*) {
    report(MessageDlgPosHelp(u"The host's own message dialog.", mtWarning, {mbOK}, 0, -1, -1, u""));
  });
  return page;
}

// -- Glow and labels.
TFrame* BuildGlowPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"GlowPage");
  auto* header = Add<kx::TkxPanel>(page, page, u"HeaderPanel", 12, 8, 420, 56);
  header->SetStyleKind(kx::kxpsHeader);
  header->SetBorderStyle(kx::kxpbsRaisedBevel);
  header->SetShowCaption(true);
  header->SetCaption(u"A panel whose caption glows");
  header->CaptionGlowEffect()->SetEnabled(true);
  auto* big = Add<kx::TkxLabel>(page, page, u"GlowLabel", 12, 80, 300, 40);
  big->SetCaption(u"A glowing label");
  big->Font()->SetHeight(-24);
  big->GlowEffect()->SetEnabled(true);
  auto* plain = Add<kx::TkxLabel>(page, page, u"PlainLabel", 12, 130, 300, 20);
  plain->SetCaption(u"A plain library label (turn its glow on at the right)");
  auto* wrapped = Add<kx::TkxLabel>(page, page, u"WrappedLabel", 12, 160, 260, 50);
  wrapped->SetAutoSize(false);
  wrapped->SetBounds(12, 160, 260, 50);  // an auto-sized label took its text's height before
  wrapped->SetWordWrap(true);
  wrapped->SetCaption(u"A word-wrapped label: its lines break at the label's width and follow the style's colours.");
  Add<kx::TkxGPCharImage>(page, page, u"kxGPCharImage1", 300, 80, 48, 48);
  Add<TLabel>(page, page, u"Label1", 12, 224, 300, 14)->SetCaption(u"The host's standard label");
  return page;
}

// -- List views: the library's list view and the host's, one view switch for both, sorting by
// a click on a column (a second click reverses it) and captions edited in place (F2 or a slow
// second click).
TFrame* BuildListViewsPage(TComponent* owner) {
  TFrame* page = NewPage(owner, u"ListViewsPage");
  Heading(page, u"ListViewsHeading", u"List views: switch the view, click a column, press F2", 12, 8);
  auto* status = Add<kx::TkxLabel>(page, page, u"ListViewsStatus", 12, 440, 600, 20);
  status->SetCaption(u"Click a column heading to sort by it.");

  struct {
    const char16_t* Name;
    const char16_t* Kind;
    int Size;
  } const rows[] = {{u"Report.pdf", u"Document", 220},    {u"Holiday.jpg", u"Picture", 1830},
                    {u"Budget.xlsx", u"Spreadsheet", 48}, {u"Notes.txt", u"Text", 3},
                    {u"Song.mp3", u"Music", 4200},        {u"Archive.zip", u"Archive", 9100}};
  auto fill = [&](TCustomListView* list) {
    for (const char16_t* caption : {u"Name", u"Kind", u"Size (kB)"}) {
      TListColumn* column = list->Columns()->Add();
      column->SetCaption(caption);
      column->SetWidth(caption[0] == u'S' ? 70 : 110);
    }
    list->Columns()->Items(2)->SetAlignment(taRightJustify);
    for (const auto& row : rows) {
      TListItem* item = list->Items()->Add();
      item->SetCaption(row.Name);
      item->SubItems()->Add(row.Kind);
      item->SubItems()->Add(IntToStr(row.Size));
    }
  };
  auto* kxList = Add<kx::TkxListView>(page, page, u"kxListView1", 12, 76, 300, 356);
  kxList->SetAlternateRow(true);
  kxList->SetGridLines(true);
  kxList->SetRowSelect(true);
  kxList->SetMultiSelect(true);
  kxList->SetCheckboxes(true);
  auto* hostList = Add<TListView>(page, page, u"ListView1", 324, 76, 300, 356);
  hostList->SetRowSelect(true);
  TCustomListView* lists[] = {kxList, hostList};
  for (TCustomListView* list : lists) {
    fill(list);
    list->SetViewStyle(vsReport);
    // Sorting: the column clicked last, ascending, or descending when it is clicked again.
    auto sortColumn = std::make_shared<int>(0);
    auto descending = std::make_shared<bool>(false);
    list->SetOnColumnClick([list, status, sortColumn, descending](TObject*, TListColumn* column) {
      *descending = column->Index() == *sortColumn ? !*descending : false;
      *sortColumn = column->Index();
      list->AlphaSort();
      status->SetCaption(list->Name() + u" sorted by " + column->Caption() +
                         (*descending ? u", descending" : u", ascending"));
    });
    list->SetOnCompare([sortColumn, descending](TObject*, TListItem* a, TListItem* b, int, int& compare) {
      const int c = *sortColumn;
      if (c == 0) compare = a->Caption().compare(b->Caption());
      else if (c == 1) compare = a->SubItems()->Strings(0).compare(b->SubItems()->Strings(0));
      else compare = StrToIntDef(a->SubItems()->Strings(1), 0) - StrToIntDef(b->SubItems()->Strings(1), 0);
      if (*descending) compare = -compare;
    });
    list->SetSortType(stText);
    list->SetOnEdited([status](TObject*, TListItem* item, String& text) {
      status->SetCaption(u"Renamed '" + item->Caption() + u"' to '" + text + u"'");
    });
  }

  // One view switch for both lists.
  const kx::TkxButtonStyleKind segments[] = {kx::kxbsSegmentedLeft, kx::kxbsSegmentedMiddle,
                                             kx::kxbsSegmentedMiddle, kx::kxbsSegmentedRight};
  const char16_t* names[] = {u"IconsButton", u"SmallIconsButton", u"ListButton", u"DetailsButton"};
  const char16_t* captions[] = {u"Icons", u"Small icons", u"List", u"Details"};
  const TViewStyle views[] = {vsIcon, vsSmallIcon, vsList, vsReport};
  for (int i = 0; i < 4; ++i) {
    auto* button = Add<kx::TkxButton>(page, page, names[i], 12 + 90 * i, 36, 90, 28);
    button->SetCaption(captions[i]);
    button->SetStyleKind(segments[i]);
    button->SetGroupIndex(2);
    button->SetDown(views[i] == vsReport);
    button->SetOnClick([kxList, hostList, view = views[i]](TObject*) {
      kxList->SetViewStyle(view);
      hostList->SetViewStyle(view);
    });
  }
  return page;
}

// ---- pages read from descriptions --------------------------------------------------------------

// A frame whose class names a description: creating it reads the description, which makes
// its controls (owned by the frame) and sets their properties.
class TListsPage : public TFrame {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TFrame::TFrame;
};
const TClass TListsPage::Class = TClass::Define<TListsPage, TFrame>(u"TListsPage");

class TPagerPage : public TFrame {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TFrame::TFrame;
};
const TClass TPagerPage::Class = TClass::Define<TPagerPage, TFrame>(u"TPagerPage");

TFrame* CreateListsPage(TComponent* owner) {
  auto* page = new TListsPage(owner);
  page->InitFrame();
  return page;
}

TFrame* CreatePagerPage(TComponent* owner) {
  auto* page = new TPagerPage(owner);
  page->InitFrame();
  // Handlers of a described page are bound in code after it is read, found by name.
  auto* viewer = page->Find<kx::TkxPageViewer>(u"kxPageViewer1");
  auto turn = [viewer](int step) {
    const int count = viewer->Pages()->Count();
    if (count > 0) viewer->SetPageIndex((viewer->PageIndex() + step + count) % count);
  };
  page->Find<kx::TkxButton>(u"ViewerPrevButton")->SetOnClick([turn](TObject*) { turn(-1); });
  page->Find<kx::TkxButton>(u"ViewerNextButton")->SetOnClick([turn](TObject*) { turn(+1); });

  // The frame bar, built in code: each item's frame is made when it first opens, and one
  // frame is open at a time.
  auto* bar = Add<kx::TkxFrameBar>(page, page, u"kxFrameBar1", 404, 256, 220, 204);
  bar->SetButtonStyle(kx::kxbbHeaderSection);
  bar->SetCanOpenAll(false);
  const char16_t* const captions[] = {u"Mail", u"Calendar", u"Contacts", u"Tasks"};
  for (int i = 0; i < 4; ++i) {
    kx::TkxFrameBarItem* item = bar->Items()->Add();
    item->SetCaption(captions[i]);
    item->SetOnFrameCreate([page, bar, i, caption = String(captions[i])](TObject*, TCustomFrame*& frame) {
      auto* f = new TFrame(page);
      f->SetName(u"BarFrame" + IntToStr(i + 1));
      f->SetBounds(0, 0, 216, 72);
      auto* text = Add<kx::TkxLabel>(f, f, u"Text", 12, 10, 190, 18);
      text->SetCaption(caption + u": a frame of its own");
      auto* close = Add<kx::TkxButton>(f, f, u"Close", 12, 34, 90, 26);
      close->SetCaption(u"Close");
      close->SetOnClick([bar, i](TObject*) { bar->CloseFrame(i); });
      frame = f;
    });
  }
  bar->SetActiveFrameIndex(0);
  return page;
}

const TPageInfo PageList[] = {
    {u"Buttons", BuildButtonsPage},
    {u"Edits and spinners", BuildEditsPage},
    {u"Lists, combos and trees", CreateListsPage},
    {u"Pager and page viewer", CreatePagerPage},
    {u"Calendar and date/time", BuildDatesPage},
    {u"Colour and font pickers", BuildColoursPage},
    {u"Bars", BuildBarsPage},
    {u"Dialogs", BuildDialogsPage},
    {u"Glow and labels", BuildGlowPage},
    {u"List views", BuildListViewsPage},
};

void RegisterDescription(const char* resourceName, const char* embedded, const std::string& file) {
  // The resource table keeps a pointer to the bytes: they live as long as the program.
  static std::vector<std::vector<Byte>> kept;
  if (file.empty()) {
    RegisterResource("RCDATA", resourceName, reinterpret_cast<const Byte*>(embedded),
                     std::char_traits<char>::length(embedded));
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<Byte>& bytes = kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw Exception(file + ": cannot read the window description");
  RegisterResource("RCDATA", resourceName, bytes.data(), bytes.size());
}

}  // namespace

std::span<const TPageInfo> Pages() { return PageList; }

void RegisterPageDescriptions(const char* folder) {
  const std::string dir = folder && *folder ? std::string(folder) + "/" : std::string();
  RegisterDescription("TLISTSPAGE", ListsPageDescription, dir.empty() ? dir : dir + "ListsPage.dfm");
  RegisterDescription("TPAGERPAGE", PagerPageDescription, dir.empty() ? dir : dir + "PagerPage.dfm");
}

}  // namespace gallery

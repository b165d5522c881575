// Class metadata of the control classes: names, published properties and events for window
// descriptions, the cursor identifiers, and registration.
#include "host/classes/TypInfo.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Controls.h"
#include "host/vcl/Touch.h"

namespace vcl {

namespace {
// Pairs each cursor constant with its name. It is registered under "TCursor", the name that the
// Cursor and DragCursor properties of TControl pass to Idents, so those properties can be written
// and read by name as well as by number.
const TIdentMapEntry kCursorIdents[] = {
    {crDefault, u"crDefault"},     {crNone, u"crNone"},           {crArrow, u"crArrow"},
    {crCross, u"crCross"},         {crIBeam, u"crIBeam"},         {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},       {crSizeNWSE, u"crSizeNWSE"},   {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},     {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},       {crHSplit, u"crHSplit"},       {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"},     {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},   {crHelp, u"crHelp"},           {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"},
};
}  // namespace

// Runs the registration at most once per process. The function-local static is initialised by the
// lambda on the first call only, and the language makes that one-time initialisation thread-safe.
// Both TControl's class definition and RegisterControlClasses call this function, and later calls
// find the static already set and do nothing.
void RegisterCursorIdents() {
  static const bool done = [] {
    RegisterIntegerConsts(u"TCursor", kCursorIdents);
    return true;
  }();
  (void)done;
}

// Four size limits, each with a default of 0. TControl::ChangeScale leaves a limit of 0 at 0
// instead of scaling it, so 0 keeps the same meaning at every pixel density.
const TClass TSizeConstraints::Class =
    TClass::Define<TSizeConstraints, TPersistent>(u"TSizeConstraints", [](auto& c) {
      c.Property(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
      c.Property(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
      c.Property(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
      c.Property(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
    });

// Gives each side a default of 3, the value a control's Margins starts from.
const TClass TMargins::Class = TClass::Define<TMargins, TPersistent>(u"TMargins", [](auto& c) {
  c.Property(u"Left", &TMargins::Left, &TMargins::SetLeft).Default(3);
  c.Property(u"Top", &TMargins::Top, &TMargins::SetTop).Default(3);
  c.Property(u"Right", &TMargins::Right, &TMargins::SetRight).Default(3);
  c.Property(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom).Default(3);
});

// Redeclares the four sides it inherits from TMargins with a default of 0, keeping TMargins'
// getters and setters. A TPadding of 3 on every side therefore differs from its default, while a
// TMargins of 3 does not.
const TClass TPadding::Class = TClass::Define<TPadding, TMargins>(u"TPadding", [](auto& c) {
  c.Inherited(u"Left").Default(0);
  c.Inherited(u"Top").Default(0);
  c.Inherited(u"Right").Default(0);
  c.Inherited(u"Bottom").Default(0);
});

// Declares the class and its base only, with no published properties of its own.
const TClass TControlCanvas::Class = TClass::Define<TControlCanvas, TCanvas>(u"TControlCanvas");

const TClass TControl::Class = TClass::Define<TControl, TComponent>(u"TControl", [](auto& c) {
  // Both identifier tables are registered here because the Color, Cursor and DragCursor properties
  // below name them through Idents.
  RegisterColorIdents();
  RegisterCursorIdents();
  // What a linked action gives is stored with the action, not with the control.
  auto notLinked = [](bool (TControlActionLink::*linked)() const) {
    // Builds a Stored predicate from a TControlActionLink query. The property is stored when the
    // control has no action link, or when the link reports that property as not linked. For
    // example, a Caption with no action is stored, but a Caption whose link answers true to
    // IsCaptionLinked is not.
    return [linked](const TControl& t) { return !t.ActionLink() || !(t.ActionLink()->*linked)(); };
  };
  c.Property(u"Action", &TControl::Action, &TControl::SetAction);
  c.Property(u"Left", &TControl::Left, &TControl::SetLeft);
  c.Property(u"Top", &TControl::Top, &TControl::SetTop);
  c.Property(u"Width", &TControl::Width, &TControl::SetWidth);
  c.Property(u"Height", &TControl::Height, &TControl::SetHeight);
  c.Property(u"Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  // Anchors are stored only when both conditions hold: they differ from DefaultAnchors and Align
  // is alNone. A control with Align set to alClient never stores its anchors, whatever they are.
  c.Property(u"Anchors", &TControl::Anchors, &TControl::SetAnchors)
      .Stored([](const TControl& t) { return t.Anchors() != DefaultAnchors && t.Align() == alNone; });
  c.Property(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins)
      .Default(false);
  c.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false);
  // The same pattern repeats for Color, Font, Ctl3D and ShowHint. Each value is stored only when
  // its Parent… flag, declared further down with a default of true, is false, so an inherited
  // value is left out.
  c.Property(u"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
      .Stored([](const TControl& t) { return !t.ParentBiDiMode(); });
  c.Property(u"Caption", [](const TControl& t) { return t.Caption(); },
             [](TControl& t, const String& v) { t.SetCaption(v); })
      .Stored(notLinked(&TControlActionLink::IsCaptionLinked));
  c.Property(u"Color", &TControl::Color, &TControl::SetColor)
      .Idents(u"TColor")
      .Stored([](const TControl& t) { return !t.ParentColor(); });
  c.Property(u"Constraints", &TControl::Constraints, &TControl::SetConstraints);
  c.Property(u"Cursor", &TControl::Cursor, &TControl::SetCursor).Idents(u"TCursor").Default(crDefault);
  c.Property(u"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
      .Idents(u"TCursor")
      .Default(crDrag);
  c.Property(u"DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
  c.Property(u"DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
  // Enabled carries both a default and a Stored predicate. Visible below is declared the same way.
  c.Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled)
      .Default(true)
      .Stored(notLinked(&TControlActionLink::IsEnabledLinked));
  c.Property(u"Font", &TControl::Font, &TControl::SetFont)
      .Stored([](const TControl& t) { return !t.ParentFont(); });
  c.Property(u"Hint", &TControl::Hint, &TControl::SetHint)
      .Stored(notLinked(&TControlActionLink::IsHintLinked));
  c.Property(u"AccessibleName", &TControl::AccessibleName, &TControl::SetAccessibleName);
  c.Property(u"AccessibleDescription", &TControl::AccessibleDescription,
             &TControl::SetAccessibleDescription);
  c.Property(u"HelpType", &TControl::HelpType, &TControl::SetHelpType).Default(htContext);
  c.Property(u"HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword);
  c.Property(u"HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  c.Property(u"Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D)
      .Stored([](const TControl& t) { return !t.ParentCtl3D(); });
  c.Property(u"ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D).Default(true);
  c.Property(u"Margins", &TControl::Margins, &TControl::SetMargins);
  c.Property(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  c.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
  c.Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  c.Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  // The menu is read and written as a plain TComponent* through the PopupMenuComponent accessors.
  c.Property(u"PopupMenu", [](const TControl& t) { return t.PopupMenuComponent(); },
             [](TControl& t, TComponent* v) { t.SetPopupMenuComponent(v); });
  c.Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Stored([](const TControl& t) { return !t.ParentShowHint(); });
  c.Property(u"StyleElements", &TControl::StyleElements, &TControl::SetStyleElements)
      .Default(AllStyleElements);
  c.Property(u"StyleName", &TControl::StyleName, &TControl::SetStyleName);
  c.Property(u"Touch", &TControl::Touch, &TControl::SetTouch);
  c.Property(u"Visible", &TControl::Visible, &TControl::SetVisible)
      .Default(true)
      .Stored(notLinked(&TControlActionLink::IsVisibleLinked));
  // Each event binds straight to its F… field with no setter. Assigning an event through the class
  // metadata writes the field, and no setter code runs.
  c.Property(u"OnCanResize", &TControl::FOnCanResize);
  c.Property(u"OnClick", &TControl::FOnClick);
  c.Property(u"OnConstrainedResize", &TControl::FOnConstrainedResize);
  c.Property(u"OnContextPopup", &TControl::FOnContextPopup);
  c.Property(u"OnDblClick", &TControl::FOnDblClick);
  c.Property(u"OnDragDrop", &TControl::FOnDragDrop);
  c.Property(u"OnDragOver", &TControl::FOnDragOver);
  c.Property(u"OnEndDock", &TControl::FOnEndDock);
  c.Property(u"OnEndDrag", &TControl::FOnEndDrag);
  c.Property(u"OnGesture", &TControl::FOnGesture);
  c.Property(u"OnMouseActivate", &TControl::FOnMouseActivate);
  c.Property(u"OnMouseDown", &TControl::FOnMouseDown);
  c.Property(u"OnMouseEnter", &TControl::FOnMouseEnter);
  c.Property(u"OnMouseLeave", &TControl::FOnMouseLeave);
  c.Property(u"OnMouseMove", &TControl::FOnMouseMove);
  c.Property(u"OnMouseUp", &TControl::FOnMouseUp);
  c.Property(u"OnMouseWheel", &TControl::FOnMouseWheel);
  c.Property(u"OnMouseWheelDown", &TControl::FOnMouseWheelDown);
  c.Property(u"OnMouseWheelUp", &TControl::FOnMouseWheelUp);
  c.Property(u"OnResize", &TControl::FOnResize);
  c.Property(u"OnStartDock", &TControl::FOnStartDock);
  c.Property(u"OnStartDrag", &TControl::FOnStartDrag);
});

// Adds the windowed-control properties and the keyboard, focus, alignment and docking events to
// everything TControl publishes.
const TClass TWinControl::Class =
    TClass::Define<TWinControl, TControl>(u"TWinControl", [](auto& c) {
      c.Property(u"DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false);
      // DoubleBuffered follows the same rule as Color and Font: it is stored only when
      // ParentDoubleBuffered is false.
      c.Property(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
          .Stored([](const TWinControl& t) { return !t.ParentDoubleBuffered(); });
      c.Property(u"Padding", &TWinControl::Padding, &TWinControl::SetPadding);
      // ParentBackground has neither a Default nor a Stored predicate here. TCustomPanel gives it
      // a default of true further down.
      c.Property(u"ParentBackground", &TWinControl::ParentBackground,
                 &TWinControl::SetParentBackground);
      c.Property(u"ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered,
                 &TWinControl::SetParentDoubleBuffered)
          .Default(true);
      // The default of -1 is the TabOrder value that is left out when writing.
      c.Property(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
      c.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
      c.Property(u"OnEnter", &TWinControl::FOnEnter);
      c.Property(u"OnExit", &TWinControl::FOnExit);
      c.Property(u"OnKeyDown", &TWinControl::FOnKeyDown);
      c.Property(u"OnKeyPress", &TWinControl::FOnKeyPress);
      c.Property(u"OnKeyUp", &TWinControl::FOnKeyUp);
      c.Property(u"OnAlignInsertBefore", &TWinControl::FOnAlignInsertBefore);
      c.Property(u"OnAlignPosition", &TWinControl::FOnAlignPosition);
      c.Property(u"OnDockDrop", &TWinControl::FOnDockDrop);
      c.Property(u"OnDockOver", &TWinControl::FOnDockOver);
      c.Property(u"OnGetSiteInfo", &TWinControl::FOnGetSiteInfo);
      c.Property(u"OnUnDock", &TWinControl::FOnUnDock);
    });

// These two classes add no properties of their own. They publish exactly the properties of
// TControl and TWinControl respectively.
const TClass TGraphicControl::Class =
    TClass::Define<TGraphicControl, TControl>(u"TGraphicControl");
const TClass TCustomControl::Class =
    TClass::Define<TCustomControl, TWinControl>(u"TCustomControl");

// Holds the scroll-bar settings that TScrollingWinControl exposes as HorzScrollBar and
// VertScrollBar. Increment defaults to 8, Visible to true, and the rest to 0 or false.
const TClass TControlScrollBar::Class =
    TClass::Define<TControlScrollBar, TPersistent>(u"TControlScrollBar", [](auto& c) {
      c.Property(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement)
          .Default(8);
      c.Property(u"Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
      c.Property(u"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition)
          .Default(0);
      c.Property(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
      c.Property(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking)
          .Default(false);
      c.Property(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible)
          .Default(true);
    });

const TClass TScrollingWinControl::Class =
    TClass::Define<TScrollingWinControl, TWinControl>(u"TScrollingWinControl", [](auto& c) {
      // AutoScroll defaults to true for every scrolling container, including TScrollBox and the
      // frames below.
      c.Property(u"AutoScroll", &TScrollingWinControl::AutoScroll,
                 &TScrollingWinControl::SetAutoScroll)
          .Default(true);
      c.Property(u"HorzScrollBar", &TScrollingWinControl::HorzScrollBar,
                 &TScrollingWinControl::SetHorzScrollBar);
      c.Property(u"VertScrollBar", &TScrollingWinControl::VertScrollBar,
                 &TScrollingWinControl::SetVertScrollBar);
    });

const TClass TScrollBox::Class =
    TClass::Define<TScrollBox, TScrollingWinControl>(u"TScrollBox", [](auto& c) {
      // BorderStyle defaults to bsSingle for a scroll box. TCustomPanel declares its own
      // BorderStyle with a default of bsNone.
      c.Property(u"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle)
          .Default(bsSingle);
    });

// The frame classes add no properties beyond those of TScrollingWinControl.
const TClass TCustomFrame::Class =
    TClass::Define<TCustomFrame, TScrollingWinControl>(u"TCustomFrame");
const TClass TFrame::Class = TClass::Define<TFrame, TCustomFrame>(u"TFrame");

const TClass TCustomPanel::Class =
    TClass::Define<TCustomPanel, TCustomControl>(u"TCustomPanel", [](auto& c) {
      // Panel defaults: a centred caption, a raised outer bevel 1 pixel wide, no inner bevel, no
      // border, and the caption shown.
      c.Property(u"Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
          .Default(taCenter);
      c.Property(u"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner)
          .Default(bvNone);
      c.Property(u"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter)
          .Default(bvRaised);
      c.Property(u"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth)
          .Default(1);
      c.Property(u"BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle)
          .Default(bsNone);
      c.Property(u"BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth)
          .Default(0);
      c.Property(u"FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint)
          .Default(true);
      c.Property(u"Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(false);
      c.Property(u"ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption)
          .Default(true);
      c.Property(u"VerticalAlignment", &TCustomPanel::VerticalAlignment,
                 &TCustomPanel::SetVerticalAlignment)
          .Default(taVerticalCenter);
      // Panels change two inherited defaults. ParentBackground gets a default of true, which
      // TWinControl leaves unset. ParentColor becomes false instead of TControl's true. As a
      // result, a panel whose ParentColor is true differs from its default, and a plain control
      // with the same setting does not.
      c.Inherited(u"ParentBackground").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });
// Adds nothing to TCustomPanel.
const TClass TPanel::Class = TClass::Define<TPanel, TCustomPanel>(u"TPanel");

// Runs once, through the same static-initialiser pattern as RegisterCursorIdents. The classes and
// identifier tables these control classes depend on are registered first: graphics classes, colour
// and cursor names, and action classes. Only then is the list of control classes registered.
void RegisterControlClasses() {
  static const bool done = [] {
    RegisterGraphicsClasses();
    RegisterColorIdents();
    RegisterCursorIdents();
    RegisterActionClasses();
    // The list mixes controls with the persistent helper classes their properties hold:
    // constraints, margins, padding and the touch manager.
    RegisterClasses({&TControl::Class, &TWinControl::Class, &TGraphicControl::Class,
                     &TCustomControl::Class, &TScrollingWinControl::Class, &TScrollBox::Class,
                     &TCustomFrame::Class, &TFrame::Class, &TCustomPanel::Class, &TPanel::Class,
                     &TSizeConstraints::Class, &TMargins::Class, &TPadding::Class,
                     &TTouchManager::Class});
    // The returned value only initialises the static. The cast to void after it marks the variable
    // as deliberately unused.
    return true;
  }();
  (void)done;
}

}  // namespace vcl

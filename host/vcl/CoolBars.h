// The cool bar wrappers over the native "ReBarWindow32" class: TCoolBand (one band: its
// control, text, image, row break, width, least height), TCoolBands (the bar's collection) and
// TCoolBar (the bands, their images, texts, orientation and order, borders and edges).
#pragma once
#include <memory>

#include "host/classes/Collection.h"
#include "host/vcl/ToolBars.h"

namespace vcl {

class TCoolBar;

class TCoolBand : public TCollectionItem {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCoolBand(TCollection* collection);
  ~TCoolBand() override;

  // The control the band holds (moved onto the bar); nullptr for an empty band.
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* v);
  const String& Text() const { return FText; }
  void SetText(StringView v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  // The band starts a row.
  bool Break() const { return FBreak; }
  void SetBreak(bool v);
  // The band's width with its header (0: its least); kept at 0 or more.
  int Width() const { return FWidth; }
  void SetWidth(int v);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int v);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int v);
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);

  void Assign(TPersistent* source) override;
  String DisplayName() const override;
  TCoolBar* CoolBar() const;

 private:
  friend class TCoolBar;
  TWinControl* FControl = nullptr;
  String FText;
  int FImageIndex = -1;
  bool FBreak = true;
  int FWidth = 0;
  int FMinHeight = 25;
  int FMinWidth = 0;
  bool FFixedSize = false;
  bool FVisible = true;
};

class TCoolBands : public TCollection {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCoolBands(TCoolBar* bar);
  TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(int index) const { return static_cast<TCoolBand*>(TCollection::Items(index)); }
  // The band holding `control`, nullptr for none.
  TCoolBand* FindBand(const TControl* control) const;
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCoolBar* FCoolBar;
};

enum TBevelEdge { beLeft, beTop, beRight, beBottom };
constexpr TEnumNames EnumNames(TBevelEdge) { return {u"TBevelEdge", u"beLeft beTop beRight beBottom"}; }
using TBevelEdges = TSet<TBevelEdge>;

class TCoolBar : public TToolWindow {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCoolBar(TComponent* owner);
  ~TCoolBar() override;

  TCoolBands* Bands() const { return FBands.get(); }
  void SetBands(TCoolBands* v) { FBands->Assign(v); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool v);
  // The bands run down the bar, their grippers at their tops.
  bool Vertical() const { return FVertical; }
  void SetVertical(bool v);
  // Drags size the bands but never reorder them.
  bool FixedOrder() const { return FFixedOrder; }
  void SetFixedOrder(bool v);
  // bsSingle: etched lines between bands and rows; bsNone: none.
  TBorderStyle BandBorderStyle() const { return FBandBorderStyle; }
  void SetBandBorderStyle(TBorderStyle v);
  // Further sides with an edge, beside EdgeBorders.
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges v);
  TEdgeBorders DrawnEdges() const override;

  // After a user's drag changed the bands' order, rows or widths.
  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;
  // Band widths and least sizes scale with the density.
  void ChangeScale(int M, int D, bool isDpiChange) override;
  // The native bands again from the collection.
  void UpdateBands();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  // The native bar places its bands' controls; their Align (a tool bar's alTop) does not apply.
  void AlignControls(TControl* control, TRect& rect) override;
  virtual void Change();

 private:
  friend class TCoolBand;
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  // The bands' order, breaks and widths from the native bar after a drag.
  void ReadBack();
  void ImageListChange(TObject* sender);

  std::unique_ptr<TCoolBands> FBands;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::unique_ptr<TCustomImageList> FNativeImages;
  TCustomImageList* FImages = nullptr;
  bool FShowText = true;
  bool FVertical = false;
  bool FFixedOrder = false;
  TBorderStyle FBandBorderStyle = bsSingle;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  int FUpdating = 0;
};

void RegisterCoolBarClasses();

}  // namespace vcl

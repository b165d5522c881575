// TkxRichEdit: the host's rich edit with the library's redrawing (its class repaints the whole
// window on a resize, and nothing is erased: the rich edit paints its whole client), whose
// text takes the style's text colour when the style changes; and TkxRichEditStyleHook, which
// gives a styled rich edit the style's colours and styled scroll bars.
#pragma once
#include "controls/kxScrollingStyleHooks.h"
#include "host/vcl/RichEdits.h"

namespace kx {

// The host's rich edit redrawn whole on a resize, never erased, its text recoloured in the
// style's text colour when the style changes.
class TkxRichEdit : public vcl::TRichEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Creates the rich edit; its colours follow the style (StyleColors true).
  explicit TkxRichEdit(vcl::TComponent* owner);

  // Whether the style hook gives this rich edit the style's background and text colours
  // (true), or leaves them as set (false). Other rich edits are coloured when their
  // StyleElements contain seClient.
  bool StyleColors() const { return FStyleColors; }
  // Sets StyleColors; the colours are told to the window again.
  void SetStyleColors(bool v);

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WndProc(vcl::TMessage& message) override;

 private:
  // All text in the text colour of the style now in use.
  void RecolorText();
  bool FStyleColors = true;
};

// The style hook of rich edits: styled scroll bars; while the rich edit is styled, its
// background is the style's edit colour and every colour given to its text becomes the
// style's edit text colour on the edit colour, automatic colours off. The scroll bars are
// repainted after a resize and a selection change.
class TkxRichEditStyleHook : public TkxScrollingStyleHook {
 public:
  // The hook of `control`.
  explicit TkxRichEditStyleHook(vcl::TWinControl* control);

 protected:
  void WndProc(vcl::TMessage& message) override;

 private:
  bool Styled() const;
};

// Registers TkxRichEdit for window descriptions.
void RegisterKxRichEditClasses();

}  // namespace kx

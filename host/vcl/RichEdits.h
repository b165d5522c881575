// The rich edit over the native "RICHEDIT50W" window: TCustomRichEdit / TRichEdit (a memo whose
// text carries character and paragraph formats), TTextAttributes (the selection's or the
// default character format) and TParaAttributes (the selected paragraphs' format).
#pragma once
#include <memory>

#include "host/vcl/Edits.h"

namespace vcl {

class TCustomRichEdit;
struct TRichFragment;

// A stored rich text could not be read or written (rich text format is not supported).
class ERichEditError : public Exception {
 public:
  using Exception::Exception;
};

enum TAttributeType { atSelected, atDefaultText };
enum TConsistentAttribute { caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caProtected };
using TConsistentAttributes = TSet<TConsistentAttribute>;

// A character format of a rich edit: the selection's (atSelected; reading a mixed selection
// gives its first character's, and ConsistentAttributes says which fields hold all through)
// or the default (atDefaultText). Reading or writing creates the window.
class TTextAttributes : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  TTextAttributes(TCustomRichEdit* owner, TAttributeType type) : FRichEdit(owner), FType(type) {}

  String Name() const;
  void SetName(StringView v);
  // Points; out-of-range sizes are clamped to 1 .. 1638.
  int Size() const;
  void SetSize(int v);
  // Pixels at the control's density (the font's height).
  int Height() const;
  void SetHeight(int v);
  TFontStyles Style() const;
  void SetStyle(TFontStyles v);
  // clWindowText (or clDefault) is the automatic text colour.
  TColor Color() const;
  void SetColor(TColor v);
  // clNone (or clDefault) is no back colour of its own.
  TColor BackColor() const;
  void SetBackColor(TColor v);
  TFontCharset Charset() const;
  void SetCharset(TFontCharset v);
  TConsistentAttributes ConsistentAttributes() const;

  // From a TFont or other attributes.
  void Assign(TPersistent* source) override;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  struct Record;
  void Read(Record& r) const;
  void Write(Record& r) const;
  TCustomRichEdit* FRichEdit;
  TAttributeType FType;
};

// The format of the paragraphs the selection touches. Indents are in points.
class TParaAttributes : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TParaAttributes(TCustomRichEdit* owner) : FRichEdit(owner) {}

  TAlignment Alignment() const;
  void SetAlignment(TAlignment v);
  // The first line's indent from the left edge.
  int FirstIndent() const;
  void SetFirstIndent(int v);
  // The other lines' indent relative to the first.
  int LeftIndent() const;
  void SetLeftIndent(int v);
  int RightIndent() const;
  void SetRightIndent(int v);

  void Assign(TPersistent* source) override;

 private:
  struct Record;
  void Read(Record& r) const;
  void Write(Record& r, DWORD mask);
  TCustomRichEdit* FRichEdit;
};

class TCustomRichEdit : public TCustomMemo {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomRichEdit(TComponent* owner);
  ~TCustomRichEdit() override;

  TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
  void SetSelAttributes(TTextAttributes* v) { FSelAttributes->Assign(v); }
  TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
  void SetDefAttributes(TTextAttributes* v) { FDefAttributes->Assign(v); }
  TParaAttributes* Paragraph() const { return FParagraph.get(); }
  // Loading and saving treat files as plain text. Without it a file of rich text format is
  // refused (this control reads and writes no rich text format).
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool v) { FPlainText = v; }

  // Loads the text of a file (UTF-16 with its byte-order mark, else UTF-8). Raises
  // ERichEditError naming the file for rich text format, unless PlainText.
  void LoadFromFile(const String& fileName);
  // Saves the text as UTF-8 with CR LF paragraph ends. Without PlainText, a file named *.rtf
  // is refused with ERichEditError naming it, as its formats could not be kept.
  void SaveToFile(const String& fileName);

  const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }
  void SetOnSelectionChange(const TNotifyEvent& e) { FOnSelectionChange = e; }

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // The text keeps its formats while the window is recreated.
  void DestroyWnd() override;
  void CMColorChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  StringView ParagraphBreak() const override { return u"\r"; }
  // Raises OnSelectionChange (EN_SELCHANGE).
  virtual void SelectionChange();
  // Tells the window its background colour (the window colour follows the system's).
  void SendBackgroundColor();

 private:
  void SendFontColor();
  std::unique_ptr<TTextAttributes> FSelAttributes;
  std::unique_ptr<TTextAttributes> FDefAttributes;
  std::unique_ptr<TParaAttributes> FParagraph;
  bool FPlainText = false;
  TNotifyEvent FOnSelectionChange;
  std::unique_ptr<TRichFragment> FSavedDocument;  // between DestroyWnd and CreateWnd
};

class TRichEdit : public TCustomRichEdit {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
};

// Registers the rich edit classes with the class registry (for stored descriptions).
void RegisterRichEditClasses();

}  // namespace vcl

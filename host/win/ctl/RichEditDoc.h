// The document of the "RICHEDIT50W" class: paragraphs of character runs, each run pointing at
// an interned character format, and each paragraph with its paragraph format and the cache of
// its laid-out lines. A paragraph end is one position. Pieces copied out of the document
// (fragments) carry formats and paragraph formats, so one replace serves typing, pasting,
// formatting, undo and redo alike.
#pragma once
#include <optional>
#include <vector>

#include "host/win/ctl/RichEdit.h"

namespace vcl {

// A character format as kept (twips; colours with their automatic flags in Effects).
struct TRichFormat {
  String Face = u"Tahoma";
  int Height = 165;  // 8.25 pt
  DWORD Effects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
  COLORREF Color = 0;
  COLORREF BackColor = 0xFFFFFF;
  BYTE CharSet = 1;
  WORD Weight = 400;
  bool operator==(const TRichFormat&) const = default;
};

// A paragraph format as kept (twips).
struct TRichPara {
  WORD Alignment = PFA_LEFT;
  int StartIndent = 0;
  int RightIndent = 0;
  int Offset = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  bool operator==(const TRichPara&) const = default;
};

struct TRichRun {
  int Length = 0;
  int Format = 0;  // index into the document's format table
};

// A laid-out line of a paragraph (pixels; offsets within the paragraph).
struct TRichLine {
  int Start = 0;
  int End = 0;
  int Top = 0;  // from the paragraph's top
  int Height = 0;
  int Ascent = 0;
  int X = 0;  // where the line's first character starts, indent and alignment applied
};

struct TRichParagraph {
  String Text;                  // without its end
  std::vector<TRichRun> Runs;   // cover Text; one run of length 0 in an empty paragraph
  TRichPara Para;
  // Layout cache, valid unless Dirty.
  bool Dirty = true;
  std::vector<TRichLine> Lines;
  std::vector<int> Advance;  // per UTF-16 unit
  int Height = 0;
};

// A copied piece: its text (CR for each paragraph end), runs over all of it (a paragraph end
// carries the format of the paragraph it ends), the paragraph format of every paragraph it
// ends, and that of the paragraph it finishes in when copied for undo.
struct TRichFragment {
  String Text;
  std::vector<TRichRun> Runs;
  std::vector<TRichPara> Paras;
  std::optional<TRichPara> LastPara;
  // For a piece taken to another document: the formats the runs' indices stand for.
  std::vector<TRichFormat> Formats;
};

class TRichDocument {
 public:
  TRichDocument();

  int Length() const;
  int ParagraphCount() const { return int(FParas.size()); }
  const TRichParagraph& Paragraph(int i) const { return FParas[size_t(i)]; }
  TRichParagraph& MutableParagraph(int i) { return FParas[size_t(i)]; }
  int ParagraphStart(int i) const;
  // The paragraph holding `pos` (a paragraph end belongs to the paragraph it ends) and the
  // offset in it.
  std::pair<int, int> Locate(int pos) const;

  // Character access for word moves (a paragraph end reads as CR).
  size_t size() const { return size_t(Length()); }
  Char operator[](size_t pos) const;
  String Text(int a, int b) const;

  int Intern(const TRichFormat& format);
  const TRichFormat& Format(int index) const { return FFormats[size_t(index)]; }
  // The format text typed at `pos` takes: the character before it, or the first of its
  // paragraph at a paragraph's start.
  int FormatAt(int pos) const;

  // Empties the document to one paragraph in `format`.
  void Reset(int format, const TRichPara& para);
  // Replaces [a, b) by `text` (CR LF, CR or LF start new paragraphs, which take the format of
  // the paragraph `a` is in) in `format`.
  void Replace(int a, int b, StringView text, int format);
  TRichFragment Copy(int a, int b) const;
  // A copy of [a, b) that carries its formats, for another document.
  TRichFragment Export(int a, int b) const;
  // Pastes a fragment; one that carries formats has them interned here first.
  void Paste(int a, int b, const TRichFragment& fragment);

  // Sets the fields `mask` names (CFM_) over [a, b), empty paragraphs inside included.
  void ApplyFormat(int a, int b, DWORD mask, const TRichFormat& format);
  // The format of [a, b) (of the typing format at a when empty), and in `same` the fields
  // equal all through it.
  TRichFormat ReadFormat(int a, int b, DWORD& same) const;
  // Every run in format `from` (text without formats of its own, say) takes format `to`.
  void RemapFormat(int from, int to);
  void ApplyPara(int first, int last, DWORD mask, const TRichPara& para);
  TRichPara ReadPara(int first, int last, DWORD& same) const;
  static TRichFormat Merge(TRichFormat base, DWORD mask, const TRichFormat& with);

  // Paragraphs changed since the last TakeDirty (their layout cache is stale), and the first
  // paragraph whose position or height may have moved.
  std::vector<int> TakeDirty();
  int MovedFrom() const { return FMovedFrom; }
  void ClearMoved() { FMovedFrom = int(FParas.size()); }
  void MarkAllDirty();

 private:
  void Touch(int first, int count);
  void EnsureStarts() const;
  static void Normalise(TRichParagraph& p);
  static void AppendRun(TRichParagraph& p, int length, int format);
  static void AppendRuns(TRichParagraph& p, const TRichParagraph& from, int a, int b);

  std::vector<TRichParagraph> FParas;
  std::vector<TRichFormat> FFormats;
  mutable std::vector<int> FStarts;
  mutable size_t FStartsValid = 0;
  std::vector<int> FDirty;
  int FMovedFrom = 0;
};

}  // namespace vcl

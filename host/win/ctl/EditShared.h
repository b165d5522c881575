// What the "EDIT" and "RICHEDIT50W" classes share: character classes, word moves over any text
// indexable by position, the Ctrl+letter commands, the caret's width, typed surrogate halves
// joined into one character, and the IME composition shown at the caret.
#pragma once
#include "host/win/WinUser.h"

namespace vcl {

inline bool IsHighSurrogate(Char c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(Char c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsEditSpace(Char c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000;
}
bool IsWordDelimiter(Char c);

// The start of the word before `pos` (Ctrl+Left); `text` answers size() and operator[].
template <class Text>
int WordLeftIn(const Text& text, int pos) {
  while (pos > 0 && IsEditSpace(text[size_t(pos - 1)])) --pos;
  if (pos > 0 && IsWordDelimiter(text[size_t(pos - 1)])) return pos - 1;
  while (pos > 0 && !IsWordDelimiter(text[size_t(pos - 1)])) --pos;
  return pos;
}

// The start of the word after `pos` (Ctrl+Right), past the spaces that follow.
template <class Text>
int WordRightIn(const Text& text, int pos) {
  const int n = int(text.size());
  if (pos < n && IsWordDelimiter(text[size_t(pos)]) && !IsEditSpace(text[size_t(pos)])) ++pos;
  else
    while (pos < n && !IsWordDelimiter(text[size_t(pos)])) ++pos;
  while (pos < n && IsEditSpace(text[size_t(pos)])) ++pos;
  return pos;
}

// The word (or the one delimiter) at `pos` with the spaces after it, as [first, second).
template <class Text>
std::pair<int, int> WordAt(const Text& text, int pos) {
  const int n = int(text.size());
  int a = pos, b = pos;
  if (pos < n && IsWordDelimiter(text[size_t(pos)])) {
    b = pos + 1;
  } else {
    while (a > 0 && !IsWordDelimiter(text[size_t(a - 1)])) --a;
    while (b < n && !IsWordDelimiter(text[size_t(b)])) ++b;
  }
  while (b < n && text[size_t(b)] == u' ') ++b;
  return {a, b};
}

// The commands typed as control characters (Ctrl+A, C, V, X, Z, Y).
enum class TEditCommand { None, SelectAll, Copy, Paste, Cut, Undo, Redo };
TEditCommand ControlCharCommand(Char c);
// Sends the clipboard and undo commands as their messages (WM_COPY ..., EM_REDO for Redo);
// false for SelectAll and None, which the edit handles itself.
bool SendEditCommand(HWND h, TEditCommand command);

// The caret of an edit: one pixel at 96 dpi, scaled with the window's density.
void CreateEditCaret(HWND h, int height);

// A character typed as two WM_CHAR halves becomes one text of two units; a lone half is
// dropped. Take answers the text to insert (empty while a high half waits).
class TSurrogateJoin {
 public:
  String Take(Char c);
  // Another character came between: a waiting half is dropped.
  void Reset() { FPending = 0; }

 private:
  Char FPending = 0;
};

// The IME composition shown at the caret. Handle answers true for the three composition
// messages, after which the edit repaints and places its caret.
class TImeComposition {
 public:
  bool Handle(UINT msg, LPARAM lp);
  const String& Text() const { return FText; }
  bool Empty() const { return FText.empty(); }
  void Clear() { FText.clear(); }

 private:
  String FText;
};

}  // namespace vcl

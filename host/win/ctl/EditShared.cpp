// The pieces the "EDIT" and "RICHEDIT50W" classes share (see EditShared.h).
#include "host/win/ctl/EditShared.h"

#include <algorithm>

#include "host/win/ctl/Edit.h"

namespace vcl {

// Spaces count as delimiters too, so the word moves in EditShared.h stop at a run of spaces just
// as at punctuation.
bool IsWordDelimiter(Char c) {
  return IsEditSpace(c) || c == u'.' || c == u',' || c == u';' || c == u':' || c == u'(' ||
         c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'"' ||
         c == u'/' || c == u'\\' || c == u'-' || c == u'+' || c == u'=' || c == u'!' || c == u'?';
}

// Ctrl+letter arrives in WM_CHAR as the letter's position in the alphabet, so Ctrl+A is 0x01,
// Ctrl+V 0x16 and Ctrl+Z 0x1A.
TEditCommand ControlCharCommand(Char c) {
  switch (c) {
    case 0x01: return TEditCommand::SelectAll;
    case 0x03: return TEditCommand::Copy;
    case 0x16: return TEditCommand::Paste;
    case 0x18: return TEditCommand::Cut;
    case 0x1A: return TEditCommand::Undo;
    case 0x19: return TEditCommand::Redo;
    default: return TEditCommand::None;
  }
}

bool SendEditCommand(HWND h, TEditCommand command) {
  constexpr UINT kRedo = WM_USER + 84;  // EM_REDO of the rich edit; the plain edit ignores it
  switch (command) {
    case TEditCommand::Copy: SendMessageW(h, WM_COPY, 0, 0); return true;
    case TEditCommand::Paste: SendMessageW(h, WM_PASTE, 0, 0); return true;
    case TEditCommand::Cut: SendMessageW(h, WM_CUT, 0, 0); return true;
    case TEditCommand::Undo: SendMessageW(h, WM_UNDO, 0, 0); return true;
    case TEditCommand::Redo: SendMessageW(h, kRedo, 0, 0); return true;
    default: return false;
  }
}

void CreateEditCaret(HWND h, int height) {
  // MulDiv rounds, so 192 dpi gives 2 pixels and 120 dpi gives 1 (1.25 rounded); the max keeps at
  // least one pixel.
  CreateCaret(h, nullptr, std::max(1, MulDiv(1, int(GetDpiForWindow(h)), 96)), height);
}

String TSurrogateJoin::Take(Char c) {
  if (IsHighSurrogate(c)) {
    // A second high half replaces a waiting one, so only the latest is kept.
    FPending = c;
    return {};
  }
  const Char high = FPending;
  // The waiting half is cleared before the check: a low half with none waiting yields an empty
  // text, and any other character drops a waiting high half.
  FPending = 0;
  if (IsLowSurrogate(c)) return high ? String{high, c} : String();
  return String(1, c);
}

bool TImeComposition::Handle(UINT msg, LPARAM lp) {
  switch (msg) {
    case WM_IME_STARTCOMPOSITION:
    // Both start and end empty the text, so nothing stays drawn at the caret once composing ends.
    case WM_IME_ENDCOMPOSITION: FText.clear(); return true;
    case WM_IME_COMPOSITION:
      // The composition string travels in lParam (a zero-terminated UTF-16 string).
      FText = lp ? String(reinterpret_cast<const Char*>(lp)) : String();
      return true;
    default: return false;
  }
}

}  // namespace vcl

// Reading and writing the rich edit's text through EM_STREAMIN / EM_STREAMOUT records (UTF-8
// or UTF-16 plain text; rich text format is refused with RICHEDIT_E_FORMAT), and finding text
// in its document.
#pragma once
#include "host/win/ctl/RichEdit.h"

namespace vcl {

class TRichDocument;

// Reads the whole stream into `text` (a leading byte-order mark dropped); false, with dwError
// set, for a format it does not read.
bool ReadEditStream(EDITSTREAM& es, WPARAM format, String& text);
// Writes `text` with paragraph ends as CR LF; answers the characters written.
LRESULT WriteEditStream(EDITSTREAM& es, WPARAM format, StringView text);
// EM_FINDTEXTEXW: the position of the match (also in chrgText), -1 when there is none.
LRESULT FindInDocument(const TRichDocument& doc, WPARAM flags, FINDTEXTEXW* ft);

}  // namespace vcl

// The rich edit's document: paragraphs of runs, replacing, copying and formatting (see
// RichEditDoc.h).
#include "host/win/ctl/RichEditDoc.h"

#include <algorithm>

namespace vcl {

namespace {
// Each of CR and LF counts as a paragraph break; Replace below folds a CR LF pair into one break.
bool IsBreakChar(Char c) { return c == u'\r' || c == u'\n'; }
}  // namespace

// A new document holds one empty paragraph whose single zero-length run uses the default format,
// so every later lookup finds at least one paragraph and one run.
TRichDocument::TRichDocument() { Reset(Intern(TRichFormat()), TRichPara()); }

int TRichDocument::Length() const {
  // The last paragraph has no break after it, so the length is its start plus its text. For
  // paragraphs "ab", "" and "cde" the starts are 0, 3 and 4, and the length is 7.
  EnsureStarts();
  return FStarts.back() + int(FParas.back().Text.size());
}

// Recomputes the cached paragraph starts lazily, only from FStartsValid onward. Touch lowers
// FStartsValid whenever a paragraph's text or count changes.
void TRichDocument::EnsureStarts() const {
  // The paragraph count changed since the last pass, so the cache is resized and the valid prefix
  // is cut to what still exists.
  if (FStarts.size() != FParas.size()) {
    FStarts.resize(FParas.size());
    FStartsValid = std::min(FStartsValid, FParas.size());
  }
  if (FStartsValid >= FParas.size()) return;
  // The pass resumes after the last valid start, counting each earlier paragraph's text plus one
  // position for its break.
  int at = FStartsValid == 0 ? 0 : FStarts[FStartsValid - 1] + int(FParas[FStartsValid - 1].Text.size()) + 1;
  for (size_t i = FStartsValid; i < FParas.size(); ++i) {
    FStarts[i] = at;
    at += int(FParas[i].Text.size()) + 1;
  }
  FStartsValid = FParas.size();
}

int TRichDocument::ParagraphStart(int i) const {
  EnsureStarts();
  // Out-of-range indices are clamped to the first or last paragraph.
  return FStarts[size_t(std::clamp(i, 0, int(FParas.size()) - 1))];
}

// Maps a document position to a paragraph and an offset in it. upper_bound finds the last start
// not above pos. With starts 0, 3, 4, position 2 gives (0, 2), which is the break after "ab", and
// position 3 gives (1, 0).
std::pair<int, int> TRichDocument::Locate(int pos) const {
  EnsureStarts();
  pos = std::clamp(pos, 0, Length());
  const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), pos);
  const int p = int(it - FStarts.begin()) - 1;
  return {p, pos - FStarts[size_t(p)]};
}

Char TRichDocument::operator[](size_t pos) const {
  const auto [p, o] = Locate(int(pos));
  const String& t = FParas[size_t(p)].Text;
  // An offset equal to the text size is the paragraph break, which reads as a CR.
  return size_t(o) < t.size() ? t[size_t(o)] : u'\r';
}

// Both ends are clamped, and b is never below a. Paragraph breaks come back as single CRs,
// matching the position count.
String TRichDocument::Text(int a, int b) const {
  const int n = Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  String r;
  r.reserve(size_t(b - a));
  auto [p, o] = Locate(a);
  for (int left = b - a; left > 0; ++p, o = 0) {
    const String& t = FParas[size_t(p)].Text;
    const int take = std::min(left, int(t.size()) - o);
    r.append(t, size_t(o), size_t(take));
    left -= take;
    // More is wanted past this paragraph's text, so its break is spent as one CR before moving on.
    if (left > 0) {
      r += u'\r';
      --left;
    }
  }
  return r;
}

// Formats are deduplicated by linear search and never removed, so an index, once handed out, stays
// valid for the life of the document.
int TRichDocument::Intern(const TRichFormat& f) {
  for (size_t i = 0; i < FFormats.size(); ++i)
    if (FFormats[i] == f) return int(i);
  FFormats.push_back(f);
  return int(FFormats.size()) - 1;
}

int TRichDocument::FormatAt(int pos) const {
  const auto [p, o] = Locate(pos);
  const TRichParagraph& para = FParas[size_t(p)];
  // Uses the character before pos, so typing continues the preceding format. At a paragraph start
  // it uses the first character instead.
  int at = std::max(0, o - 1), sum = 0;
  for (const TRichRun& r : para.Runs) {
    if (at < sum + r.Length) return r.Format;
    sum += r.Length;
  }
  // Only reached when the offset lies past every run, as in an empty paragraph; it then takes the
  // last run's format.
  return para.Runs.back().Format;
}

// Clears the document to one paragraph with a zero-length run. Index 0 is queued as dirty, and the
// whole starts cache is invalidated.
void TRichDocument::Reset(int format, const TRichPara& para) {
  FParas.assign(1, TRichParagraph());
  FParas[0].Runs.push_back({0, format});
  FParas[0].Para = para;
  FStartsValid = 0;
  FDirty.assign(1, 0);
  FMovedFrom = 0;
}

// Queues the paragraphs for TakeDirty and invalidates cached starts from first onward.
void TRichDocument::Touch(int first, int count) {
  for (int i = first; i < first + count; ++i) {
    FParas[size_t(i)].Dirty = true;
    FDirty.push_back(i);
  }
  FMovedFrom = std::min(FMovedFrom, first);
  FStartsValid = std::min(FStartsValid, size_t(first));
}

std::vector<int> TRichDocument::TakeDirty() {
  std::vector<int> d;
  d.swap(FDirty);
  std::sort(d.begin(), d.end());
  d.erase(std::unique(d.begin(), d.end()), d.end());
  // Queued indices can go stale after paragraphs are removed or the flag is cleared elsewhere.
  // Only existing paragraphs still flagged Dirty are reported, once each and in order.
  std::erase_if(d, [&](int i) { return i >= int(FParas.size()) || !FParas[size_t(i)].Dirty; });
  return d;
}

void TRichDocument::MarkAllDirty() { Touch(0, int(FParas.size())); }

// Merges equal neighbours and drops empty runs, keeping one in an empty paragraph.
void TRichDocument::Normalise(TRichParagraph& p) {
  std::vector<TRichRun> out;
  // Kept so that a paragraph left with no text keeps the format of its last run.
  const int last = p.Runs.empty() ? 0 : p.Runs.back().Format;
  for (const TRichRun& r : p.Runs) {
    if (r.Length == 0) continue;
    if (!out.empty() && out.back().Format == r.Format) out.back().Length += r.Length;
    else out.push_back(r);
  }
  if (out.empty()) out.push_back({0, last});
  p.Runs = std::move(out);
}

void TRichDocument::AppendRun(TRichParagraph& p, int length, int format) {
  // Extends the last run when the format matches, so runs built one character at a time stay
  // merged.
  if (!p.Runs.empty() && p.Runs.back().Format == format) p.Runs.back().Length += length;
  else p.Runs.push_back({length, format});
}

// Appends the runs of `from` covering its [a, b).
void TRichDocument::AppendRuns(TRichParagraph& p, const TRichParagraph& from, int a, int b) {
  int sum = 0;
  for (const TRichRun& r : from.Runs) {
    // Intersects run [sum, sum + Length) with [a, b). For example, a run [2, 6) against [4, 9)
    // yields 2 units.
    const int s = std::max(a, sum), e = std::min(b, sum + r.Length);
    if (e > s) AppendRun(p, e - s, r.Format);
    sum += r.Length;
  }
}

void TRichDocument::Replace(int a, int b, StringView text, int format) {
  TRichFragment f;
  // Every break inserted takes the paragraph format of the paragraph where the replacement starts.
  const TRichPara para = FParas[size_t(Locate(a).first)].Para;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsBreakChar(text[i])) {
      // A CR LF pair, a lone CR and a lone LF each become one break. So "x\r\ny" becomes "x\ry"
      // with one paragraph entry.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      f.Text += u'\r';
      f.Paras.push_back(para);
    } else {
      f.Text += text[i];
    }
  }
  if (!f.Text.empty()) f.Runs.push_back({int(f.Text.size()), format});
  Paste(a, b, f);
  // An emptied paragraph keeps typing in the format asked for.
  const auto [p, o] = Locate(a + int(f.Text.size()));
  (void)o;
  TRichParagraph& at = FParas[size_t(p)];
  // The paragraph holding the end of the insert has no text, for example after a deletion, so it
  // is given the requested format for typing to continue in.
  if (at.Text.empty()) at.Runs.assign(1, {0, format});
}

// The fragment's runs also cover each break with one unit, in the format of that paragraph's last
// run. Paras has one entry per break, and LastPara holds the format of the paragraph at b.
TRichFragment TRichDocument::Copy(int a, int b) const {
  TRichFragment f;
  const int n = Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  f.Text = Text(a, b);
  auto [pa, oa] = Locate(a);
  const auto [pb, ob] = Locate(b);
  TRichParagraph acc;
  for (int p = pa; p <= pb; ++p) {
    const TRichParagraph& para = FParas[size_t(p)];
    const int s = p == pa ? oa : 0;
    const int e = p == pb ? ob : int(para.Text.size());
    AppendRuns(acc, para, s, e);
    if (p < pb) {
      AppendRun(acc, 1, para.Runs.back().Format);
      f.Paras.push_back(para.Para);
    }
  }
  f.Runs = std::move(acc.Runs);
  f.LastPara = FParas[size_t(pb)].Para;
  return f;
}

TRichFragment TRichDocument::Export(int a, int b) const {
  TRichFragment f = Copy(a, b);
  // Carries the format table so the run indices can be interned into another document by Paste.
  f.Formats = FFormats;
  return f;
}

void TRichDocument::Paste(int a, int b, const TRichFragment& given) {
  TRichFragment mapped;
  // A fragment with its own table has each run index re-interned here; an index outside that table
  // falls back to format 0. A fragment without a table already uses this document's indices.
  if (!given.Formats.empty()) {
    mapped = given;
    mapped.Formats.clear();
    for (TRichRun& r : mapped.Runs)
      r.Format = size_t(r.Format) < given.Formats.size() ? Intern(given.Formats[size_t(r.Format)]) : 0;
  }
  const TRichFragment& frag = given.Formats.empty() ? given : mapped;
  const int n = Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  const auto [pa, oa] = Locate(a);
  const auto [pb, ob] = Locate(b);
  const TRichParagraph& first = FParas[size_t(pa)];
  const TRichParagraph& last = FParas[size_t(pb)];
  std::vector<TRichParagraph> fresh;
  TRichParagraph cur;
  // Rebuilds the affected range as fresh paragraphs: the head of the first before oa, the
  // fragment's characters, then the tail of the last after ob. Pasting "a\rb" at offset 1 of "xyz"
  // yields "xa" and "byz".
  cur.Text = first.Text.substr(0, size_t(oa));
  AppendRuns(cur, first, 0, oa);
  // The format an emptied paragraph keeps: that of the text it lost.
  int lastFormat = FormatAt(a);
  size_t i = 0, paraIndex = 0;
  for (const TRichRun& r : frag.Runs) {
    // The i bound stops runs that claim more units than the fragment has text.
    for (int k = 0; k < r.Length && i < frag.Text.size(); ++k, ++i) {
      const Char c = frag.Text[i];
      lastFormat = r.Format;
      if (c == u'\r') {
        if (cur.Runs.empty()) cur.Runs.push_back({0, r.Format});
        // A break beyond the fragment's Paras list takes the first paragraph's format.
        cur.Para = paraIndex < frag.Paras.size() ? frag.Paras[paraIndex] : first.Para;
        ++paraIndex;
        Normalise(cur);
        fresh.push_back(std::move(cur));
        cur = TRichParagraph();
      } else {
        cur.Text += c;
        AppendRun(cur, 1, r.Format);
      }
    }
  }
  cur.Text += last.Text.substr(size_t(ob));
  AppendRuns(cur, last, ob, int(last.Text.size()));
  if (cur.Runs.empty()) cur.Runs.push_back({0, lastFormat});
  // The closing paragraph takes LastPara when the fragment has one, otherwise the format of the
  // paragraph whose tail it keeps.
  cur.Para = frag.LastPara ? *frag.LastPara : last.Para;
  Normalise(cur);
  fresh.push_back(std::move(cur));
  const int removed = pb - pa + 1;
  const int added = int(fresh.size());
  FParas.erase(FParas.begin() + pa, FParas.begin() + pb + 1);
  FParas.insert(FParas.begin() + pa, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  // Indices of dirty paragraphs after the change move with it.
  if (added != removed)
    for (int& d : FDirty)
      if (d > pb) d += added - removed;
  Touch(pa, added);
}

TRichFormat TRichDocument::Merge(TRichFormat base, DWORD mask, const TRichFormat& with) {
  constexpr DWORD kFlags = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
  // Only the flag bits named in the mask are copied from with; other flags keep base's values.
  base.Effects = (base.Effects & ~(mask & kFlags)) | (with.Effects & mask & kFlags);
  if (mask & CFM_BOLD) base.Weight = (with.Effects & CFE_BOLD) ? 700 : 400;
  // This runs after the CFM_BOLD step, so an explicit weight wins when both are set. Weights of
  // 600 or more count as bold.
  if (mask & CFM_WEIGHT) {
    base.Weight = std::clamp<WORD>(with.Weight, 1, 1000);
    base.Effects = base.Weight >= 600 ? base.Effects | CFE_BOLD : base.Effects & ~CFE_BOLD;
  }
  if (mask & CFM_COLOR) {
    base.Color = with.Color;
    base.Effects = (base.Effects & ~CFE_AUTOCOLOR) | (with.Effects & CFE_AUTOCOLOR);
  }
  if (mask & CFM_BACKCOLOR) {
    base.BackColor = with.BackColor;
    base.Effects = (base.Effects & ~CFE_AUTOBACKCOLOR) | (with.Effects & CFE_AUTOBACKCOLOR);
  }
  // Heights are in twips. A height of zero or less is ignored, and others are clamped to 20
  // through 32760, which is 1 to 1638 points. An empty face name is ignored too.
  if ((mask & CFM_SIZE) && with.Height > 0) base.Height = std::clamp(with.Height, 20, 1638 * 20);
  if ((mask & CFM_FACE) && !with.Face.empty()) base.Face = with.Face;
  if (mask & CFM_CHARSET) base.CharSet = with.CharSet;
  return base;
}

// Splits runs at the range ends. For a 10-unit run and the range [3, 6), the result is 3 units in
// the old format, 3 merged, then 4 in the old format.
void TRichDocument::ApplyFormat(int a, int b, DWORD mask, const TRichFormat& f) {
  const auto [pa, oa] = Locate(a);
  const auto [pb, ob] = Locate(b);
  for (int p = pa; p <= pb; ++p) {
    TRichParagraph& para = FParas[size_t(p)];
    const int s = p == pa ? oa : 0;
    const int e = p == pb ? ob : int(para.Text.size());
    if (para.Text.empty()) {
      // An empty paragraph inside the range (or the whole of it) takes the format too.
      if (a < b || pa == pb) para.Runs.assign(1, {0, Intern(Merge(Format(para.Runs[0].Format), mask, f))});
    } else if (e > s) {
      std::vector<TRichRun> out;
      int sum = 0;
      for (const TRichRun& r : para.Runs) {
        const int rs = sum, re = sum + r.Length;
        sum = re;
        const int cs = std::max(rs, s), ce = std::min(re, e);
        if (ce <= cs) {
          out.push_back(r);
          continue;
        }
        if (cs > rs) out.push_back({cs - rs, r.Format});
        out.push_back({ce - cs, Intern(Merge(Format(r.Format), mask, f))});
        if (re > ce) out.push_back({re - ce, r.Format});
      }
      para.Runs = std::move(out);
      Normalise(para);
    } else {
      // Paragraphs with no overlap are left untouched and are not marked dirty.
      continue;
    }
    Touch(p, 1);
  }
}

namespace {
// Returns the mask of fields equal in both formats. Colours compare equal when both are automatic,
// or when neither is and the values match.
DWORD SameFields(const TRichFormat& x, const TRichFormat& y) {
  DWORD m = 0;
  for (DWORD bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED})
    if ((x.Effects & bit) == (y.Effects & bit)) m |= bit;
  if (x.Weight == y.Weight) m |= CFM_WEIGHT;
  if ((x.Effects & CFE_AUTOCOLOR) == (y.Effects & CFE_AUTOCOLOR) &&
      ((x.Effects & CFE_AUTOCOLOR) || x.Color == y.Color))
    m |= CFM_COLOR;
  if ((x.Effects & CFE_AUTOBACKCOLOR) == (y.Effects & CFE_AUTOBACKCOLOR) &&
      ((x.Effects & CFE_AUTOBACKCOLOR) || x.BackColor == y.BackColor))
    m |= CFM_BACKCOLOR;
  if (x.Height == y.Height) m |= CFM_SIZE;
  if (x.Face == y.Face) m |= CFM_FACE;
  if (x.CharSet == y.CharSet) m |= CFM_CHARSET;
  return m;
}
}  // namespace

// same starts with every kept field and is narrowed by each run overlapping [a, b). A collapsed
// range reports the typing format at a with all fields the same.
TRichFormat TRichDocument::ReadFormat(int a, int b, DWORD& same) const {
  same = CFM_KEPT;
  if (a >= b) return Format(FormatAt(a));
  const auto [pa, oa] = Locate(a);
  const auto [pb, ob] = Locate(b);
  const TRichFormat* firstFormat = nullptr;
  for (int p = pa; p <= pb; ++p) {
    const TRichParagraph& para = FParas[size_t(p)];
    const int s = p == pa ? oa : 0;
    const int e = p == pb ? ob : int(para.Text.size());
    int sum = 0;
    for (const TRichRun& r : para.Runs) {
      const int rs = sum, re = sum + r.Length;
      sum = re;
      if (std::min(re, e) <= std::max(rs, s)) continue;
      const TRichFormat& f = Format(r.Format);
      // Pointing into FFormats is fine here because this const pass never interns, so the table
      // cannot grow and move.
      if (!firstFormat) firstFormat = &f;
      else same &= SameFields(*firstFormat, f);
    }
  }
  return firstFormat ? *firstFormat : Format(FormatAt(a));
}

// Runs whose formats became equal are merged by Normalise, and only changed paragraphs are marked
// dirty.
void TRichDocument::RemapFormat(int from, int to) {
  for (int p = 0; p < int(FParas.size()); ++p) {
    TRichParagraph& para = FParas[size_t(p)];
    bool touched = false;
    for (TRichRun& r : para.Runs)
      if (r.Format == from) {
        r.Format = to;
        touched = true;
      }
    if (!touched) continue;
    Normalise(para);
    Touch(p, 1);
  }
}

void TRichDocument::ApplyPara(int first, int last, DWORD mask, const TRichPara& pf) {
  for (int p = first; p <= last; ++p) {
    TRichPara& d = FParas[size_t(p)].Para;
    // Alignment is clamped into PFA_LEFT through PFA_JUSTIFY. Indents and spacing are kept
    // non-negative, while Offset may be negative.
    if (mask & PFM_ALIGNMENT) d.Alignment = std::clamp<WORD>(pf.Alignment, PFA_LEFT, PFA_JUSTIFY);
    if (mask & PFM_STARTINDENT) d.StartIndent = std::max(0, pf.StartIndent);
    // Adds to the current start indent; if PFM_STARTINDENT is set as well, the sum is taken after
    // that indent was set.
    if (mask & PFM_OFFSETINDENT) d.StartIndent = std::max(0, d.StartIndent + pf.StartIndent);
    if (mask & PFM_RIGHTINDENT) d.RightIndent = std::max(0, pf.RightIndent);
    if (mask & PFM_OFFSET) d.Offset = pf.Offset;
    if (mask & PFM_SPACEBEFORE) d.SpaceBefore = std::max(0, pf.SpaceBefore);
    if (mask & PFM_SPACEAFTER) d.SpaceAfter = std::max(0, pf.SpaceAfter);
    Touch(p, 1);
  }
}

// Returns the first paragraph's format. same keeps only the fields every paragraph through last
// shares with it.
TRichPara TRichDocument::ReadPara(int first, int last, DWORD& same) const {
  same = PFM_KEPT;
  const TRichPara& f = FParas[size_t(first)].Para;
  for (int p = first + 1; p <= last; ++p) {
    const TRichPara& o = FParas[size_t(p)].Para;
    if (o.Alignment != f.Alignment) same &= ~PFM_ALIGNMENT;
    if (o.StartIndent != f.StartIndent) same &= ~PFM_STARTINDENT;
    if (o.RightIndent != f.RightIndent) same &= ~PFM_RIGHTINDENT;
    if (o.Offset != f.Offset) same &= ~PFM_OFFSET;
    if (o.SpaceBefore != f.SpaceBefore) same &= ~PFM_SPACEBEFORE;
    if (o.SpaceAfter != f.SpaceAfter) same &= ~PFM_SPACEAFTER;
  }
  return f;
}

}  // namespace vcl

/*
 * Keeps an ordered list of strings, each paired with an object pointer, and converts it to and
 * from line text, delimited text, UTF-8 or UTF-16 streams and the streamed "Strings" list
 * property. TStrings builds every operation from a few virtual primitives (Count, Strings, Insert,
 * Delete, Clear, Objects and SetObjects), so a descendant only supplies storage. TStringList
 * stores pairs in a vector and adds sorting with binary search, duplicate rules, optional
 * ownership of the objects and change notifications. BeginUpdate and EndUpdate share a nesting
 * counter: while it is nonzero TStringList suppresses per-edit notifications, and the outermost
 * pair sends one OnChanging and one OnChange through SetUpdateState.
 */
#include "host/classes/StringList.h"

#include <algorithm>
#include <numeric>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/Streams.h"

namespace vcl {

const TClass TStrings::Class = TClass::Define<TStrings, TPersistent>(u"TStrings");
const TClass TStringList::Class = TClass::Define<TStringList, TStrings>(u"TStringList");

namespace {
[[noreturn]] void SortedListError() { throw EStringListError("Operation not allowed on sorted list"); }

// Items that contain the quote, the delimiter or (when not strict) any character up to space are
// wrapped in quotes with inner quotes doubled; with ',' and '"', the lines `a b` and `x"y` give
// `"a b","x""y"`.
String GetDelimited(const TStrings& list, Char delimiter, Char quote, bool strict) {
  int count = list.Count();
  // A lone empty line becomes two quote characters, which SetDelimited reads back as one empty
  // item; an empty result would instead read back as no lines at all.
  if (count == 1 && list.Strings(0).empty()) return String(2, quote);
  String result;
  for (int i = 0; i < count; ++i) {
    String s = list.Strings(i);
    bool needsQuotes = std::any_of(s.begin(), s.end(), [&](Char c) {
      return c == quote || c == delimiter || (!strict && c <= u' ');
    });
    if (needsQuotes) {
      String q(1, quote);
      for (Char c : s) {
        q += c;
        if (c == quote) q += c;
      }
      s = q + quote;
    }
    if (i) result += delimiter;
    result += s;
  }
  return result;
}

void SetDelimited(TStrings& list, StringView text, Char delimiter, Char quote, bool strict) {
  // Blanks are the code units 1 to 32, so a NUL is not skipped as padding.
  auto blank = [](Char c) { return c >= 1 && c <= u' '; };
  list.BeginUpdate();
  // The guard calls EndUpdate even when Add throws, so the update counter stays balanced.
  TFinally updated([&list] { list.EndUpdate(); });
  list.Clear();
  size_t p = 0, n = text.size();
  // Returns 0 past the end, so the look-ahead at p + 1 needs no separate bounds check.
  auto at = [&](size_t i) { return i < n ? text[i] : Char(0); };
  if (!strict)
    while (p < n && blank(text[p])) ++p;
  while (p < n) {
    String s;
    // Quoted item: a doubled quote adds one quote and a single quote closes it, so `"x""y",z`
    // gives `x"y` and `z`; an unclosed quote runs to the end of the text.
    if (text[p] == quote) {
      ++p;
      while (p < n) {
        if (text[p] == quote) {
          if (at(p + 1) != quote) {
            ++p;
            break;
          }
          ++p;
        }
        s += text[p++];
      }
    } else {
      size_t start = p;
      while (p < n && text[p] != delimiter && (strict || text[p] > u' ')) ++p;
      s = String(text.substr(start, p - start));
    }
    list.Add(s);
    if (!strict)
      while (p < n && blank(text[p])) ++p;
    // Consumes one delimiter and, unless strict, the blanks after it.
    if (at(p) == delimiter) {
      // A delimiter that is the last character adds a final empty item: `a,` gives `a` and an
      // empty line; without this the loop would end after `a`.
      if (p + 1 == n) list.Add(u"");
      do {
        ++p;
      } while (!strict && p < n && blank(text[p]));
    }
  }
}
}  // namespace

// ---- TStrings ----

void TStrings::IndexError(int index) {
  throw EStringListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

// Replaces the line by deleting and reinserting it with the same object; the update bracket makes
// observers see a single change.
void TStrings::SetStrings(int index, StringView value) {
  TObject* obj = Objects(index);
  BeginUpdate();
  Delete(index);
  InsertObject(index, value, obj);
  EndUpdate();
}

// Relies on the descendant's Insert and then SetObjects; the base SetObjects does nothing, so a
// descendant without object storage discards obj.
void TStrings::InsertObject(int index, StringView s, TObject* obj) {
  Insert(index, s);
  SetObjects(index, obj);
}

int TStrings::Add(StringView s) { return AddObject(s, nullptr); }

int TStrings::AddObject(StringView s, TObject* obj) {
  int index = Count();
  InsertObject(index, s, obj);
  return index;
}

// Copies each line together with its object pointer, inside one update bracket.
void TStrings::AddStrings(TStrings* strings) {
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  for (int i = 0; i < strings->Count(); ++i) AddObject(strings->Strings(i), strings->Objects(i));
}

// Uses only the virtual getters and setters, so it works for any descendant that stores strings
// and objects.
void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  String s1 = Strings(index1);
  TObject* o1 = Objects(index1);
  SetStrings(index1, Strings(index2));
  SetObjects(index1, Objects(index2));
  SetStrings(index2, s1);
  SetObjects(index2, o1);
  EndUpdate();
}

// Only newIndex is checked here; because newIndex is below Count() before Delete, it is at most
// Count() afterwards and stays a valid insert position, leaving the item at newIndex.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (newIndex < 0 || newIndex >= Count()) IndexError(newIndex);
  BeginUpdate();
  String s = Strings(curIndex);
  TObject* obj = Objects(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, obj);
  EndUpdate();
}

int TStrings::IndexOf(StringView s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), s) == 0) return i;
  return -1;
}

// Lines without a separator never match, and the name is the text before the first separator, so
// `a=b=c` has the name `a`.
int TStrings::IndexOfName(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    String s = Strings(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != String::npos && CompareStrings(StringView(s).substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == obj) return i;
  return -1;
}

// Compares with exact string inequality rather than CompareStrings, and ignores the objects.
bool TStrings::Equals(TStrings* strings) const {
  if (!strings || strings->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Strings(i) != strings->Strings(i)) return false;
  return true;
}

// Returns empty both for a line with no separator and for one such as `=x`.
String TStrings::Names(int index) const {
  String s = Strings(index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(StringView name) const {
  int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

// SetValues("k", "v") adds or replaces the line `k=v`; an empty value removes the line, if it
// exists, instead.
void TStrings::SetValues(StringView name, StringView value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    String line = String(name) + FNameValueSeparator + String(value);
    if (i < 0) Add(line);
    else SetStrings(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

String TStrings::ValueFromIndex(int index) const {
  String s = Strings(index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

// A negative index first appends an empty line, whose name is empty, so SetValueFromIndex(-1, "v")
// adds the line `=v`.
void TStrings::SetValueFromIndex(int index, StringView value) {
  if (!value.empty()) {
    if (index < 0) index = Add(u"");
    SetStrings(index, Names(index) + FNameValueSeparator + String(value));
  } else if (index >= 0) {
    Delete(index);
  }
}

// Every line, the last included, is followed by LineBreak: the lines `a` and `b` give `a\r\nb\r\n`
// with the default break.
String TStrings::Text() const {
  String result;
  for (int i = 0; i < Count(); ++i) result += Strings(i) + FLineBreak;
  return result;
}

// CRLF counts as one break and a lone CR or LF as one each, so `a\r\n\r\nb` gives `a`, an empty
// line and `b`, while a trailing break adds no empty line.
void TStrings::SetText(StringView value) {
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  Clear();
  size_t p = 0;
  while (p < value.size()) {
    size_t start = p;
    while (p < value.size() && value[p] != u'\r' && value[p] != u'\n') ++p;
    Add(value.substr(start, p - start));
    if (p < value.size() && value[p] == u'\r') ++p;
    if (p < value.size() && value[p] == u'\n') ++p;
  }
}

String TStrings::DelimitedText() const { return GetDelimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(StringView value) { SetDelimited(*this, value, FDelimiter, FQuoteChar, FStrictDelimiter); }
// Fixes ',' and '"' but still honours StrictDelimiter.
String TStrings::CommaText() const { return GetDelimited(*this, u',', u'"', FStrictDelimiter); }
void TStrings::SetCommaText(StringView value) { SetDelimited(*this, value, u',', u'"', FStrictDelimiter); }

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // Surplus EndUpdate calls at a zero count are ignored.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TStrings*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning to itself must stop here, because Clear would empty the source before AddStrings
  // copies it.
  if (other == this) return;
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  Clear();
  FDelimiter = other->FDelimiter;
  FQuoteChar = other->FQuoteChar;
  FNameValueSeparator = other->FNameValueSeparator;
  FStrictDelimiter = other->FStrictDelimiter;
  FLineBreak = other->FLineBreak;
  AddStrings(other);
}

// On read the list is cleared and refilled line by line; on write each line becomes one string in
// a list value. The hasData flag, Count() > 0, is taken when DefineProperties runs, so an empty
// list is not written.
void TStrings::DefineProperties(TFiler* filer) {
  filer->DefineProperty(
      u"Strings",
      [this](TReader& reader) {
        reader.ReadListBegin();
        BeginUpdate();
        TFinally updated([this] { EndUpdate(); });
        Clear();
        while (!reader.EndOfList()) Add(reader.ReadString());
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(Strings(i));
        writer.WriteListEnd();
      },
      Count() > 0);
}

void TStrings::LoadFromStream(TStream* stream) {
  std::string bytes;
  char buffer[65536];
  // Reads the whole stream into memory in 64 KiB chunks before decoding.
  for (Int64 n; (n = stream->Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  auto utf16 = [&](size_t from, bool bigEndian) {
    String s;
    // The i + 1 bound drops an odd trailing byte; with little-endian order the bytes 41 00 give
    // (0x00 << 8) | 0x41 = 0x41.
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
      auto a = static_cast<Byte>(bytes[i]), b = static_cast<Byte>(bytes[i + 1]);
      s += static_cast<Char>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return s;
  };
  String text;
  // A UTF-16 byte-order mark selects little- or big-endian decoding, a UTF-8 mark is stripped, and
  // anything else is read as UTF-8.
  if (bytes.starts_with("\xFF\xFE")) text = utf16(2, false);
  else if (bytes.starts_with("\xFE\xFF")) text = utf16(2, true);
  else text = Utf8ToString(bytes.starts_with("\xEF\xBB\xBF") ? std::string_view(bytes).substr(3) : bytes);
  SetText(text);
}

void TStrings::SaveToStream(TStream* stream) const {
  // Written as UTF-8 without a byte-order mark, with the LineBreak after the last line included.
  std::string bytes = StringToUtf8(Text());
  stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TStrings::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const String& fileName) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

int TStrings::CompareStrings(StringView s1, StringView s2) const {
  return detail::CompareTextIgnoreCase(s1, s2);
}

// ---- TStringList ----

TStringList::~TStringList() {
  FOnChange = nullptr;
  FOnChanging = nullptr;
  // Owned objects are deleted together with the list.
  if (FOwnsObjects)
    for (TItem& item : FList) delete item.Obj;
}

void TStringList::Check(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

// Returns a copy; StringAt avoids it.
String TStringList::Strings(int index) const { return StringAt(index); }

const String& TStringList::StringAt(int index) const {
  Check(index);
  return FList[static_cast<size_t>(index)].S;
}

void TStringList::SetStrings(int index, StringView value) {
  // A sorted list refuses in-place edits, since the new value could break the order.
  if (FSorted) SortedListError();
  Check(index);
  Changing();
  FList[static_cast<size_t>(index)].S = String(value);
  Changed();
}

TObject* TStringList::Objects(int index) const {
  Check(index);
  return FList[static_cast<size_t>(index)].Obj;
}

void TStringList::SetObjects(int index, TObject* value) {
  Check(index);
  Changing();
  FList[static_cast<size_t>(index)].Obj = value;
  Changed();
}

// An unsorted list appends without checking duplicates. A sorted one uses Find's insertion point:
// adding `b` to `a,c` inserts at 1; for an equal string dupIgnore returns the existing index,
// dupError throws, and dupAccept inserts before the first equal item.
int TStringList::AddObject(StringView s, TObject* obj) {
  int index = Count();
  if (FSorted && Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::InsertObject(int index, StringView s, TObject* obj) {
  if (FSorted) SortedListError();
  // Count() itself is allowed, which appends.
  if (index < 0 || index > Count()) IndexError(index);
  InsertItem(index, s, obj);
}

void TStringList::InsertItem(int index, StringView s, TObject* obj) {
  Changing();
  FList.insert(FList.begin() + index, TItem{String(s), obj});
  Changed();
}

void TStringList::Delete(int index) {
  Check(index);
  Changing();
  // The object pointer is taken before erase invalidates the item and is deleted only when the
  // list owns it.
  TObject* obj = FList[static_cast<size_t>(index)].Obj;
  FList.erase(FList.begin() + index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  // An empty list sends no notifications.
  if (FList.empty()) return;
  Changing();
  // Swapping FList out first means the list is already empty while the owned objects are being
  // deleted.
  std::vector<TItem> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (TItem& item : old) delete item.Obj;
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  if (FSorted) SortedListError();
  Check(index1);
  Check(index2);
  Changing();
  std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (FSorted) SortedListError();
  Check(curIndex);
  Check(newIndex);
  if (curIndex == newIndex) return;
  Changing();
  auto first = FList.begin();
  // Rotation shifts the items between the two positions by one: on `a,b,c,d`, Move(1, 3) gives
  // `a,c,d,b` and Move(3, 1) gives `a,d,b,c`.
  if (curIndex < newIndex) std::rotate(first + curIndex, first + curIndex + 1, first + newIndex + 1);
  else std::rotate(first + newIndex, first + curIndex, first + curIndex + 1);
  Changed();
}

int TStringList::IndexOf(StringView s) const {
  // A sorted list uses binary search, which finds the first item that compares equal.
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// partition_point returns the first item not less than s, which is right only when the list is
// ordered by this same CompareStrings; searching for `d` in `a,c,e` sets index 2 and returns
// false.
bool TStringList::Find(StringView s, int& index) const {
  auto it = std::partition_point(FList.begin(), FList.end(),
                                 [&](const TItem& item) { return CompareStrings(item.S, s) < 0; });
  index = static_cast<int>(it - FList.begin());
  return it != FList.end() && CompareStrings(it->S, s) == 0;
}

void TStringList::CustomSort(int (*compare)(TStringList* list, int index1, int index2)) {
  if (Count() < 2) return;
  Changing();
  std::vector<int> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  // The permutation of indices is sorted while FList is untouched, so compare can read items by
  // their original index; stable_sort keeps equal items in their order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(std::move(FList[static_cast<size_t>(i)]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, int a, int b) {
    return list->CompareStrings(list->FList[static_cast<size_t>(a)].S, list->FList[static_cast<size_t>(b)].S);
  });
}

// Turning sorting on sorts immediately; turning it off keeps the current order.
void TStringList::SetSorted(bool value) {
  if (value == FSorted) return;
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  FCaseSensitive = value;
  // The order depends on the case rule, so a sorted list is resorted.
  if (FSorted) Sort();
}

int TStringList::CompareStrings(StringView s1, StringView s2) const {
  // Case-sensitive comparison is ordinal on code units.
  if (FCaseSensitive) return s1 < s2 ? -1 : s1 > s2 ? 1 : 0;
  return detail::CompareTextIgnoreCase(s1, s2);
}

void TStringList::Changed() {
  // Suppressed inside an update bracket; the outermost EndUpdate sends the single notification
  // through SetUpdateState.
  if (UpdateCount() == 0) FOnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) FOnChanging(this);
}

// BeginUpdate calls this before raising the count and EndUpdate after lowering it to zero, so the
// count is zero here and Changing and Changed do notify.
void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing();
  else Changed();
}

}  // namespace vcl

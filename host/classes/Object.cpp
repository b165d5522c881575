/*
 * Implements the root class metadata and its tree queries, the destroying delete, a process-wide
 * list of registered classes, and the case folding and letter test behind identifier names.
 * RegisterClass, GetClass, FindClass and ForEachRegisteredClass all share the one vector returned
 * by Registry(), searched linearly. Names match through Fold, so registration and lookup agree on
 * which names are the same.
 */
#include "host/classes/Object.h"
#include "host/classes/ClassRegistry.h"
#include "host/classes/Ident.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace vcl {

// No parent, so every InheritsFrom walk ends here.
const TClass TObject::Class(u"TObject", nullptr);

std::uint64_t detail::NextCallableId() noexcept {
  static std::atomic<std::uint64_t> last{0};
  // The counter starts at 0 and is pre-incremented, so the first id handed out is 1, leaving 0 for
  // an event with no callable.
  return ++last;
}

bool TClass::InheritsFrom(const TClass* ancestor) const {
  for (const TClass* c = this; c; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

bool TClass::ClassNameIs(StringView name) const { return detail::SameTextIgnoreCase(FName, name); }

TObject* TClass::Create(TObject* arg) const {
  if (!FCreate) throw EInvalidOperation(u"Cannot create an instance of " + String(FName));
  return FCreate(arg);
}

void* TObject::operator new(std::size_t size) { return ::operator new(size); }

void TObject::operator delete(void* block) noexcept { ::operator delete(block); }

void TObject::operator delete(TObject* p, std::destroying_delete_t) {
  // Give the complete object a last look (components mark themselves destroying and tell
  // their owned components), then destroy and free it from its most derived address.
  void* block = dynamic_cast<void*>(p);
  // Runs before the destructor chain, while virtual calls still reach the most derived class.
  p->BeforeDestruction();
  p->~TObject();
  TObject::operator delete(block);
}

// ---- registry ----

namespace {
std::vector<const TClass*>& Registry() {
  // Built on first call, so registration from another file's static initialiser finds it ready.
  static std::vector<const TClass*> classes;
  return classes;
}

const TClass* Lookup(StringView name) {
  for (const TClass* c : Registry())
    if (c->ClassNameIs(name)) return c;
  return nullptr;
}
}  // namespace

void RegisterClass(const TClass* c) {
  // Also walks the ancestors: an ancestor already registered as this same object is skipped and
  // the walk goes on to its parent.
  for (; c; c = c->ClassParent()) {
    const TClass* known = Lookup(c->ClassName());
    if (known == c) continue;
    // Classes pushed before the throw stay registered.
    if (known) throw EFilerError(u"A class named " + String(c->ClassName()) + u" already exists");
    Registry().push_back(c);
  }
}

void RegisterClasses(std::initializer_list<const TClass*> classes) {
  for (const TClass* c : classes) RegisterClass(c);
}

void UnRegisterClass(const TClass* c) {
  auto& r = Registry();
  // Removes only c itself; ancestors it brought in stay.
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

const TClass* GetClass(StringView name) { return Lookup(name); }

void ForEachRegisteredClass(void (*visit)(const TClass* c, void* data), void* data) {
  const std::vector<const TClass*> classes = Registry();  // a visit may register more
  for (const TClass* c : classes) visit(c, data);
}

const TClass* FindClass(StringView name) {
  if (const TClass* c = Lookup(name)) return c;
  throw EClassNotFound(u"Class " + String(name) + u" not found");
}

// ---- identifiers ----

namespace detail {
namespace {
char32_t Fold(char32_t c) {
  if (c >= u'a' && c <= u'z') return c - 32;
  if (c < 0x80) return c;
  // Lower-case Latin-1 sits 32 above its capital, e.g. 0xE9 folds to 0xC9; 0xF7 has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic
  // 0x450–0x45F fold to 0x400–0x40F.
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}
}  // namespace

int CompareTextIgnoreCase(StringView a, StringView b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char32_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // On an equal prefix the shorter name sorts first.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
}  // namespace detail

bool IsIdentLetter(Char c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;  // ª µ º; the rest are symbols
  if (c == 0xD7 || c == 0xF7) return false;                   // × ÷
  if (c >= 0x2000 && c <= 0x206F) return false;               // spaces, punctuation, bidi marks
  if (c >= 0x3000 && c <= 0x303F) return false;               // ideographic space, punctuation
  if (c == 0xFEFF || c >= 0xFFF0) return false;
  return true;
}

bool IsValidIdent(StringView s) {
  // A digit may follow the first character but never be it.
  if (s.empty() || !IsIdentLetter(s[0])) return false;
  for (Char c : s)
    if (!IsIdentLetter(c) && !(c >= u'0' && c <= u'9')) return false;
  return true;
}

}  // namespace vcl

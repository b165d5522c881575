// TCustomImageList and TChangeLink.
#include "host/graphics/ImgList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/gdi/Codecs.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/GraphicsInternal.h"
#include "host/rtl/Assert.h"
#include "host/rtl/ScopeGuards.h"

namespace vcl {

using graphics_detail::BitmapWords;
using graphics_detail::TImageCell;
using graphics_detail::TTempImage;

// ---- image cells ------------------------------------------------------------------------------

namespace graphics_detail {

// Makes a 1-bit DIB section of w x h with the top row first (the height is negative);
// ExtractImageCell copies mask rows into it byte for byte.
HBITMAP CreateMonoDib(int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = 1;
  bi.bmiColors[1] = {255, 255, 255, 0};
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr);
}

// Frees whichever bitmaps were made, so a cell whose extraction failed halfway (image made, mask
// not) still releases what it holds.
TImageCell::~TImageCell() {
  if (Image) DeleteObject(Image);
  if (Mask) DeleteObject(Mask);
}

// Copies image `index` out of the list's shared bitmap into a 32-bit DIB of its own and, when the
// list has a mask, into a 1-bit DIB. False when the list gives no info, its words cannot be read
// or a DIB cannot be made; the cell may then hold part of the result.
bool ExtractImageCell(HIMAGELIST list, int index, TImageCell& cell) {
  IMAGEINFO info;
  if (!ImageList_GetImageInfo(list, index, &info) || !info.hbmImage) return false;
  int w = info.rcImage.Width(), h = info.rcImage.Height();
  int stride;
  // stride is in 32-bit words. Row y of the image is list row rcImage.Top + y from column
  // rcImage.Left: with Left 32, Top 0 and stride 64, row 2 starts at word 2 * 64 + 32 = 160.
  const std::uint32_t* px = BitmapWords(info.hbmImage, stride);
  if (!px) return false;
  std::uint32_t* bits = nullptr;
  cell.Image = CreateDIB32(w, h, reinterpret_cast<void**>(&bits));
  if (!cell.Image) return false;
  // Stride counts bytes; dividing by 4 gives words for the uint32 pointer.
  int outStride = cell.Image->Stride / 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(bits + size_t(y) * outStride,
                px + size_t(info.rcImage.Top + y) * stride + info.rcImage.Left, size_t(w) * 4);
  if (info.hbmMask) {
    cell.Mask = CreateMonoDib(w, h);
    if (!cell.Mask) return false;
    // Only the bytes that cover the image width are copied: w 16 gives 2 bytes, w 20 gives (20 +
    // 7) / 8 = 3.
    size_t bytes = size_t((w + 7) / 8);
    for (int y = 0; y < h; ++y)
      std::memcpy(BitmapRow(cell.Mask, y), BitmapRow(info.hbmMask, info.rcImage.Top + y), bytes);
  }
  return true;
}

}  // namespace graphics_detail

namespace {

// Maps the two special colours to the image list's own codes; any other colour, system colours
// too, goes through ColorToRGB.
COLORREF ListColor(TColor c) {
  if (c == clNone) return CLR_NONE;
  if (c == clDefault) return CLR_DEFAULT;
  return ColorToRGB(c);
}

// A bitmap as an image list takes it: premultiplied 32-bit words (see ImgList.h).
HBITMAP ListSource(TBitmap* image) {
  // The caller owns the copy (AddBitmap deletes it after adding). stride is in words.
  int w = image->Width(), h = image->Height(), stride;
  const std::uint32_t* px = BitmapWords(image->Handle(), stride);
  if (!px) return nullptr;
  std::uint32_t* out = nullptr;
  HBITMAP copy = CreateDIB32(w, h, reinterpret_cast<void**>(&out));
  if (!copy) return nullptr;
  int outStride = copy->Stride / 4;
  // Rows are premultiplied only when they are 32-bit, not already premultiplied, and hold at least
  // one nonzero alpha byte; rows whose alpha bytes are all 0 are copied unchanged.
  bool premultiply = false;
  if (image->BitsPerPixel() == 32 && image->AlphaFormat() != afPremultiplied)
    for (int y = 0; y < h && !premultiply; ++y)
      for (int x = 0; x < w; ++x)
        if (px[size_t(y) * stride + x] >> 24) {
          premultiply = true;
          break;
        }
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = px + size_t(y) * stride;
    std::uint32_t* d = out + size_t(y) * outStride;
    if (premultiply)
      PremultiplyRow(s, d, size_t(w));
    else
      std::memcpy(d, s, size_t(w) * 4);
  }
  return copy;
}

}  // namespace

// ---- TChangeLink ------------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  // Leaves its sender's client list, so the list never calls back into a destroyed link.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() { FOnChange(FSender); }

// ---- TCustomImageList -------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) { Initialize(16, 16); }

TCustomImageList::TCustomImageList(int width, int height, TComponent* owner)
    : TComponent(owner) {
  Initialize(width, height);
}

// Each remaining link forgets this list, so a link destroyed later does not unregister from a
// freed list.
TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : FClients) link->SetSender(nullptr);
  FClients.clear();
  FreeHandle();
}

// Unlike SetSize, which clamps, an out-of-range size here raises. The storage is made at once.
void TCustomImageList::Initialize(int width, int height) {
  RegisterGraphicsClasses();
  if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide)
    Error(u"invalid image size " + S(std::to_string(width)) + u" x " + S(std::to_string(height)));
  FWidth = width;
  FHeight = height;
  CreateHandle();
}

// The message names the list when it has a name, e.g. "image list Icons: image index 5 out of
// range (3 images)".
void TCustomImageList::Error(StringView what) const {
  String name = Name().empty() ? String(u"image list") : u"image list " + Name();
  throw EInvalidOperation(name + u": " + String(what));
}

// kDepth follows the TColorDepth order; ILC_MASK is added only when the list is masked.
UINT TCustomImageList::CreateFlags() const {
  static constexpr UINT kDepth[] = {ILC_COLORDDB, ILC_COLOR4,  ILC_COLOR8,
                                    ILC_COLOR16,  ILC_COLOR24, ILC_COLOR32};
  return (FMasked ? ILC_MASK : 0) | TableAt(kDepth, FColorDepth);
}

// The background colour is set after creation because ImageList_Create does not take one.
// FCreatedHandle marks the handle as owned.
void TCustomImageList::CreateHandle() {
  FHandle = ImageList_Create(FWidth, FHeight, CreateFlags(), FAllocBy, FAllocBy);
  if (!FHandle) Error(u"cannot create the image storage");
  FCreatedHandle = true;
  ImageList_SetBkColor(FHandle, ListColor(FBkColor));
}

// A handle the list made itself is always its own; an adopted one unless ShareImages.
void TCustomImageList::FreeHandle() {
  if (FHandle && (FCreatedHandle || !FShareImages)) ImageList_Destroy(FHandle);
  FHandle = nullptr;
  // Reset so a handle adopted next is owned according to ShareImages only.
  FCreatedHandle = false;
}

// Made on demand after FreeHandle or SetHandle(nullptr).
HIMAGELIST TCustomImageList::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

// An adopted list's icon size and background colour replace the settings; CLR_NONE is mapped back
// to clNone so ListColor gives it back. Colour depth and masking are kept as they were.
void TCustomImageList::SetHandle(HIMAGELIST value) {
  if (value == FHandle) return;
  FreeHandle();
  FHandle = value;
  if (FHandle) {
    ImageList_GetIconSize(FHandle, &FWidth, &FHeight);
    FBkColor = TColor(ImageList_GetBkColor(FHandle));
    if (COLORREF(FBkColor) == CLR_NONE) FBkColor = clNone;
  }
  Change();
}

// The images move to a list made with the current settings.
void TCustomImageList::RecreateHandle() {
  // Without storage nothing moves; the new settings apply at the next CreateHandle.
  if (!FHandle) return;
  HIMAGELIST old = FHandle;
  // Decided before CreateHandle sets FCreatedHandle for the new list.
  bool ownedOld = FCreatedHandle || !FShareImages;
  FHandle = nullptr;
  CreateHandle();
  int n = ImageList_GetImageCount(old);
  for (int i = 0; i < n; ++i) {
    TImageCell cell;
    // An image that cannot be extracted is skipped, so the images after it move down one index.
    // The mask is dropped when the new list is not masked.
    if (graphics_detail::ExtractImageCell(old, i, cell))
      ImageList_Add(FHandle, cell.Image, FMasked ? cell.Mask : nullptr);
  }
  if (ownedOld) ImageList_Destroy(old);
}

// Copies the settings (not ShareImages) and duplicates the source's storage, so the two lists own
// separate images; a source without storage gives a new empty one.
void TCustomImageList::Assign(TPersistent* source) {
  auto* src = dynamic_cast<TCustomImageList*>(source);
  if (!src) {
    TComponent::Assign(source);
    return;
  }
  if (src == this) return;
  FreeHandle();
  FWidth = src->FWidth;
  FHeight = src->FHeight;
  FColorDepth = src->FColorDepth;
  FMasked = src->FMasked;
  FBkColor = src->FBkColor;
  FBlendColor = src->FBlendColor;
  FDrawingStyle = src->FDrawingStyle;
  FImageType = src->FImageType;
  FAllocBy = src->FAllocBy;
  FHandle = src->FHandle ? ImageList_Duplicate(src->FHandle) : nullptr;
  FCreatedHandle = FHandle != nullptr;
  if (!FHandle) CreateHandle();
  Change();
}

// ---- settings -------------------------------------------------------------------------------

// A size outside 1 .. MaxImageSide (a description written elsewhere) is held at the nearest end.
void TCustomImageList::SetSize(int width, int height) {
  // E.g. SetSize(0, 16) becomes 1 x 16. ImageList_SetIconSize removes every image from the list.
  width = std::clamp(width, 1, MaxImageSide);
  height = std::clamp(height, 1, MaxImageSide);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  if (FHandle) ImageList_SetIconSize(FHandle, width, height);
  Change();
}

// 0 while there is no storage.
int TCustomImageList::GetCount() { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::SetColorDepth(TColorDepth v) {
  // Values past cd32Bit are ignored. RecreateHandle moves the images into a list of the new depth.
  if (v == FColorDepth || unsigned(v) > unsigned(cd32Bit)) return;
  FColorDepth = v;
  RecreateHandle();
  Change();
}

void TCustomImageList::SetMasked(bool v) {
  if (v == FMasked) return;
  FMasked = v;
  RecreateHandle();
  Change();
}

void TCustomImageList::SetBkColor(TColor v) {
  if (v == FBkColor) return;
  FBkColor = v;
  // Without storage the colour is applied by CreateHandle.
  if (FHandle) ImageList_SetBkColor(FHandle, ListColor(v));
  Change();
}

void TCustomImageList::SetBlendColor(TColor v) {
  // Read only when drawing, in DoDraw.
  if (v == FBlendColor) return;
  FBlendColor = v;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle v) {
  if (v == FDrawingStyle) return;
  FDrawingStyle = v;
  Change();
}

void TCustomImageList::SetImageType(TImageType v) {
  if (v == FImageType) return;
  FImageType = v;
  Change();
}

// ---- images -----------------------------------------------------------------------------------

void TCustomImageList::CheckIndex(int index, bool allowEnd) {
  // allowEnd admits index == Count for inserting: with 3 images Insert takes 0 to 3, Replace and
  // Delete take 0 to 2. Without storage Count is 0, so every index but 0-with-allowEnd raises.
  int n = Count();
  if (index < 0 || index > n || (index == n && !allowEnd))
    Error(u"image index " + S(std::to_string(index)) + u" out of range (" +
          S(std::to_string(n)) + u" images)");
}

// Adds (replace < 0) or replaces image `replace`; returns the index or -1, without Change.
int TCustomImageList::AddBitmap(TBitmap* image, TBitmap* mask, TColor maskColor, bool masked,
                                int replace) {
  // An image narrower than one cell is refused.
  if (!image || image->Empty() || image->Width() < FWidth) return -1;
  HBITMAP src = ListSource(image);
  if (!src) return -1;
  HIMAGELIST h = Handle();
  // The mask bitmap is passed as it is, not converted by ListSource.
  HBITMAP m = mask && !mask->Empty() ? mask->Handle() : nullptr;
  int result = -1;
  if (!masked) {
    if (replace < 0)
      result = ImageList_Add(h, src, m);
    else if (ImageList_Replace(h, replace, src, m))
      result = replace;
  } else {
    // With clDefault the image list picks the key colour itself.
    COLORREF key = maskColor == clDefault ? CLR_DEFAULT : ColorToRGB(maskColor);
    result = ImageList_AddMasked(h, src, key);
    if (result >= 0 && replace >= 0) {
      // Replacing with a colour mask: added at the end, moved into place.
      int added = result;
      // The added copy is moved over `replace`, then the count is cut back to `added`, dropping
      // the vacated last slot: with 5 images and replace 2, the image goes in at 5, moves to 2 and
      // the count returns to 5.
      ImageList_Copy(h, replace, h, added, ILCF_MOVE);
      ImageList_SetImageCount(h, UINT(added));
      result = replace;
    }
  }
  // The list keeps its own copy of the bits, so the converted source goes here.
  DeleteObject(src);
  return result;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  // Change fires only on success; a refused image just returns -1.
  int r = AddBitmap(image, mask, clNone, false, -1);
  if (r >= 0) Change();
  return r;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  int r = AddBitmap(image, nullptr, maskColor, true, -1);
  if (r >= 0) Change();
  return r;
}

void TCustomImageList::AddImage(TCustomImageList* source, int index) {
  if (!source) return;
  // Cells are copied whole, so both lists need the same cell size.
  if (source->FWidth != FWidth || source->FHeight != FHeight)
    Error(u"cannot copy images of another size");
  TImageCell cell;
  if (!source->FHandle || !graphics_detail::ExtractImageCell(source->FHandle, index, cell))
    Error(u"image index " + S(std::to_string(index)) + u" out of range in the source list");
  // The mask is kept only when this list is masked.
  if (ImageList_Add(Handle(), cell.Image, FMasked ? cell.Mask : nullptr) < 0)
    Error(u"unable to add an image");
  Change();
}

void TCustomImageList::AddImages(TCustomImageList* source) {
  if (!source) return;
  BeginUpdate();
  // One Change for the whole run, fired by EndUpdate also when an AddImage raises after some
  // images were added.
  TFinally updated([this] { EndUpdate(); });
  int n = source->Count();
  for (int i = 0; i < n; ++i) AddImage(source, i);
}

namespace {
// Moves image `from` to `to` by adjacent swaps.
void MoveImage(HIMAGELIST h, int from, int to) {
  // Adjacent swaps keep the order of the images in between: from 4 to 1 swaps 4-3, 3-2, 2-1.
  for (; from < to; ++from) ImageList_Copy(h, from, h, from + 1, ILCF_SWAP);
  for (; from > to; --from) ImageList_Copy(h, from, h, from - 1, ILCF_SWAP);
}
}  // namespace

void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
  CheckIndex(index, true);
  int r = AddBitmap(image, mask, clNone, false, -1);
  if (r < 0) Error(u"unable to insert an image");
  // FHandle exists here because AddBitmap called Handle(). With index == Count the image stays at
  // the end.
  MoveImage(FHandle, r, index);
  Change();
}

void TCustomImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
  CheckIndex(index, true);
  int r = AddBitmap(image, nullptr, maskColor, true, -1);
  if (r < 0) Error(u"unable to insert an image");
  MoveImage(FHandle, r, index);
  Change();
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  CheckIndex(index);
  if (AddBitmap(image, mask, clNone, false, index) < 0) Error(u"unable to replace an image");
  Change();
}

void TCustomImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
  CheckIndex(index);
  if (AddBitmap(image, nullptr, maskColor, true, index) < 0) Error(u"unable to replace an image");
  Change();
}

void TCustomImageList::Delete(int index) {
  CheckIndex(index);
  // CheckIndex raised for an empty list, so FHandle is set here.
  ImageList_Remove(FHandle, index);
  Change();
}

void TCustomImageList::Clear() {
  // -1 removes every image; Change fires even when the list was already empty.
  if (FHandle) ImageList_Remove(FHandle, -1);
  Change();
}

void TCustomImageList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  // Both indices must name existing images.
  CheckIndex(newIndex);
  MoveImage(FHandle, curIndex, newIndex);
  Change();
}

// Renders the image into a fresh 32-bit image and gives it to `image`, which takes ownership. A
// 32-bit list keeps transparency and hands over premultiplied rows; lower depths are drawn over an
// opaque fill of the background colour (black for clNone) and marked afIgnored.
bool TCustomImageList::GetBitmap(int index, TBitmap* image) {
  if (!image || !FHandle || index < 0 || index >= Count()) return false;
  TTempImage tmp(FWidth, FHeight);
  bool keepsAlpha = FColorDepth == cd32Bit;
  if (!keepsAlpha) {
    std::uint32_t fill = OpaquePixel(FBkColor == clNone ? 0 : ColorToRGB(FBkColor));
    for (int y = 0; y < FHeight; ++y) std::fill_n(tmp.Row(y), FWidth, fill);
    tmp.Touch();
  }
  ImageList_DrawEx(FHandle, index, tmp.Dc, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);
  image->SetHandle(tmp.Release(), keepsAlpha ? afPremultiplied : afIgnored);
  return true;
}

// ---- drawing ----------------------------------------------------------------------------------

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, FDrawingStyle, FImageType, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style,
                            TImageType type, bool enabled) {
  // Indexed in TDrawingStyle order; itMask adds ILD_MASK.
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  if (!canvas || !HandleAllocated()) return;
  DoDraw(index, canvas, x, y, kStyles[style] | (type == itMask ? ILD_MASK : 0), enabled);
}

// Enabled images are drawn straight with the list's background and blend colours; disabled ones
// are greyed for 32-bit lists and embossed otherwise.
void TCustomImageList::DoDraw(int index, TCanvas* canvas, int x, int y, UINT style,
                              bool enabled) {
  if (!FHandle || index < 0 || index >= Count()) return;
  HDC dc = canvas->Handle();
  if (enabled) {
    ImageList_DrawEx(FHandle, index, dc, x, y, 0, 0, ListColor(FBkColor), ListColor(FBlendColor),
                     style);
    return;
  }
  TTempImage tmp(FWidth, FHeight);
  BLENDFUNCTION blend;
  // AC_SRC_ALPHA makes AlphaBlend use each source pixel's premultiplied alpha.
  blend.AlphaFormat = AC_SRC_ALPHA;
  if (FColorDepth == cd32Bit) {
    // Grey: the luminance of each premultiplied pixel, alpha kept.
    ImageList_DrawEx(FHandle, index, tmp.Dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    for (int yy = 0; yy < FHeight; ++yy) {
      std::uint32_t* row = tmp.Row(yy);
      for (int xx = 0; xx < FWidth; ++xx) {
        std::uint32_t p = row[xx];
        // The weights 77 + 151 + 28 sum to 256, so adding 128 and shifting by 8 rounds: white
        // 255,255,255 gives (255 * 256 + 128) >> 8 = 255. As a weighted mean of channels each at
        // most alpha, l stays at most alpha, so the pixel remains validly premultiplied.
        std::uint32_t l = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 151 + (p & 0xFF) * 28 + 128) >> 8;
        row[xx] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
      }
    }
    tmp.Touch();
    AlphaBlend(dc, x, y, FWidth, FHeight, tmp.Dc, 0, 0, FWidth, FHeight, blend);
    return;
  }
  // Embossed: the image's shape in the highlight colour, shifted, under it in the shadow colour.
  ImageList_DrawEx(FHandle, index, tmp.Dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  std::vector<Byte> shape(size_t(FWidth) * size_t(FHeight));
  for (int yy = 0; yy < FHeight; ++yy)
    for (int xx = 0; xx < FWidth; ++xx)
      shape[size_t(yy) * FWidth + xx] = (tmp.Row(yy)[xx] & 0xFFFFFFu) == 0;
  // The highlight is drawn first, one pixel right and down, then the shadow at the origin over it,
  // so the highlight shows only along the lower right edges. Pixels outside the shape are 0, fully
  // transparent.
  for (TColor color : {clBtnHighlight, clBtnShadow}) {
    std::uint32_t px = OpaquePixel(ColorToRGB(color));
    for (int yy = 0; yy < FHeight; ++yy)
      for (int xx = 0; xx < FWidth; ++xx)
        tmp.Row(yy)[xx] = shape[size_t(yy) * FWidth + xx] ? px : 0u;
    tmp.Touch();
    int offset = color == clBtnHighlight ? 1 : 0;
    AlphaBlend(dc, x + offset, y + offset, FWidth, FHeight, tmp.Dc, 0, 0, FWidth, FHeight, blend);
  }
}

// ---- changes ----------------------------------------------------------------------------------

void TCustomImageList::Change() {
  // The flag keeps a change made during an update or a load so EndUpdate or Loaded fires it later.
  FChanged = true;
  if (FUpdateCount > 0 || ComponentState().Contains(csLoading)) return;
  FChanged = false;
  // Iterates a copy because a handler may unregister links; a link removed meanwhile is skipped.
  std::vector<TChangeLink*> clients = FClients;
  for (TChangeLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
  FOnChange(this);
}

void TCustomImageList::BeginUpdate() { ++FUpdateCount; }

void TCustomImageList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  // A link already registered is ignored; one registered with another list is moved here.
  if (!link || std::find(FClients.begin(), FClients.end(), link) != FClients.end()) return;
  if (link->Sender() && link->Sender() != this) link->Sender()->UnRegisterChanges(link);
  link->SetSender(this);
  FClients.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  auto it = std::find(FClients.begin(), FClients.end(), link);
  // A link that is not registered is left as it is.
  if (it == FClients.end()) return;
  FClients.erase(it);
  link->SetSender(nullptr);
}

// Moves the link and the free notification from the old list to the new one, so the owner hears
// when the list is destroyed. False when the list is unchanged, so the caller refreshes only on
// true.
bool ReplaceImageList(TCustomImageList*& field, TCustomImageList* images, TChangeLink* link, TComponent* owner) {
  if (images == field) return false;
  if (field) {
    field->UnRegisterChanges(link);
    field->RemoveFreeNotification(owner);
  }
  field = images;
  if (images) {
    images->RegisterChanges(link);
    images->FreeNotification(owner);
  }
  return true;
}

void TCustomImageList::Loaded() {
  TComponent::Loaded();
  // Changes made while loading are announced once, now.
  if (FChanged) Change();
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // The images are written only when FStoreBitmap is set and the list is not empty.
  filer->DefineBinaryProperty(
      u"Bitmap", [this](TStream& s) { ReadData(&s); }, [this](TStream& s) { WriteData(&s); },
      FStoreBitmap && Count() > 0);
}

}  // namespace vcl

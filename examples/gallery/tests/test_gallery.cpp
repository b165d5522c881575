// The gallery's own logic: the property grid editing controls through their published
// properties (and letting go of a control that is freed), and the pages, both kinds, built.
#include <gtest/gtest.h>

#include <algorithm>

#include "GalleryForm.h"
#include "GalleryPages.h"
#include "PropertyGrid.h"

using namespace vcl;

namespace {

class GalleryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Library = new kx::TkxLibrary;
    gallery::RegisterPageDescriptions();
    Application->Initialize();
  }
  static void TearDownTestSuite() { delete Library; }
  static kx::TkxLibrary* Library;

  void SetUp() override {
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 600, 400);
    Grid = new gallery::TPropertyGrid(Form);
    Grid->SetParent(Form);
    Grid->SetAlign(alRight);
    Form->Show();
  }
  void TearDown() override { delete Form; }

  template <class T>
  T* Add(StringView name) {
    auto* c = new T(Form);
    c->SetName(name);
    c->SetParent(Form);
    c->SetBounds(10, 10 + 40 * Form->ControlCount(), 150, 30);
    return c;
  }
  // What a user's choice in the editors raises.
  void Choose(TComboBox* box, int index) {
    box->SetItemIndex(index);
    box->OnChange()(box);
  }
  void Tick(TCheckBox* box, bool on) {
    box->SetChecked(on);
    box->OnClick()(box);
  }

  TForm* Form = nullptr;
  gallery::TPropertyGrid* Grid = nullptr;
};
kx::TkxLibrary* GalleryTest::Library = nullptr;

TEST_F(GalleryTest, GridEditsWhatEachClassPublishes) {
  auto* button = Add<kx::TkxButton>(u"Button");
  button->SetCaption(u"Press");
  auto* label = Add<kx::TkxLabel>(u"Label");
  label->GlowEffect()->SetEnabled(true);
  auto* host = Add<TButton>(u"HostButton");
  auto* edit = Add<kx::TkxEdit>(u"Edit");
  Grid->SetTargets({label, button, host, edit});

  // The library's button (the first with style kinds): caption, enabled, style kinds, glow.
  ASSERT_EQ(Grid->Selected(), button);
  EXPECT_EQ(Grid->CaptionEdit()->Text(), u"Press");
  const int link = Grid->StyleKindBox()->Items()->IndexOf(u"kxbsLink");
  ASSERT_EQ(link, static_cast<int>(kx::kxbsLink));
  EXPECT_EQ(Grid->StyleKindBox()->ItemIndex(), static_cast<int>(kx::kxbsPushButton));
  Choose(Grid->StyleKindBox(), link);
  EXPECT_EQ(button->StyleKind(), kx::kxbsLink);
  Grid->CaptionEdit()->SetText(u"Renamed");
  EXPECT_EQ(button->Caption(), u"Renamed");
  Tick(Grid->GlowBox(), true);
  EXPECT_TRUE(button->GlowEffect()->Enabled());
  Tick(Grid->EnabledBox(), false);
  EXPECT_FALSE(button->Enabled());

  // Showing another control's values writes nothing back: the label keeps its glow, the
  // button its caption.
  Choose(Grid->ControlBox(), 0);
  ASSERT_EQ(Grid->Selected(), label);
  EXPECT_TRUE(Grid->GlowBox()->Checked());
  EXPECT_TRUE(label->GlowEffect()->Enabled());
  EXPECT_EQ(button->Caption(), u"Renamed");
  EXPECT_FALSE(Grid->StyleKindBox()->Enabled());  // a label has no style kinds

  // The host's button: a caption, no style kind, no glow.
  Choose(Grid->ControlBox(), 2);
  EXPECT_TRUE(Grid->CaptionEdit()->Enabled());
  EXPECT_FALSE(Grid->StyleKindBox()->Enabled());
  EXPECT_FALSE(Grid->GlowBox()->Enabled());
  EXPECT_EQ(gallery::props::StyleKind(host), -1);
  gallery::props::SetStyleKind(button, 1000);  // out of range: kept
  EXPECT_EQ(button->StyleKind(), kx::kxbsLink);

  // An edit's caption is its text.
  Choose(Grid->ControlBox(), 3);
  Grid->CaptionEdit()->SetText(u"typed");
  EXPECT_EQ(edit->Text(), u"typed");
}

TEST_F(GalleryTest, GridLetsGoOfAFreedControl) {
  auto* first = Add<kx::TkxButton>(u"First");
  auto* second = Add<kx::TkxCheckBox>(u"Second");
  Grid->SetTargets({first, second});
  Choose(Grid->ControlBox(), 1);
  delete second;
  EXPECT_EQ(Grid->Selected(), nullptr);
  EXPECT_EQ(Grid->ControlBox()->Items()->Count(), 1);
  EXPECT_FALSE(Grid->CaptionEdit()->Enabled());
  Choose(Grid->ControlBox(), 0);
  EXPECT_EQ(Grid->Selected(), first);
  delete first;  // and the grid, freed with the form, does not touch either again
}

TEST_F(GalleryTest, EveryPageIsBuiltAndOffersItsControls) {
  auto* gallery = new gallery::TGalleryForm(Form);
  ASSERT_EQ(gallery->PageCount(), static_cast<int>(gallery::Pages().size()));
  for (int i = 0; i < gallery->PageCount(); ++i) {
    gallery->ShowPage(i);
    ASSERT_EQ(gallery->PageIndex(), i);
    EXPECT_TRUE(gallery->Page(i)->Visible());
    EXPECT_GE(gallery->Grid()->ControlBox()->Items()->Count(), 3) << "page " << i;
    if (i > 0) {
      EXPECT_FALSE(gallery->Page(i - 1)->Visible());
    }
  }
  // A page read from its description got its handlers in code after reading.
  gallery->ShowPage(3);
  auto* viewer = gallery->Page(3)->Find<kx::TkxPageViewer>(u"kxPageViewer1");
  auto* next = gallery->Page(3)->Find<kx::TkxButton>(u"ViewerNextButton");
  next->ButtonClick();
  EXPECT_EQ(viewer->PageIndex(), 1);
  next->ButtonClick();
  EXPECT_EQ(viewer->PageIndex(), 0);
  // The page's own style is kept by the page and shown again when it comes back.
  gallery->SetPageStyle(u"Sky");
  gallery->ShowPage(0);
  EXPECT_EQ(gallery->Page(3)->StyleName(), u"Sky");
  EXPECT_EQ(gallery->Page(0)->StyleName(), u"");

  // The list views' page: one switch changes both views, and a column click sorts by it,
  // reversed by a second click.
  const int lists = gallery->PageCount() - 1;
  gallery->ShowPage(lists);
  auto* kxList = gallery->Page(lists)->Find<kx::TkxListView>(u"kxListView1");
  auto* hostList = gallery->Page(lists)->Find<TListView>(u"ListView1");
  gallery->Page(lists)->Find<kx::TkxButton>(u"ListButton")->ButtonClick();
  EXPECT_EQ(kxList->ViewStyle(), vsList);
  EXPECT_EQ(hostList->ViewStyle(), vsList);
  gallery->Page(lists)->Find<kx::TkxButton>(u"DetailsButton")->ButtonClick();
  TListColumn* size = hostList->Columns()->Items(2);
  hostList->OnColumnClick()(hostList, size);
  EXPECT_EQ(hostList->Items()->Item(0)->Caption(), u"Notes.txt");
  hostList->OnColumnClick()(hostList, size);
  EXPECT_EQ(hostList->Items()->Item(0)->Caption(), u"Archive.zip");

  // The density: everything scales, pages made later too.
  const int gridWidth = gallery->Grid()->Width();
  gallery->SetDensity(192);
  EXPECT_EQ(gallery->PixelsPerInch(), 192);
  EXPECT_EQ(gallery->Grid()->Width(), 2 * gridWidth);
  gallery->SetDensity(96);
  EXPECT_EQ(gallery->Grid()->Width(), gridWidth);
}

}  // namespace

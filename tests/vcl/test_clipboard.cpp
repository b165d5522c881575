// The clipboard object: text in and out, nesting of Open and Close, and the error when another
// window holds the clipboard open.
#include <gtest/gtest.h>

#include "host/vcl/Edits.h"
#include "host/win/WinUser.h"

using namespace vcl;

namespace {

class ClipboardObject : public ::testing::Test {
 protected:
  void TearDown() override { CloseClipboard(); }  // whatever a failed check left open
};

}  // namespace

TEST_F(ClipboardObject, TextRoundTripAndNesting) {
  TClipboard c;
  c.SetAsText(u"Proceed\r\nOK   ");
  EXPECT_EQ(c.AsText(), u"Proceed\r\nOK   ");
  EXPECT_TRUE(c.HasFormat(CF_UNICODETEXT));
  // Inside an outer Open the clipboard stays open across the inner calls.
  c.Open();
  c.SetAsText(u"one");
  EXPECT_FALSE(OpenClipboard(nullptr));  // still ours
  EXPECT_EQ(c.AsText(), u"one");
  c.Close();
  ASSERT_TRUE(OpenClipboard(nullptr));  // closed by the outermost Close
  CloseClipboard();
  c.Clear();
  ASSERT_TRUE(OpenClipboard(nullptr));  // Clear closed it again
  CloseClipboard();
}

TEST_F(ClipboardObject, BusyClipboardRaisesAndLeavesItAsItWas) {
  TClipboard c;
  c.SetAsText(u"kept");
  ASSERT_TRUE(OpenClipboard(nullptr));  // someone else holds it
  for (int i = 0; i < 3; ++i) {
    try {
      if (i == 0) c.SetAsText(u"lost");
      else if (i == 1) (void)c.AsText();
      else c.Clear();
      ADD_FAILURE() << "no exception";
    } catch (const EClipboardException& e) {
      EXPECT_EQ(e.Message(), u"Cannot open clipboard: Access is denied.");
    }
  }
  CloseClipboard();
  // The failures left nothing open and nothing changed.
  EXPECT_EQ(c.AsText(), u"kept");
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

// The clipboard object: text in and out, nesting of Open and Close, the error when another
// window holds the clipboard open, and the error when the desktop refuses the text.
#include <gtest/gtest.h>

#include "host/vcl/Edits.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "tests/win/WinTestUtil.h"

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

TEST_F(ClipboardObject, RefusedTextRaisesAndClosesTheClipboard) {
  TClipboard c;
  c.SetAsText(u"kept");
  wintest::Headless().FailNextClipboardWrite();
  try {
    c.SetAsText(u"refused");
    ADD_FAILURE() << "no exception";
  } catch (const EClipboardException& e) {
    EXPECT_EQ(e.Message(), u"Cannot set clipboard data: Access is denied.");
  }
  ASSERT_TRUE(OpenClipboard(nullptr));  // closed on the failing path too
  CloseClipboard();
  EXPECT_EQ(c.AsText(), u"kept");
  // Inside an outer Open the write is handed over only by the outermost Close, which raises
  // nothing (Close is also the path of failures); the clipboard ends closed.
  c.Open();
  c.SetAsText(u"inner");
  wintest::Headless().FailNextClipboardWrite();
  c.Close();
  EXPECT_EQ(c.AsText(), u"kept");
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  // Clearing is a write as well.
  wintest::Headless().FailNextClipboardWrite();
  EXPECT_THROW(c.Clear(), EClipboardException);
  EXPECT_EQ(c.AsText(), u"kept");
  c.Clear();
  EXPECT_EQ(c.AsText(), u"");
}

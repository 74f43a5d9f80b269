// What both views take from ui/ for the keys, the message boxes and the links: Enter presses the
// focused button as Space does; a message box is wide enough for its whole title; a link whose
// page could not be opened says which page.
#include <gtest/gtest.h>

#include "ui/button_keys.h"
#include "ui/message_box_width.h"
#include "ui/publisher_links.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

TEST(ButtonKeys, EnterPressesTheFocusedButtonAsSpaceDoes) {
  EXPECT_TRUE(PressesFocusedButton(Key::Space));
  EXPECT_TRUE(PressesFocusedButton(Key::Return));
  EXPECT_TRUE(PressesFocusedButton(Key::KeypadEnter));
  EXPECT_FALSE(PressesFocusedButton(Key::Other));
}

// A title wider than the text a box would be sized for: the box grows to the whole title, the
// icon and the caption buttons beside it.
TEST(MessageBoxWidth, HoldsTheWholeTitleWithItsIconAndButtons) {
  const TitleBarParts parts{300, 16, 30, 1};
  const int width = MessageBoxWidthForTitle(parts);
  EXPECT_GE(width, 300 + 16 + 30);
  const TitleBarParts three_buttons{300, 16, 30, 3};
  EXPECT_GE(MessageBoxWidthForTitle(three_buttons), 300 + 16 + 90);
  EXPECT_LT(MessageBoxWidthForTitle(three_buttons), 300 + 16 + 90 + 100) << "no more than needed";
  EXPECT_GT(MessageBoxWidthForTitle({301, 16, 30, 1}), width) << "a longer title, a wider box";
}

// The shell could not hand the page on: the message names the page, so the user can open it.
TEST_F(WindowCommandsTest, ALinkThatCannotBeOpenedNamesItsPage) {
  auto commands = Make();
  shell_.result = 31; // no program for web addresses
  for (const Command link : {Command::LinkTutorial, Command::LinkForum, Command::LinkHome}) {
    messages_.shown.clear();
    commands->Run(link);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].error);
    EXPECT_EQ(messages_.shown[0].title, "错误：");
    EXPECT_EQ(messages_.shown[0].text, "调用浏览器错误！无法打开网页：\n" + LinkAddress(link));
  }
  shell_.result = 33;
  messages_.shown.clear();
  commands->Run(Command::LinkHome);
  EXPECT_TRUE(messages_.shown.empty());
}

} // namespace
} // namespace trevallo::ui::testing

// The three links (the shell's answer judged at 32 and 33), the desktop shell handing the address
// over as one argument, and Exit.
#include <QFile>
#include <QTest>

#include "ui/qt/desktop_shell.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

const std::string kSite = TREVALLO_PUBLISHER_SITE;

struct LinkCase {
  const char *menu;
  std::string address;
};

void PrintTo(const LinkCase &c, std::ostream *out) { *out << c.menu; }

class LinkTest : public WindowTest, public ::testing::WithParamInterface<LinkCase> {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
  }
};

TEST_P(LinkTest, OpensItsAddress) {
  for (const std::int32_t result : {33, 32, 42, 0, -1}) {
    shell_.addresses.clear();
    messages_.shown.clear();
    shell_.result = result;
    TriggerMenu(GetParam().menu);
    ASSERT_EQ(shell_.addresses, std::vector<std::string>({GetParam().address}));
    if (result > 32) {
      EXPECT_TRUE(messages_.shown.empty()) << result;
    } else {
      ASSERT_EQ(messages_.shown.size(), 1u) << result;
      EXPECT_TRUE(messages_.shown[0].error);
      EXPECT_EQ(messages_.shown[0].title, "错误：");
      EXPECT_EQ(messages_.shown[0].text, "调用浏览器错误！无法打开网页：\n" + GetParam().address);
    }
  }
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_TRUE(window_->commands().sources().paths.template_path.empty());
  EXPECT_EQ(engines_.started->load(), 0);
}

INSTANTIATE_TEST_SUITE_P(ThreeLinks, LinkTest,
                         ::testing::Values(LinkCase{"jc", kSite + "/bbs/read.php?tid=666"},
                                           LinkCase{"onhelp", kSite + "/bbs/thread.php?fid=32"},
                                           LinkCase{"intro", kSite}),
                         [](const auto &info) { return std::string(info.param.menu); });

TEST(DesktopShellTest, AddressIsOneArgumentNoShellReads) {
  QTemporaryDir folder;
  const QString record = folder.filePath("argv");
  const QString opener = folder.filePath("opener");
  {
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.toUtf8() + ".tmp'\nmv '" +
                 record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  qt::DesktopShell shell(opener);
  const std::string address = "https://www.quenmar.example/a b;touch hacked&x=$(id)`id`";
  EXPECT_GT(shell.OpenAddress(address), 32);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "1\n" + address + "\n");
  EXPECT_FALSE(QFile::exists("hacked"));
}

// An opener that says it failed (xdg-open without a browser exits 3) is a failure, not a page
// handed on; one that succeeds is not.
TEST(DesktopShellTest, AnOpenerThatFailsIsAFailureAtOrBelow32) {
  QTemporaryDir folder;
  for (const auto &[exit_code, handed_on] : {std::pair{3, false}, std::pair{0, true}}) {
    const QString opener = folder.filePath("opener-" + QString::number(exit_code));
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit " + QByteArray::number(exit_code) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qt::DesktopShell shell(opener);
    EXPECT_EQ(shell.OpenAddress("https://www.quenmar.example") > 32, handed_on) << exit_code;
    EXPECT_EQ(shell.OpenFile("/tmp/x.xlsx"), handed_on) << exit_code;
  }
}

TEST(DesktopShellTest, NoOpenerIsAFailureAtOrBelow32) {
  qt::DesktopShell shell("/nonexistent/trevallo-opener");
  EXPECT_LE(shell.OpenAddress("https://www.quenmar.example"), 32);
  EXPECT_FALSE(shell.OpenFile("/tmp/x.xlsx"));
}

class ExitTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
  }
};

TEST_F(ExitTest, ExitClosesTheWindowWithoutAQuestion) {
  dialog_.answers.push_back(MakeFile("t.xlt"));
  ClickButton(kChooseTemplateButton);
  ASSERT_TRUE(window_->isVisible());
  TriggerMenu("tc");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(engines_.started->load(), 0);
}

TEST_F(ExitTest, ClosingTheWindowAsksNothing) {
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(messages_.shown.empty());
}

} // namespace
} // namespace trevallo::ui::testing

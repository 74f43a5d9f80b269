// The window's commands without any toolkit, as a second view would use them: the Load step, the
// Click dispatch, the probe of a chosen file (also under a Chinese name), and a run whose
// application does not start, with its outcome posted back to the window's thread.
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ui/file_probe.h"
#include "ui/publisher_links.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

TEST_F(WindowCommandsTest, LoadFillsTheListsAndPointsThePanel) {
  auto commands = Make();
  commands->OnLoad();
  EXPECT_EQ(window_.combo_items,
            std::vector<std::string>({"Combo2:年", "Combo2:月", "Combo2:日", "Combo3:扬压力(m)",
                                      "Combo3:水平位移(m)", "Combo3:垂直位移(m)"}));
  EXPECT_EQ(window_.navigated,
            std::vector<std::string>({std::string(TREVALLO_PUBLISHER_SITE) + "/uploads/wy.htm"}));
  EXPECT_TRUE(window_.log.empty());
}

TEST_F(WindowCommandsTest, EveryClickHandlerByName) {
  auto commands = Make();
  for (const char *name :
       {"Command1", "Command2", "Command5", "xz", "open", "draw", "tc", "jc", "onhelp", "intro"}) {
    EXPECT_NO_THROW(commands->Click(name)) << name;
  }
  for (const char *name : {"List1", "Text1", "wj", "help", "Form1", ""}) {
    EXPECT_THROW(commands->Click(name), std::invalid_argument) << name << " has no Click handler";
  }
}

TEST_F(WindowCommandsTest, ProbeOfAChineseNameAndItsFailures) {
  const std::string file = MakeFile("监测数据 2008.xls");
  EXPECT_NO_THROW(ProbeFile(file));
  std::filesystem::remove(folder_ / FromUtf8("监测数据 2008.xls")); // closed: removable at once
  try {
    ProbeFile(file);
    FAIL() << "a missing file was taken";
  } catch (const ProbeError &e) {
    EXPECT_EQ(e.path(), file);
    EXPECT_FALSE(e.reason().empty());
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
  }
  EXPECT_THROW(ProbeFile(Utf8(folder_)), ProbeError) << "a folder is no file to read";
  EXPECT_THROW(ProbeFile(""), ProbeError);
}

#ifndef _WIN32
// A chosen FIFO or device is refused at once. The probe runs in a child that the system stops
// after ten seconds, so that a probe that waits fails the test instead of hanging it.
TEST_F(WindowCommandsTest, ProbeRefusesWhatIsNoRegularFileWithoutWaiting) {
  const std::string fifo = Utf8(folder_) + "/管道.xls";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(10);
      try {
        ProbeFile(path);
      } catch (const ProbeError &e) {
        const bool told = e.path() == path && e.reason().find("不是普通文件") != std::string::npos;
        ::_exit(told ? 0 : 1);
      }
      ::_exit(2); // taken
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "stopped while probing: it waited on the file";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "1: the wrong reason, 2: taken";
  }
}
#endif

TEST_F(WindowCommandsTest, RunWhoseApplicationDoesNotStart) {
  auto commands = Make();
  ChooseBoth(*commands);
  ASSERT_EQ(window_.log.size(), 2u);
  commands->Click(kStartPlottingButton);
  EXPECT_TRUE(commands->running());
  commands->Click("draw"); // refused while the first run works
  ASSERT_TRUE(window_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(window_.events, std::vector<std::string>({"running", "idle"}));
  ASSERT_EQ(messages_.shown.size(), 1u);
  const ShownMessage &failure = messages_.shown[0];
  EXPECT_TRUE(failure.error);
  EXPECT_EQ(failure.title, "绘图失败");
  EXPECT_NE(failure.text.find("启动电子表格程序"), std::string::npos) << failure.text;
  EXPECT_NE(failure.text.find("没有安装"), std::string::npos) << failure.text;
  ASSERT_EQ(window_.log.size(), 4u) << "the engine line and the failure, no closing line";
  EXPECT_EQ(window_.log[2], EngineLogLine("Excel"));
  EXPECT_EQ(window_.log[3], RunFailedLogLine(failure.text));
}

TEST_F(WindowCommandsTest, CommandsGoneBeforeTheRunEndsDropItsOutcome) {
  auto commands = Make();
  ChooseBoth(*commands);
  commands->Click(kStartPlottingButton);
  commands.reset(); // waits for the worker
  EXPECT_GT(window_.RunPosted(), 0);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(window_.events, std::vector<std::string>({"running"}));
}

} // namespace
} // namespace trevallo::ui::testing

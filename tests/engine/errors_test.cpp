// The engine's exceptions as members of the program's family: each is caught as its kind, with
// the message the user has always read and the step, place and cause it is made of.
#include <gtest/gtest.h>

#include <functional>

#include "base/error.h"
#include "engine/axis_scale.h"
#include "engine/batch_run.h"
#include "engine/spreadsheet_automation.h"
#include "engine/start_number.h"

namespace trevallo {
namespace {

struct Caught {
  std::string what, step, sheet, cause;
  bool input = false; // caught as InputError
};

Caught Catch(const std::function<void()> &fails) {
  try {
    fails();
  } catch (const InputError &e) {
    return {e.what(), e.step(), e.place().sheet, e.cause(), true};
  } catch (const Error &e) {
    return {e.what(), e.step(), e.place().sheet, e.cause(), false};
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

TEST(EngineErrors, AutomationErrorIsTheOperationAndTheApplicationsWords) {
  const Caught c = Catch([] { throw AutomationError("Chart.SetSourceData", "区域无效"); });
  EXPECT_EQ(c.what, "Chart.SetSourceData: 区域无效");
  EXPECT_EQ(c.step, "Chart.SetSourceData");
  EXPECT_EQ(c.cause, "区域无效");
  EXPECT_FALSE(c.input);
}

TEST(EngineErrors, BatchRunErrorNamesItsStepAndWorksheet) {
  const Caught c = Catch([] { throw BatchRunError(RunStep::BindData, "EX2", "区域无效"); });
  EXPECT_EQ(c.what, "绘图在“绑定数据”一步失败（工作表 EX2）：区域无效");
  EXPECT_EQ(c.step, "绑定数据");
  EXPECT_EQ(c.sheet, "EX2");
  EXPECT_EQ(c.cause, "区域无效");
  EXPECT_FALSE(c.input);
  const BatchRunError outside(RunStep::StartApplication, "", "没有安装");
  EXPECT_STREQ(outside.what(), "绘图在“启动电子表格程序”一步失败：没有安装");
  EXPECT_EQ(outside.run_step(), RunStep::StartApplication);
  EXPECT_EQ(outside.worksheet(), "");
}

TEST(EngineErrors, TheUsersMistakesAreInputErrors) {
  const Caught notice = Catch([] { throw BatchNotice(kNoDataFileNotice); });
  EXPECT_EQ(notice.what, kNoDataFileNotice);
  EXPECT_TRUE(notice.input);
  const Caught number = Catch([] { ParseStartNumber("十"); });
  EXPECT_EQ(number.what, "开始序号不是 -32768 到 32767 之间的数：\"十\"");
  EXPECT_EQ(number.step, "start number");
  EXPECT_TRUE(number.input);
}

TEST(EngineErrors, AnAxisScaleBeyondReachIsARunError) {
  const Caught c = Catch([] { ComputeAxisScale(1e308, -1e308); });
  EXPECT_EQ(c.what, "数值范围过大，无法计算Y轴刻度");
  EXPECT_FALSE(c.input);
}

} // namespace
} // namespace trevallo

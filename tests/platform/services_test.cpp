// Clock, printer channel and running programs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

using test::TempDir;

TEST(Clock, PauseLastsAtLeastItsTime) {
  int64_t t0 = MonotonicMs();
  PauseMs(30);
  EXPECT_GE(MonotonicMs() - t0, 30);
  TimeOfDay t = ReadTimeOfDay();
  EXPECT_LT(t.hundredths, 100);
  EXPECT_LT(t.seconds, 60);
}

TEST(Printer, OpensAtFirstUseAndStartsAfresh) {
  TempDir t;
  t.Write("TUKO.LST", "from an earlier run\r\n");
  {
    Printer printer;
    printer.SetTarget(t.Path("TUKO.LST"));
    EXPECT_EQ(t.Read("TUKO.LST"), "from an earlier run\r\n");  // not touched before use
    ASSERT_TRUE(printer.WriteLine("first listing"));
    ASSERT_TRUE(printer.WriteLine("second listing"));
  }
  EXPECT_EQ(t.Read("TUKO.LST"), "first listing\r\nsecond listing\r\n");
}

TEST(Printer, AChannelThatCannotOpenSaysSo) {
  Printer printer;
  printer.SetTarget("/nonexistent-dir/x/TUKO.LST");
  EXPECT_FALSE(printer.WriteLine("x"));
  EXPECT_NE(printer.Error().find("nicht bereit"), std::string::npos);
}

// A FIFO as the printer: without a reader it is not ready at once, with one it prints.
TEST(Printer, AFifoWithoutReaderIsNotReady) {
  TempDir t;
  std::string fifo = t.Path("lpt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    Printer printer;
    printer.SetTarget(fifo);
    EXPECT_FALSE(printer.WriteLine("x"));
    EXPECT_EQ(printer.Error(), "Drucker (" + fifo + ") nicht bereit");
  }
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    Printer printer;
    printer.SetTarget(fifo);
    EXPECT_TRUE(printer.WriteLine("listing"));
  }
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 9);
  EXPECT_STREQ(got, "listing\r\n");
  close(reader);
}

// A printer device deep in the tree: the message keeps its end and fits a message line.
TEST(Printer, ALongDeviceNameIsShortenedAtItsStart) {
  TempDir t;
  std::string dir = t.Path(std::string(40, 'd') + "/" + std::string(40, 'e'));
  std::filesystem::create_directories(dir);
  std::string fifo = dir + "/lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Printer printer;
  printer.SetTarget(fifo);
  EXPECT_FALSE(printer.WriteLine("x"));
  std::string e = printer.Error();
  EXPECT_EQ(e.substr(0, 12), "Drucker (...");
  const std::string tail = "eeeeee/lpt) nicht bereit";
  EXPECT_EQ(e.substr(e.size() - tail.size()), tail);
  EXPECT_EQ(e.size(), 76u);
}

TEST(RunProgram, PassesOneArgumentWithoutAShell) {
  TempDir t;
  std::string error;
  // A name with blanks and a shell character stays one argument.
  std::string name = t.Path("a b;c.ktf");
  ASSERT_TRUE(RunProgram("touch", name, error)) << error;
  EXPECT_TRUE(FileExists(name));
  EXPECT_FALSE(RunProgram("no-such-editor-tuko", name, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tuko

// The player engine's format summary: with show_status set (its fixed default) the
// opened file's description reaches standard error, at FFmpeg's own log level.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "media/PlayerEngine.h"
#include "tests/media/PlayerTestSupport.h"

using namespace playertest;

namespace {

// Standard error goes to a file while it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) {
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrToFile() { Restore(); }
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    m_saved = -1;
  }

 private:
  int m_saved = -1;
};

TEST(PlayerStatus, FormatSummaryReachesStandardError) {
  ASSERT_EQ(avp::show_status, 1);
  mctest::TempDir dir;
  const std::string log = dir.file("stderr.txt");
  {
    StderrToFile capture(log);
    Playback p;
    ASSERT_TRUE(p.Start(Clips::Get().av));
    WaitFor([&] { return p.SurfaceHasPicture(); }, 2000);
    p.Stop();
  }
  const std::string text = mctest::ReadFile(log);
  EXPECT_NE(text.find("Input #0, avi"), std::string::npos) << text;
  EXPECT_NE(text.find("Stream #0:0"), std::string::npos) << text;
  EXPECT_NE(text.find("Video: mpeg4"), std::string::npos) << text;
}

}  // namespace

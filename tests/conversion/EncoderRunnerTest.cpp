// The encoder runner and its console protocol against a real child process (a small
// stand-in encoder driven by a script in its source file): exit codes, kills, pause,
// floods on standard error, a program that cannot start, and the end reported once.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "conversion/EncoderCommand.h"
#include "conversion/HyrRedir.h"
#include "support/TestSupport.h"
#include "tests/conversion/ProcessState.h"

namespace {

using namespace std::chrono_literals;
using queuetest::Alive;
using queuetest::ProcessState;

// Collects the status lines a runner posts.
class RecordingStatus : public CStatusSink {
 public:
  // Runner threads may post while the test reads, so both the append here and the copy in Texts
  // hold the same mutex.
  void PostStatusText(const wxString& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.Add(text);
  }
  // Returns a copy taken under the lock, so the caller can compare it without racing later posts.
  wxArrayString Texts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
  }

 private:
  std::mutex m_mutex;
  wxArrayString m_texts;
};

// Counts end reports, to see that each child gets exactly one.
class CountingRunner : public HyrRedir {
 public:
  // Shutdown runs here, before the base destructor, so an end still reported during tear-down
  // reaches this override while m_nEnds exists.
  ~CountingRunner() override { Shutdown(); }
  // Counts the end, then hands it on to the base so the base's own end handling still runs.
  void OnChildTerminate(int code) override {
    ++m_nEnds;
    HyrRedir::OnChildTerminate(code);
  }
  // Atomic because the end is counted on a runner thread and read on the test thread.
  std::atomic<int> m_nEnds{0};
};

// Polls `done` every 5 ms until it holds, and returns false once `timeout` has passed. Pumping
// pending wx events on each round lets events posted to the application be handled while the test
// waits.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class EncoderRunnerTest : public ::testing::Test {
 protected:
  // A source file holding the stand-in's script.
  std::string Script(const std::string& name, const std::string& steps) {
    // The "#fake" first line makes the encoder run the following lines as steps; with any other
    // first line it falls back to its default run.
    const std::string path = m_dir.file(name);
    mctest::WriteFile(path, "#fake\n" + steps);
    return path;
  }
  // Builds the argument text the runner takes: a leading blank, a double blank, and both paths in
  // double quotes so names with blanks survive splitting. The encoder reads the source after "-i"
  // and takes the last word as the target.
  wxString Args(const std::string& source, const std::string& target) {
    return " -@ -y  -t 0.00 -i \"" + wxString::FromUTF8(source) + "\" \"" +
           wxString::FromUTF8(target) + "\"";
  }
  mctest::TempDir m_dir;
};

// Each case pairs a command text with the vector SplitCommandArguments must return. Runs of blanks
// collapse, single quotes keep double quotes literally, and a backslash escapes a quote or a
// backslash inside double quotes. A word ending in an unpaired backslash is dropped. An empty text
// gives no words, and "" gives one empty word.
TEST(SplitCommandArgumentsTest, QuotesEscapesAndBlanks) {
  struct Case {
    const char* text;
    std::vector<wxString> args;
  } cases[] = {
      {" -i \"/a b/c d.avi\" \"/x y/z.mp4\"", {"-i", "/a b/c d.avi", "/x y/z.mp4"}},
      {" a\\ b c", {"a b", "c"}},
      {" 'single \"quoted\"' x", {"single \"quoted\"", "x"}},
      {" \"in \\\"quotes\\\" and \\\\\"", {"in \"quotes\" and \\"}},
      {" a   b   ", {"a", "b"}},
      {" a b\\", {"a"}},
      {"", {}},
      {" \"\" x", {"", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandArguments(c.text), c.args) << c.text;
}

// A normal exit reaches m_nExitCode unchanged, and a death by signal arrives as -1. This holds on
// both run architectures, with exactly one end report per child.
TEST_F(EncoderRunnerTest, ExitCodesReachTheRunnerWithEveryLine) {
  const struct {
    const char* steps;
    int code;
  } cases[] = {{"out=done\n", 0}, {"exit=3\n", 3}, {"signal=15\n", -1}};
  for (const auto& c : cases) {
    for (const char* arch : {"i386", "ppc"}) {
      // The error line is the child's last output before it ends, so the check below shows
      // standard error is drained before the end is reported.
      const std::string src = Script("s.txt", std::string("err=|Error>>> last words\n") + c.steps);
      CountingRunner runner;
      runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), arch);
      ASSERT_TRUE(WaitUntil([&] { return !runner.IsChildRunning(); })) << c.steps << arch;
      EXPECT_EQ(runner.m_nExitCode, c.code) << c.steps << arch;
      EXPECT_EQ(runner.m_nEnds, 1);
      // The message written just before the end is not lost.
      const wxArrayString lines = runner.GetStdErrLines();
      EXPECT_NE(lines.Index("|Error>>> last words"), wxNOT_FOUND) << c.steps << arch;
    }
  }
}

// A kill stores kKilledExitCode at once, so IsChildRunning is false as soon as
// TerminateChildProcess returns, without waiting for the reap.
TEST_F(EncoderRunnerTest, KillRecordsTheSystemCodeAndLeavesNoProcess) {
  const std::string src = Script("s.txt", "out=started\nhang\n");
  CountingRunner runner;
  runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
  ASSERT_TRUE(WaitUntil([&] { return runner.GetStatus() == "started"; }));
  // Kept before the kill so the reap can be checked on the old id afterwards.
  const long pid = runner.m_nPid;
  runner.TerminateChildProcess();
  EXPECT_FALSE(runner.IsChildRunning());
  EXPECT_EQ(runner.m_nExitCode, HyrRedirect::kKilledExitCode);
  // The waiter reaps it: the id disappears, no zombie stays.
  EXPECT_TRUE(WaitUntil([&] { return ::kill(pid, 0) != 0; }));
  // This pause gives a late end notice time to arrive; m_nEnds staying 0 shows a kill is not
  // reported as an end.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(runner.m_nEnds, 0);  // its late end notice reported nothing
  runner.TerminateChildProcess();  // a second stop is harmless
  EXPECT_EQ(runner.m_nExitCode, HyrRedirect::kKilledExitCode);
}

// Stops a short-lived child after 0 to 1800 microseconds (200 us times i % 10), alternating
// architectures. The stop therefore lands both before and after the child's own exit, and either
// order must give one of the two codes and no second end.
TEST_F(EncoderRunnerTest, StopRacingTheExitReportsOneEnd) {
  const std::string src = Script("s.txt", "out=x\n");
  for (int i = 0; i < 60; ++i) {
    CountingRunner runner;
    runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), i % 2 ? "i386" : "ppc");
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 10)));
    runner.TerminateChildProcess();
    EXPECT_FALSE(runner.IsChildRunning());
    const int code = runner.m_nExitCode;
    EXPECT_TRUE(code == 0 || code == HyrRedirect::kKilledExitCode) << code;
    EXPECT_LE(runner.m_nEnds, 1);
  }
}

TEST_F(EncoderRunnerTest, PauseStopsTheChildAndResumeLetsItFinish) {
  // run=40,20 prints 40 positions 20 ms apart, about 0.8 s, long enough to pause partway.
  const std::string src = Script("s.txt", "run=40,20\n");
  HyrRedir runner;
  runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
  ASSERT_TRUE(WaitUntil([&] { return runner.m_dTime >= 2; }));
  ASSERT_TRUE(runner.SuspendChildProcess());
  // 'T' is the stopped state in /proc, so the child has really taken the stop.
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(runner.m_nPid) == 'T'; }));
  std::this_thread::sleep_for(150ms);  // what was already in the pipe is read
  const double at = runner.m_dTime;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(runner.m_dTime, at);
  ASSERT_TRUE(runner.ResumeChildProcess());
  ASSERT_TRUE(WaitUntil([&] { return !runner.IsChildRunning(); }));
  EXPECT_EQ(runner.m_nExitCode, 0);
  // The last position run=40 prints is 40, so every line after the resume was read.
  EXPECT_EQ(runner.m_dTime, 40);
  // Once the child is gone no signal can be sent to its old id.
  EXPECT_FALSE(runner.SuspendChildProcess());
  EXPECT_FALSE(runner.ResumeChildProcess());
}

// 1048576 bytes in 100-byte lines is 10486 lines, since the loop subtracts 100 until nothing is
// left. The runner must keep reading so the child never blocks, keep only kMaxStdErrLines, and
// still parse the standard output that follows.
TEST_F(EncoderRunnerTest, FloodOnStandardErrorNeitherBlocksNorGrows) {
  const std::string src = Script("s.txt", "flood=1048576\nout=after flood\ntime=7.5\n");
  HyrRedir runner;
  CLogBuffer log;
  runner.m_pLogWnd = &log;
  runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
  ASSERT_TRUE(WaitUntil([&] { return !runner.IsChildRunning(); }, 30s));
  EXPECT_EQ(runner.m_nExitCode, 0);
  EXPECT_EQ(runner.GetStdErrLines().GetCount(), HyrRedir::kMaxStdErrLines);
  EXPECT_EQ(runner.GetStatus(), "after flood");
  EXPECT_DOUBLE_EQ(runner.m_dTime, 7.5);
  wxString text;
  ASSERT_TRUE(log.TakeChanged(text));
  // LogBufferTest shows the log still accepts an entry at 999 held characters and then no more. An
  // entry is two blanks plus at most 499 characters, which gives this bound.
  EXPECT_LE(text.length(), 999u + 2 + 499);
}

// The runner's members that the program does not call, on the stand-in: the input
// pipe reaches the child, Wait returns after the end, ProcessExists follows the child.
TEST_F(EncoderRunnerTest, InputPipeWaitAndProcessExistsOnARealChild) {
  // echo waits for one input line and prints it as the status.
  const std::string src = Script("s.txt", "echo\nsleep=100\n");
  CountingRunner runner;
  EXPECT_FALSE(runner.WriteChildStdIn("early\n"));  // no child yet
  runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
  const long pid = runner.m_nPid;
  EXPECT_TRUE(runner.ProcessExists(pid));
  // An empty text is refused even with a live child.
  EXPECT_FALSE(runner.WriteChildStdIn(""));
  EXPECT_TRUE(runner.WriteChildStdIn("hello through the pipe\n"));
  // Blocks until the child has ended and its end has been reported.
  runner.Wait();
  EXPECT_FALSE(runner.IsChildRunning());
  EXPECT_EQ(runner.m_nExitCode, 0);
  EXPECT_EQ(runner.GetStatus(), "hello through the pipe");
  EXPECT_EQ(runner.m_nEnds, 1);
  EXPECT_FALSE(runner.ProcessExists(pid));  // reaped before the end was reported
  // 0 and -1 count as no process, though kill() would take them as group targets.
  EXPECT_FALSE(runner.ProcessExists(0));
  EXPECT_FALSE(runner.ProcessExists(-1));
  // The child is gone: writing fails instead of raising SIGPIPE, signals go nowhere.
  EXPECT_FALSE(runner.WriteChildStdIn("late\n"));
  EXPECT_FALSE(runner.PauseResumeThreadList(pid, false));
  runner.Wait();  // returns at once now
}

TEST_F(EncoderRunnerTest, PauseResumeByIdAndTheErrorLineRule) {
  const std::string src = Script("s.txt", "run=40,20\n");
  CountingRunner runner;
  runner.StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
  // An id 100000 above the child's is not the runner's child, so the call is refused.
  EXPECT_FALSE(runner.PauseResumeThreadList(runner.m_nPid + 100000, false));  // not its child
  ASSERT_TRUE(runner.PauseResumeThreadList(runner.m_nPid, false));
  EXPECT_TRUE(WaitUntil([&] { return ProcessState(runner.m_nPid) == 'T'; }));
  ASSERT_TRUE(runner.PauseResumeThreadList(runner.m_nPid, true));
  runner.Wait();
  EXPECT_EQ(runner.m_nExitCode, 0);

  const struct {
    const char* line;
    int i386, ppc;  // results in the two run architectures
  } cases[] = {{"vexo failed.", 1, 100}, {"vexo success.", 0, 100}, {"|Warning>>> x", 100, 100}};
  for (const auto& c : cases) {
    HyrRedir i386, ppc;
    i386.m_bI386 = true;
    EXPECT_EQ(i386.ShowErrorMsg(c.line), c.i386) << c.line;
    EXPECT_EQ(ppc.ShowErrorMsg(c.line), c.ppc) << c.line;
    EXPECT_EQ(i386.GetStdErrLines().GetCount(), c.i386 == 100 ? 1u : 0u) << c.line;
  }
}

// A missing path and a file without execute permission must both end the start at once. Each gives
// no running child, kNotStartedExitCode and one error line naming the program.
TEST_F(EncoderRunnerTest, ProgramThatCannotStartEndsAtOnceWithAReason) {
  const std::string plain = m_dir.file("not-executable");
  // Mode 0644 leaves the file readable but not executable, so it exists yet cannot start.
  mctest::WriteFile(plain, "#!/bin/sh\nexit 0\n");
  ::chmod(plain.c_str(), 0644);
  for (const std::string& program : {m_dir.file("missing/vexo"), plain}) {
    HyrRedir runner;
    runner.StartChildProcess(wxString::FromUTF8(program), " -i \"x\" \"y\"", "i386");
    EXPECT_FALSE(runner.IsChildRunning()) << program;
    EXPECT_EQ(runner.m_nExitCode, HyrRedirect::kNotStartedExitCode);
    const wxArrayString lines = runner.GetStdErrLines();
    ASSERT_EQ(lines.GetCount(), 1u);
    EXPECT_TRUE(lines[0].StartsWith(g_sError)) << lines[0];
    EXPECT_NE(lines[0].Find(wxString::FromUTF8(program)), wxNOT_FOUND);
  }
}

// The names must reach the child as separate argv words, with no shell expanding "$HOME" or
// removing quotes.
TEST_F(EncoderRunnerTest, ArgumentsArriveIntactWhateverTheNamesHold) {
  // Blanks, both quotes, a backslash, "$" and non-ASCII characters.
  const std::string odd = "a \"b\" c\\d $HOME 'e' \xc3\xa9t\xc3\xa9";
  const std::string src = Script(odd + ".txt", "out=x\n");
  const std::string target = m_dir.file(odd + ".mp4");
  EncodeCommandInput in;
  in.strSource = wxString::FromUTF8(src);
  in.strTarget = wxString::FromUTF8(target);
  in.strFormat = in.strExt = "mp4";
  HyrRedir runner;
  // The encoder writes its whole argv to the target before its steps, so the target shows exactly
  // what the child received.
  runner.StartChildProcess(FAKE_VEXO, BuildEncodeArguments(in), "i386");
  ASSERT_TRUE(WaitUntil([&] { return !runner.IsChildRunning(); }));
  EXPECT_EQ(runner.m_nExitCode, 0);
  // The stand-in wrote its argument vector into the target: the path reached it.
  EXPECT_EQ(mctest::ReadFile(target),
            std::string(FAKE_VEXO) + "\n-@\n-y\n-t\n0.00\n-i\n" + src + "\n" + target + "\n");
}

// Bit of `sig` in a /proc/<pid>/status signal mask line ("SigBlk:\t0000000000010000").
bool MaskHas(const std::string& status, const std::string& key, int sig) {
  // A missing key returns true, so an EXPECT_FALSE on MaskHas fails instead of passing on a status
  // without that line.
  const size_t at = status.find(key + ":\t");
  if (at == std::string::npos) return true;
  // Reads the 16 hex digits after "key:\t"; bit n-1 stands for signal n, so 0000000000010000 (bit
  // 16) is true for sig 17.
  const unsigned long long mask = std::stoull(status.substr(at + key.size() + 2, 16), nullptr, 16);
  return (mask >> (sig - 1)) & 1;
}

// A caught signal reverts to default at exec, but ignored signals and the blocked mask carry over.
// The runner must therefore reset SIGPIPE and unblock SIGUSR2 in the child, while leaving the
// calling thread's mask untouched.
TEST_F(EncoderRunnerTest, ChildStartsWithDefaultSignalsAndTheCallersMaskStays) {
  // What a toolkit may have set up in the program: a handler, an ignored SIGPIPE,
  // a blocked signal in the starting thread.
  struct sigaction handler = {}, oldUsr1, oldPipe;
  handler.sa_handler = [](int) {};
  ::sigaction(SIGUSR1, &handler, &oldUsr1);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &oldPipe);
  sigset_t usr2, oldMask;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  ::pthread_sigmask(SIG_BLOCK, &usr2, &oldMask);

  const std::string out = m_dir.file("status.txt");
  HyrRedir runner;
  // exec makes cat the started process itself, so /proc/self/status describes the runner's child.
  runner.StartChildProcess("/bin/sh", " -c \"exec cat /proc/self/status > " + out + "\"", "i386");
  sigset_t now;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &now);
  EXPECT_TRUE(sigismember(&now, SIGUSR2));
  EXPECT_FALSE(sigismember(&now, SIGUSR1));
  ASSERT_TRUE(WaitUntil([&] { return !runner.IsChildRunning(); }));
  EXPECT_EQ(runner.m_nExitCode, 0);
  const std::string status = mctest::ReadFile(out);
  ASSERT_NE(status.find("SigBlk:"), std::string::npos) << status;
  EXPECT_FALSE(MaskHas(status, "SigBlk", SIGUSR2)) << status;
  EXPECT_FALSE(MaskHas(status, "SigIgn", SIGPIPE)) << status;

  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGUSR1, &oldUsr1, nullptr);
  ::sigaction(SIGPIPE, &oldPipe, nullptr);
}

// A program that dies without running Shutdown or any destructor must take its encoder with it.
TEST_F(EncoderRunnerTest, EncoderDiesWithTheProgram) {
  const std::string src = Script("s.txt", "out=started\nhang\n");
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The forked program sends the encoder's id through the pipe, waits 200 ms and leaves by _exit.
  // Its runner is never deleted, so nothing of it is torn down.
  const pid_t program = ::fork();
  if (program == 0) {
    // A program that starts an encoder and then dies without any clean-up.
    HyrRedir* runner = new HyrRedir;
    runner->StartChildProcess(FAKE_VEXO, Args(src, m_dir.file("t.out")), "i386");
    const long pid = runner->m_nPid;
    ssize_t ignored = ::write(pipeFds[1], &pid, sizeof pid);
    (void)ignored;
    std::this_thread::sleep_for(200ms);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  long encoder = 0;
  ASSERT_EQ(::read(pipeFds[0], &encoder, sizeof encoder), static_cast<ssize_t>(sizeof encoder));
  ::close(pipeFds[0]);
  ASSERT_GT(encoder, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  // The encoder ran "hang", so only the program's death can end it within 10 s.
  EXPECT_TRUE(WaitUntil([&] { return !Alive(encoder); })) << "encoder " << encoder << " outlived";
}

// A "|Time>>> S" line sets m_dTime and posts no status, and an empty value gives 0. Other output
// is split on carriage returns and line feeds into status lines. A 501-character line is ignored
// while a 500-character one is taken, and nothing goes to the log.
TEST(HyrRedirProtocolTest, StandardOutputGivesPositionAndStatus) {
  HyrRedir r;
  RecordingStatus status;
  CLogBuffer log;
  r.m_pStatusWnd = &status;
  r.m_pLogWnd = &log;
  r.OnChildStdOutWrite("|Time>>> 12.5");
  EXPECT_DOUBLE_EQ(r.m_dTime, 12.5);
  EXPECT_TRUE(status.Texts().IsEmpty());
  r.OnChildStdOutWrite("|Time>>> ");
  EXPECT_DOUBLE_EQ(r.m_dTime, 0);
  // "\r\n" counts as one break, so three texts are posted and no empty one.
  r.OnChildStdOutWrite("a\r\nb\rc");
  EXPECT_EQ(status.Texts(), wxArrayString(3, std::vector<wxString>{"a", "b", "c"}.data()));
  r.OnChildStdOutWrite(wxString('x', 501));
  EXPECT_EQ(r.GetStatus(), "c");
  r.OnChildStdOutWrite(wxString('y', 500));
  EXPECT_EQ(r.GetStatus(), wxString('y', 500));
  EXPECT_FALSE(log.IsChanged());
}

// A "|Warning>>> " line is logged without its tag and with two leading blanks. An "|Error>>> "
// line with no text adds nothing to the log.
TEST(HyrRedirProtocolTest, StandardErrorIsStoredCappedAndReplayed) {
  HyrRedir r;
  CLogBuffer log;
  r.m_pLogWnd = &log;
  r.OnChildStdErrWrite("|Warning>>> careful");
  r.OnChildStdErrWrite("|Error>>> ");
  wxString text;
  ASSERT_TRUE(log.TakeChanged(text));
  EXPECT_EQ(text, "  careful\n");
  // The store keeps the earliest lines and drops later ones once full, so the last kept is m197
  // rather than m249.
  for (int i = 0; i < 250; ++i) r.OnChildStdErrWrite(wxString::Format("m%d", i));
  const wxArrayString lines = r.GetStdErrLines();
  ASSERT_EQ(lines.GetCount(), HyrRedir::kMaxStdErrLines);
  EXPECT_EQ(lines.Last(), "m197");

  // A replay gives the stored lines to the sinks set now, and nothing without sinks.
  CLogBuffer other;
  r.m_pLogWnd = &other;
  r.PrintLog();
  ASSERT_TRUE(other.TakeChanged(text));
  EXPECT_TRUE(text.StartsWith("  careful\n  m0\n")) << text;
  r.m_pLogWnd = nullptr;
  r.PrintLog();
  EXPECT_FALSE(other.IsChanged());
}

// Each entry gets two leading blanks, and entries of 500 or more characters or empty ones are
// dropped. TakeChanged hands the text over once and then returns false until something changes.
TEST(LogBufferTest, Limits) {
  CLogBuffer log;
  wxString text;
  log.AddLog(wxString('a', 499));
  log.AddLog(wxString('b', 500));
  log.AddLog("");
  ASSERT_TRUE(log.TakeChanged(text));
  EXPECT_EQ(text, "  " + wxString('a', 499));
  EXPECT_FALSE(log.TakeChanged(text));
  log.Clear();
  log.AddLog(wxString('c', 497));
  // 2 + 497 + 2 + 498 = 999.
  log.AddLog(wxString('c', 498));  // 999 characters held
  log.AddLog("d");                 // still added
  log.AddLog("e");                 // 1002 held: no more
  ASSERT_TRUE(log.TakeChanged(text));
  EXPECT_EQ(text.length(), 1002u);
  EXPECT_TRUE(text.EndsWith("  d"));
}

}  // namespace

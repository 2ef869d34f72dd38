#include "conversion/HyrRedirect.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/log.h>

#include "conversion/HyrRedir.h"

std::mutex g_mutex;

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

wxString ErrnoText(int err) { return wxString::FromUTF8(std::strerror(err)); }

// Text of one line read from a pipe: UTF-8, or Latin-1 when it is not valid UTF-8,
// so that no line is lost.
wxString LineText(const std::string& bytes) {
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

// Cuts the bytes read from one pipe into lines ended by a line feed, a carriage
// return or both; a carriage return followed by a line feed in the next chunk is
// one line end.
class LineSplitter {
 public:
  template <class Emit>
  void Feed(const char* data, size_t n, Emit emit) {
    for (size_t i = 0; i < n; ++i) {
      const char c = data[i];
      if (m_afterCr && c == '\n') {
        m_afterCr = false;
        continue;
      }
      m_afterCr = false;
      if (c == '\n' || c == '\r') {
        m_afterCr = (c == '\r');
        emit(LineText(m_line));
        m_line.clear();
      } else {
        m_line.push_back(c);
      }
    }
  }
  template <class Emit>
  void Finish(Emit emit) {
    if (!m_line.empty()) emit(LineText(m_line));
    m_line.clear();
  }

 private:
  std::string m_line;
  bool m_afterCr = false;
};

}  // namespace

// ---- Process object ----

HyrRedirectProcess::~HyrRedirectProcess() {
  CloseFd(m_fdIn);
  CloseFd(m_fdOut);
  CloseFd(m_fdErr);
}

void HyrRedirectProcess::OnTerminate(int pid, int status) {
  std::lock_guard<std::mutex> lock(m_lock);
  HyrRedirect* redirect = m_pRedirect;
  m_pRedirect = nullptr;
  if (!redirect) return;
  redirect->ReportEnd(status);
  // Still under the lock: the runner's destructor waits for it, so the runner is alive.
  if (redirect->m_fnEnded) redirect->m_fnEnded();
}

bool HyrRedirectProcess::Signal(int sig) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_bReaped || m_nPid <= 0) return false;
  return ::kill(m_nPid, sig) == 0;
}

// ---- Argument splitting and start ----

std::vector<wxString> SplitCommandArguments(const wxString& text) {
  std::vector<wxString> args;
  const size_t n = text.length();
  size_t i = 0;
  while (true) {
    while (i < n && wxIsspace(text[i])) ++i;
    if (i >= n) break;
    wxUniChar quote = 0;
    if (text[i] == '"' || text[i] == '\'') quote = text[i++];
    wxString arg;
    bool dropped = false;
    while (i < n) {
      const wxUniChar c = text[i];
      if (c == '\\') {
        if (i + 1 >= n) {
          dropped = true;  // a trailing backslash ends everything
          i = n;
          break;
        }
        arg += text[i + 1];
        i += 2;
        continue;
      }
      if (quote != 0 ? c == quote : wxIsspace(c)) break;
      arg += c;
      ++i;
    }
    if (dropped) break;
    if (quote != 0 && i < n) ++i;  // the closing quote
    args.push_back(arg);
  }
  return args;
}

long wxHyrExecute(const wxString& program, const wxString& arguments, HyrRedirectProcess* process,
                  wxString* error) {
  auto fail = [&](const wxString& why) {
    if (error) *error = why;
    return 0L;
  };
  if (program.empty() || !process) return fail("no program given");
#ifndef NDEBUG
  // Debug builds only: normal builds write nothing per job to standard error. The command
  // itself is shown nowhere else; the log window holds only what the encoder writes to
  // its standard error.
  wxLogDebug("Launching: %s%s", program, arguments);
#endif

  // Every text is built before the fork: the child only calls what is safe there.
  std::vector<std::string> strings;
  strings.emplace_back(program.utf8_str().data());
  for (const wxString& a : SplitCommandArguments(arguments)) strings.emplace_back(a.utf8_str().data());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int inPipe[2], outPipe[2], errPipe[2], execPipe[2];
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return fail(ErrnoText(errno));
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    const int e = errno;
    ::close(inPipe[0]), ::close(inPipe[1]);
    return fail(ErrnoText(e));
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    const int e = errno;
    ::close(inPipe[0]), ::close(inPipe[1]), ::close(outPipe[0]), ::close(outPipe[1]);
    return fail(ErrnoText(e));
  }
  if (::pipe2(execPipe, O_CLOEXEC) != 0) {
    const int e = errno;
    ::close(inPipe[0]), ::close(inPipe[1]), ::close(outPipe[0]), ::close(outPipe[1]);
    ::close(errPipe[0]), ::close(errPipe[1]);
    return fail(ErrnoText(e));
  }
  // The parent's end of the input never blocks it.
  ::fcntl(inPipe[1], F_SETFL, ::fcntl(inPipe[1], F_GETFL) | O_NONBLOCK);
  const pid_t parent = ::getpid();

  // vfork: the child borrows this process's memory until it has exec'd, so no page
  // tables are copied and the running readers' pages are not made copy-on-write.
  // Until then it only makes system calls. No handler of ours may run in it: every
  // signal is blocked around the vfork, and the child resets the caught ones to
  // their defaults before it unblocks them.
  sigset_t all, saved;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &saved);
  const pid_t pid = ::vfork();
  if (pid == 0) {
    // The child: the encoder must not outlive the program, even when it dies.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    for (int sig = 1; sig < NSIG; ++sig) {
      struct sigaction action;
      if (::sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_DFL &&
          (sig == SIGPIPE || action.sa_handler != SIG_IGN)) {
        action.sa_handler = SIG_DFL;
        action.sa_flags = 0;
        ::sigaction(sig, &action, nullptr);
      }
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(inPipe[0], 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::execv(argv[0], argv.data());
    const int e = errno;
    ssize_t ignored = ::write(execPipe[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  const int forkErr = errno;
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ::close(execPipe[1]);
  if (pid < 0) {
    ::close(inPipe[1]), ::close(outPipe[0]), ::close(errPipe[0]), ::close(execPipe[0]);
    return fail(ErrnoText(forkErr));
  }
  // The exec pipe closes without data when the exec succeeded.
  int execErr = 0;
  ssize_t got;
  do {
    got = ::read(execPipe[0], &execErr, sizeof execErr);
  } while (got < 0 && errno == EINTR);
  ::close(execPipe[0]);
  if (got == static_cast<ssize_t>(sizeof execErr)) {
    ::close(inPipe[1]), ::close(outPipe[0]), ::close(errPipe[0]);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return fail(ErrnoText(execErr));
  }
  process->m_nPid = pid;
  process->m_fdIn = inPipe[1];
  process->m_fdOut = outPipe[0];
  process->m_fdErr = errPipe[0];
  return pid;
}

// ---- Threads ----

void HyrStdThread::Run() {
  std::thread([cb = m_pfnCallback, r = m_pRedirect] { cb(r); }).detach();
}

void HyrTerminateThread::Run() {
  std::thread([cb = m_pfnCallback, process = m_pProcess, pid = m_nPid, onWaiter = m_bDeliverOnWaiter] {
    // Wait without reaping, then reap under the lock that guards every signal, so
    // that no signal can reach a process id the system has handed out again.
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    int code = -1;
    {
      std::lock_guard<std::mutex> lock(process->m_lock);
      int status = 0;
      pid_t r;
      while ((r = ::waitpid(static_cast<pid_t>(pid), &status, 0)) < 0 && errno == EINTR) {
      }
      if (r == pid && WIFEXITED(status)) code = WEXITSTATUS(status);
      process->m_bReaped = true;
    }
    if (onWaiter || !wxTheApp) {
      std::lock_guard<std::mutex> lock(g_mutex);
      cb(process, pid, code);
    } else {
      // The toolkit's way: the end is seen by the GUI thread's event loop.
      wxTheApp->CallAfter([cb, process, pid, code] { cb(process, pid, code); });
    }
  }).detach();
}

// ---- Runner ----

HyrRedirect::HyrRedirect() = default;

HyrRedirect::~HyrRedirect() {
  TerminateChildProcess();
  // An end notice still finishing its report holds the process object's lock.
  if (m_pProcess) {
    std::lock_guard<std::mutex> lock(m_pProcess->m_lock);
    m_pProcess->m_pRedirect = nullptr;
  }
}

void HyrRedirect::staticTerminateThread(const std::shared_ptr<HyrRedirectProcess>& process, long pid,
                                        int code) {
  process->OnTerminate(static_cast<int>(pid), code);
}

bool HyrRedirect::StartChildProcess(const wxString& program, const wxString& arguments,
                                    const wxString& arch) {
  m_bI386 = (arch == "i386");
  const wxString cmd = program + arguments;
  // The run is reset before anything can write to it.
  OnChildStarted(cmd);
  m_nExitCode = 0;
  m_bReading = true;
  m_bRunning = true;
  {
    std::lock_guard<std::mutex> lock(m_pMutex);
    m_bReaderDone = false;
  }
  m_pProcess = std::make_shared<HyrRedirectProcess>(this);
  wxString error;
  m_nPid = wxHyrExecute(program, arguments, m_pProcess.get(), &error);
  if (m_nPid == 0) {
    // No child, so no end notice will ever come: report the end now.
    OnChildStdErrWrite(g_sError + "cannot start the encoder " + program + ": " + error);
    m_pProcess->m_pRedirect = nullptr;
    m_bReading = false;
    {
      std::lock_guard<std::mutex> lock(m_pMutex);
      m_bReaderDone = true;
    }
    OnChildTerminate(kNotStartedExitCode);
    {
      std::lock_guard<std::mutex> lock(m_pMutex);
      m_bRunning = false;
      m_pCondition.notify_all();  // for Wait
    }
    if (m_fnEnded) m_fnEnded();
    return true;
  }
  m_pTerminateThread = std::make_unique<HyrTerminateThread>(&HyrRedirect::staticTerminateThread,
                                                            m_pProcess, m_nPid, m_bI386);
  m_pTerminateThread->Run();
  m_pStdThread = std::make_unique<HyrStdThread>(&HyrRedirect::staticStdOutThread, this);
  m_pStdThread->Run();
  return true;
}

bool HyrRedirect::SuspendChildProcess() { return m_pProcess && m_pProcess->Signal(SIGSTOP); }

bool HyrRedirect::ResumeChildProcess() { return m_pProcess && m_pProcess->Signal(SIGCONT); }

void HyrRedirect::TerminateChildProcess() {
  if (!m_bRunning || !m_pProcess) return;
  std::lock_guard<std::mutex> processLock(m_pProcess->m_lock);
  if (!m_pProcess->m_pRedirect) return;  // the end has been reported meanwhile
  m_pProcess->m_pRedirect = nullptr;     // its later end notice reports nothing
  if (!m_pProcess->m_bReaped) ::kill(m_pProcess->m_nPid, SIGKILL);
  std::unique_lock<std::mutex> lock(m_pMutex);
  m_nExitCode = kKilledExitCode;
  FinishHandShake(lock);
}

void HyrRedirect::ReportEnd(int status) {
  std::unique_lock<std::mutex> lock(m_pMutex);
  OnChildTerminate(status);
  FinishHandShake(lock);
}

void HyrRedirect::FinishHandShake(std::unique_lock<std::mutex>& lock) {
  m_bReading = false;
  m_pCondition.wait(lock, [this] { return m_bReaderDone; });
  m_bRunning = false;
  m_pCondition.notify_all();  // for Wait
}

int HyrRedirect::StdOutThread() {
  std::shared_ptr<HyrRedirectProcess> process = m_pProcess;
  LineSplitter outLines, errLines;
  pollfd fds[2] = {{process->m_fdOut, POLLIN, 0}, {process->m_fdErr, POLLIN, 0}};
  char buffer[65536];
  auto toOut = [this](const wxString& line) { OnChildStdOutWrite(line); };
  auto toErr = [this](const wxString& line) { OnChildStdErrWrite(line); };
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    // Sleeps until output arrives; wakes now and then to see a stopped reading.
    const int ready = ::poll(fds, 2, 100);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // Nothing left in the pipes and the end is known: whatever still holds them
      // open is not the child.
      if (!m_bReading) break;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        if (i == 0)
          outLines.Feed(buffer, static_cast<size_t>(n), toOut);
        else
          errLines.Feed(buffer, static_cast<size_t>(n), toErr);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        fds[i].fd = -1;  // drained to the end
      }
    }
  }
  outLines.Finish(toOut);
  errLines.Finish(toErr);
  std::lock_guard<std::mutex> lock(m_pMutex);
  m_bReaderDone = true;
  m_pCondition.notify_all();
  return 0;
}

// ---- Members no part of the program calls ----

bool HyrRedirect::WriteChildStdIn(const wxString& text) {
  if (text.empty() || !m_pProcess || m_pProcess->m_fdIn < 0) return false;
  const wxScopedCharBuffer bytes = text.utf8_str();
  // A child that closed its input must not end the program with SIGPIPE: the signal
  // is held back on this thread and a pending one is taken before it is let through.
  sigset_t pipeOnly, saved;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved);
  size_t done = 0;
  while (done < bytes.length()) {
    const ssize_t n = ::write(m_pProcess->m_fdIn, bytes.data() + done, bytes.length() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno == EPIPE) {
        const timespec none = {0, 0};
        ::sigtimedwait(&pipeOnly, nullptr, &none);
      }
      break;
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return done == bytes.length();
}

int HyrRedirect::StdErrThread() {
  std::shared_ptr<HyrRedirectProcess> process = m_pProcess;
  if (!process || process->m_fdErr < 0) return 0;
  LineSplitter lines;
  auto toMsg = [this](const wxString& line) { ShowErrorMsg(line); };
  char buffer[4096];
  while (m_bReading) {
    pollfd fd = {process->m_fdErr, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0) {
      const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
      if (n > 0) {
        lines.Feed(buffer, static_cast<size_t>(n), toMsg);
        continue;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) break;  // drained to the end
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  lines.Finish(toMsg);
  return 0;
}

int HyrRedirect::ShowErrorMsg(const wxString& text) {
  if (m_bI386) {
    if (text.Find("vexo failed") != wxNOT_FOUND) return 1;
    if (text.Find("vexo success") != wxNOT_FOUND) return 0;
  }
  OnChildStdErrWrite(text);
  return 100;
}

bool HyrRedirect::ProcessExists(long pid) const {
  if (pid < 1) return false;  // 0 and negative ids would name process groups
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool HyrRedirect::PauseResumeThreadList(long pid, bool resume) {
  if (pid < 1 || pid != m_nPid || !m_pProcess) return false;
  return m_pProcess->Signal(resume ? SIGCONT : SIGSTOP);
}

void HyrRedirect::Wait() {
  std::unique_lock<std::mutex> lock(m_pMutex);
  m_pCondition.wait(lock, [this] { return !m_bRunning; });
}

SignalThread::~SignalThread() {
  if (m_thread.joinable()) m_thread.join();
}

void SignalThread::Run() {
  if (m_thread.joinable()) return;
  m_thread = std::thread([this] {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_condition.notify_all();
  });
}

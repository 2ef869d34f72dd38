// The job runner of one encoder run: starts the child with its standard output and
// standard error on pipes, reads both on a reader thread of its own and hands every
// line to the output handlers, learns the child's end from a waiter thread, records
// the exit code, and lets the job queue pause, resume and kill the child.
//
// Threads: StartChildProcess, Suspend/Resume/TerminateChildProcess and the
// destructor run on the GUI thread (the thread that starts a child must stay alive
// as long as the child: the child is killed when it ends). The output handlers run
// on the reader thread. The end report runs on the waiter thread for the run
// architecture "i386" and on the GUI thread, from its event loop, for any other.
// Lock order: g_mutex, then the process object's lock, then the runner's mutex.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

class HyrRedirect;

// Serialises the end reports of all exit waiters. Process-wide.
extern std::mutex g_mutex;

// The process object of one child: its process id, the reading ends of its two
// pipes and the back-pointer to its runner. Shared by the runner, its reader thread
// and its waiter, and released by the last of them, so it outlives the runner when
// an end notice is still on its way.
class HyrRedirectProcess {
 public:
  explicit HyrRedirectProcess(HyrRedirect* redirect) : m_pRedirect(redirect) {}
  ~HyrRedirectProcess();
  HyrRedirectProcess(const HyrRedirectProcess&) = delete;
  HyrRedirectProcess& operator=(const HyrRedirectProcess&) = delete;

  // The end notice of the child: when the back-pointer is still set it is cleared
  // and the runner reports the end, so exactly one end is ever reported per child.
  // Any thread except the runner's reader.
  void OnTerminate(int pid, int status);

  // Sends `sig` to the child while it has not been reaped; false when it is gone
  // or the signal could not be sent. Never signals a reused process id.
  bool Signal(int sig);

  std::mutex m_lock;            // guards m_pRedirect and m_bReaped
  HyrRedirect* m_pRedirect;     // cleared by the end notice or by a kill
  bool m_bReaped = false;       // the child's exit status has been collected
  pid_t m_nPid = 0;
  int m_fdIn = -1;              // writing end of the child's standard input (non-blocking)
  int m_fdOut = -1;             // reading end of the child's standard output
  int m_fdErr = -1;             // reading end of the child's standard error
};

// Splits the argument text of a command line the way a shell-like reader would:
// white space separates arguments; a single or a double quote opens a quoted
// argument that ends before the next same quote; a backslash makes the next
// character literal, inside quotes too; a backslash as the very last character
// drops the argument it was in.
std::vector<wxString> SplitCommandArguments(const wxString& text);

// Starts `program` (a path, passed on its own) with the arguments split from
// `arguments`. The child gets a pipe each for standard input, standard output and
// standard error; the writing end of the first and the reading ends of the others
// go to `process` (nothing is written to the child's input in normal runs). Returns
// the child's process id, or 0 when no child was started (then `error` says why).
// GUI thread.
long wxHyrExecute(const wxString& program, const wxString& arguments, HyrRedirectProcess* process,
                  wxString* error = nullptr);

// The reader thread of one runner (detached). It ends by itself after the child's
// pipes are drained, or after the end was reported and nothing more arrives.
class HyrStdThread {
 public:
  using Callback = int (*)(HyrRedirect*);
  HyrStdThread(Callback callback, HyrRedirect* redirect)
      : m_pfnCallback(callback), m_pRedirect(redirect) {}
  void Run();  // starts the detached thread
  Callback m_pfnCallback;
  HyrRedirect* m_pRedirect;
};

// The exit waiter of one child (detached): waits for the child, reaps it under the
// process object's lock and delivers its end notice.
class HyrTerminateThread {
 public:
  using Callback = void (*)(const std::shared_ptr<HyrRedirectProcess>&, long pid, int code);
  HyrTerminateThread(Callback callback, std::shared_ptr<HyrRedirectProcess> process, long pid,
                     bool deliverOnWaiter)
      : m_pfnCallback(callback), m_pProcess(std::move(process)), m_nPid(pid),
        m_bDeliverOnWaiter(deliverOnWaiter) {}
  void Run();  // starts the detached thread
  Callback m_pfnCallback;
  std::shared_ptr<HyrRedirectProcess> m_pProcess;
  long m_nPid;
  int m_nExitCode = 0;
  bool m_bDeliverOnWaiter;  // "i386": report on the waiter under g_mutex
};

class HyrRedirect {
 public:
  // The exit code recorded when the system killed the child.
  static constexpr int kKilledExitCode = 0xFFFF;
  // The exit code recorded when no child could be started.
  static constexpr int kNotStartedExitCode = 127;

  HyrRedirect();
  virtual ~HyrRedirect();
  HyrRedirect(const HyrRedirect&) = delete;
  HyrRedirect& operator=(const HyrRedirect&) = delete;

  // Starts `program` with `arguments` (see wxHyrExecute) once per runner. The run
  // is reset (OnChildStarted) before the child and its reader start. When no child
  // can be started the end is reported at once with kNotStartedExitCode and an
  // error line on standard error saying why. GUI thread. Returns true.
  bool StartChildProcess(const wxString& program, const wxString& arguments, const wxString& arch);
  bool IsChildRunning() const { return m_bRunning; }
  // SIGSTOP / SIGCONT; false when the child is gone.
  bool SuspendChildProcess();
  bool ResumeChildProcess();
  // Kills a child that still runs (signal 9), records kKilledExitCode and returns
  // once the reader has finished. Does nothing once the end has been reported.
  void TerminateChildProcess();

  // Output handlers, in slot order. OnChildStarted runs on the GUI thread, the two
  // writers on the reader thread, OnChildTerminate during the end report.
  virtual void OnChildStarted(const wxString& cmd) {}
  virtual void OnChildStdOutWrite(const wxString& text) {}
  virtual void OnChildStdErrWrite(const wxString& text) {}
  virtual void OnChildTerminate(int code) {}

  // Reader thread body: hands each line of both pipes to the writers until both
  // pipes are drained, then tells the end hand-shake that it has finished.
  static int staticStdOutThread(HyrRedirect* redirect) { return redirect->StdOutThread(); }
  int StdOutThread();
  // Waiter callback: the process object's end notice.
  static void staticTerminateThread(const std::shared_ptr<HyrRedirectProcess>& process, long pid,
                                    int code);

  std::atomic<bool> m_bReading{false};
  std::atomic<bool> m_bRunning{false};
  std::atomic<int> m_nExitCode{0};
  long m_nPid = 0;
  std::mutex m_pMutex;                // the end hand-shake
  std::condition_variable m_pCondition;
  bool m_bReaderDone = true;          // under m_pMutex
  std::unique_ptr<HyrStdThread> m_pStdThread;
  std::shared_ptr<HyrRedirectProcess> m_pProcess;
  std::unique_ptr<HyrTerminateThread> m_pTerminateThread;
  bool m_bI386 = false;
  // Called once after the end of the child has been reported (not after a kill), on
  // the reporting thread: the waiter for "i386", the GUI thread otherwise, and the
  // GUI thread when no child could be started. It must only hand the news on (post
  // an event, notify a condition): it must not block or reach this runner. Set it
  // before the start.
  std::function<void()> m_fnEnded;

  // Members kept with the runner that no part of the program calls.
  //
  // Writes `text` to the child's standard input. Never blocks: false for an empty
  // text, once the child is gone, or when the pipe does not take all of it at once.
  // GUI thread.
  bool WriteChildStdIn(const wxString& text);
  // A reader of standard error alone (in place of the reader thread's reading of
  // it): while the reading goes on it looks at the pipe every millisecond and hands
  // each line to ShowErrorMsg. Ends when the pipe is drained or the reading stops.
  static int staticStdErrThread(HyrRedirect* redirect) { return redirect->StdErrThread(); }
  int StdErrThread();
  // In "i386" mode 1 for a line containing "vexo failed" and 0 for one containing
  // "vexo success"; any other line goes to OnChildStdErrWrite and gives 100.
  int ShowErrorMsg(const wxString& text);
  // Whether a process with id `pid` exists (an ended child counts until it is
  // reaped); false for ids below 1.
  bool ProcessExists(long pid) const;
  // SIGCONT (`resume`) or SIGSTOP to this runner's child, when `pid` is its id and it
  // has not been reaped; false otherwise.
  bool PauseResumeThreadList(long pid, bool resume);
  // Takes the runner's mutex, the end hand-shake's; it is held while the result lives.
  std::unique_lock<std::mutex> LockMutex() { return std::unique_lock<std::mutex>(m_pMutex); }
  // Returns once the end of the child has been handled (at once when none runs).
  // Never on the reader thread or inside an output handler; outside the run
  // architecture "i386" the end comes through the GUI thread's event loop, so there
  // it must not be called on the GUI thread either.
  void Wait();

 protected:
  // Kills a running child and waits for the reader; every derived destructor calls
  // it first, so no handler runs on a half-destroyed runner.
  void Shutdown() { TerminateChildProcess(); }

 private:
  friend class HyrRedirectProcess;
  // The end report, called with the process object's lock held: stops the reading,
  // records the code, waits until the reader has finished, marks the end.
  void ReportEnd(int status);
  void FinishHandShake(std::unique_lock<std::mutex>& lock);
};

// A thread that takes `mutex` and wakes every waiter of `condition`, then ends; no
// part of the program starts one. The destructor waits for it.
class SignalThread {
 public:
  SignalThread(std::mutex& mutex, std::condition_variable& condition)
      : m_mutex(mutex), m_condition(condition) {}
  ~SignalThread();
  SignalThread(const SignalThread&) = delete;
  SignalThread& operator=(const SignalThread&) = delete;
  void Run();

 private:
  std::mutex& m_mutex;
  std::condition_variable& m_condition;
  std::thread m_thread;
};

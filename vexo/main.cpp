// vexo: the encoder program. Converts one input file into one output file as its
// command line asks; reports progress on standard output and messages on standard
// error, and ends through the media library's exit routine with 0 only when the output
// is complete.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <exception>

#include "medialib/medialib.h"
#include "vexo/CommandLine.h"
#include "vexo/Console.h"
#include "vexo/Transcoder.h"

int main(int argc, char** argv) {
  // Standard input is never read: it is replaced by an empty stream, so nothing the
  // parent writes (or leaves open) can stall a conversion.
  const int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) {
    dup2(devnull, STDIN_FILENO);
    if (devnull != STDIN_FILENO) close(devnull);
  }
  // A parent that stopped reading must not end the conversion.
  signal(SIGPIPE, SIG_IGN);

  vexo::Console::Init();
  medialib::ml_register_all();
  vexo::Console::SetLibraryLogLevel(AV_LOG_ERROR);

  int status = 0;
  try {
    const vexo::CommandLine cl = vexo::ParseCommandLine(argc, argv);
    vexo::Console::SetProtocol(cl.protocol);
    vexo::Transcode(cl);
  } catch (const std::exception& e) {
    vexo::Console::Error(e.what());
    status = 1;
  }
  medialib::safe_exit(status);
}

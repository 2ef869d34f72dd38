// One run of the encoder: opens the input, resolves the options, builds the video and
// audio paths and the output, and converts until the input ends or -t / -vframes is
// reached. Runs on the calling thread; codecs add their own worker threads.
#pragma once

#include "vexo/CommandLine.h"

namespace vexo {

// Converts as the command line asks. Returns normally only when the output's trailer
// was written; throws UsageError or std::runtime_error with the error line otherwise.
void Transcode(const CommandLine& cl);

}  // namespace vexo

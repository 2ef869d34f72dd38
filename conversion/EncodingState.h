// The job state of one media-list row (MediaItemData::m_nState). The values are
// fixed: they are stored in rows and compared throughout the queue.
#pragma once

enum EncodingState : int {
  ES_FAILED = -1,      // its encoder ended with a non-zero code; its target was deleted
  ES_IDLE = 0,         // not queued
  ES_ENCODING = 1,     // its encoder runs
  ES_WAITING = 2,      // queued, waiting for a free job slot
  ES_PAUSED = 3,       // its encoder is stopped with SIGSTOP
  ES_RESUMING = 4,     // resume requested, done at the next timer tick
  ES_FINISHED = 5,     // its encoder ended with exit code 0
  ES_STOPPED = 6,      // stopped by the user
  ES_UNSUPPORTED = 7,  // the probe failed or gave a zero duration; never queued
};

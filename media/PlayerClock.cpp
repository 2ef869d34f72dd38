// Clocks, the refresh loop with its picture delays, the display of the picture slot on
// the surface, the audio callback with its synchronisation, and pause.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/time.h>
}

#include "media/PlayerEngine.h"

namespace avp {

void (*display_trace)(double pts, double due, double shown) = nullptr;

namespace {
double NowSeconds() { return av_gettime_relative() / 1000000.0; }
}  // namespace

// ---- Clocks

double get_video_clock(VideoState* is) {
  double delta = 0;
  const int64_t shown = is->video_current_pts_time.load();
  if (shown != 0 && !is->paused)
    delta = std::max<int64_t>(av_gettime_relative() - shown - is->resume_shift.load(), 0) / 1000000.0;
  return is->video_current_pts + delta;
}

double get_audio_clock(VideoState* is) {
  double pts = is->audio_clock;
  const int bytes_per_sec = is->audio_rate * 2 * is->audio_channels;
  if (is->audio_stream >= 0 && bytes_per_sec > 0)
    pts -= static_cast<double>(is->audio_hw_buf_size - is->audio_buf_index) / bytes_per_sec;
  return pts;
}

double get_external_clock(VideoState* is) {
  return is->external_clock + (av_gettime_relative() - is->external_clock_time) / 1000000.0;
}

double get_master_clock(VideoState* is) {
  switch (is->av_sync_type) {
    case 1:
      return is->video_stream >= 0 ? get_video_clock(is) : get_audio_clock(is);
    case 0:
      return is->audio_stream >= 0 ? get_audio_clock(is) : get_video_clock(is);
    default:
      return get_external_clock(is);
  }
}

// ---- Refresh loop

void schedule_refresh(VideoState* is, int delay_ms) {
  // SDL 1.2's timers round to 10 ms; the queue's own timed event is exact.
  event_queue.pushAfter(Event{kEventRefresh, is}, delay_ms);
}

double picture_delay(double pts, double last_pts, double last_delay) {
  const double delay = pts - last_pts;
  if (std::isnan(delay) || delay <= 0 || delay >= 1.0) return last_delay;
  return delay;
}

DisplayRect display_rect(int disp_w, int disp_h, int pic_w, int pic_h, AVRational sar, bool dvd) {
  float aspect;
  if (sar.num == 0) aspect = static_cast<float>(pic_w) / pic_h;
  else if (dvd) aspect = static_cast<float>(av_q2d(sar));
  else aspect = static_cast<float>(av_q2d(sar) * pic_w / pic_h);
  if (aspect <= 0.0f) aspect = static_cast<float>(pic_w) / pic_h;
  int h = disp_h;
  int w = static_cast<int>(h * aspect) & -3;
  if (w > disp_w) {
    w = disp_w;
    h = static_cast<int>(w / aspect) & -3;
  }
  return DisplayRect{(disp_w - w) / 2, (disp_h - h) / 2, w, h};
}

namespace {

// Draws the picture slot into the surface under the surface lock (refresh loop).
void video_display(VideoState* is) {
  PictureSlot& vp = is->pictq;
  if (!vp.allocated || !vp.frame || vp.width <= 0 || vp.height <= 0 || is->show_audio) return;
  std::lock_guard<std::mutex> lock(surface_mutex);
  if (!screen || !screen->pixels) return;
  DisplayRect r = display_rect(is->width, is->height, vp.width, vp.height, is->video_sar, ifo_enable != 0);
  r.x += is->xleft;
  r.y += is->ytop;
  if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > screen->w || r.y + r.h > screen->h) return;
  is->display_sws = sws_getCachedContext(is->display_sws, vp.width, vp.height,
                                         static_cast<AVPixelFormat>(vp.frame->format), r.w, r.h,
                                         AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!is->display_sws) return;
  uint8_t* dst[4] = {static_cast<uint8_t*>(screen->pixels) + r.y * screen->pitch + r.x * 3, nullptr, nullptr,
                     nullptr};
  int dst_linesize[4] = {screen->pitch, 0, 0, 0};
  sws_scale(is->display_sws, vp.frame->data, vp.frame->linesize, 0, vp.height, dst, dst_linesize);
}

}  // namespace

void video_refresh_timer(VideoState* is) {
  // A resume since the last refresh: the time spent paused is not playing time. The
  // timers move first and the pending shift drops after, so a clock read in between
  // never counts the pause.
  if (const int64_t shift = is->resume_shift.load()) {
    is->frame_timer += shift / 1000000.0;
    // A picture shown during the pause was shown later than the pause began: its time
    // moves at most up to now.
    if (const int64_t shown = is->video_current_pts_time.load())
      is->video_current_pts_time = std::min(shown + shift, av_gettime_relative());
    is->resume_shift -= shift;
  }
  if (is->video_stream < 0) {
    schedule_refresh(is, is->audio_stream >= 0 ? 40 : 100);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(is->pictq_mutex);
    if (is->pictq_size == 0) {
      schedule_refresh(is, 10);
      return;
    }
    if (is->pictq.serial != is->seek_serial) {
      // Decoded before a seek: free the slot at once for the first new picture.
      --is->pictq_size;
      is->pictq_cond.notify_one();
      schedule_refresh(is, 1);
      return;
    }
  }
  PictureSlot& vp = is->pictq;
  // The first picture is due when it is shown: counting from the open instead would
  // show the next pictures at 10 ms intervals until the timer caught up, each replacing
  // the last before a window could paint it.
  if (!is->frame_timer_started.exchange(true)) is->frame_timer = NowSeconds();
  const double due_at = is->frame_timer;
  is->video_current_pts = vp.pts;
  is->video_current_pts_time = av_gettime_relative();

  double delay = picture_delay(vp.pts, is->frame_last_pts, is->frame_last_delay);
  is->frame_last_delay = delay;
  is->frame_last_pts = vp.pts;

  if ((is->av_sync_type == 0 && is->audio_stream >= 0) || is->av_sync_type == 2) {
    const double diff = vp.pts - get_master_clock(is);
    const double sync_threshold = delay > kSyncThresholdMin ? delay : kSyncThresholdMin;
    if (std::fabs(diff) < kNoSyncThreshold) {
      if (diff <= -sync_threshold) delay = 0;
      else if (diff >= sync_threshold) delay = 2 * delay;
    }
  }

  is->frame_timer += delay;
  const double now = NowSeconds();
  const double actual_delay = is->frame_timer - now;
  schedule_refresh(is, actual_delay < 0.010 ? 10 : static_cast<int>(actual_delay * 1000 + 0.5));

  video_display(is);
  if (display_trace) display_trace(vp.pts, due_at, NowSeconds());

  std::lock_guard<std::mutex> lock(is->pictq_mutex);
  --is->pictq_size;
  is->pictq_cond.notify_one();
}

void event_loop(void (*callback)(void*), void* data) {
  std::fputs("\nEvent", stdout);
  std::fflush(stdout);
  while (!exit_event_loop) {
    const Event ev = event_queue.wait();
    if (ev.type == kEventSdlQuit || ev.type == kEventQuit) return;
    if (ev.type == kEventRefresh && ev.state) {
      video_refresh_timer(ev.state);
      if (callback) callback(data);
    }
  }
}

// ---- Audio output

int audio_corrected_size(int n, double diff, int rate, int channels) {
  const int f = 2 * channels;
  int wanted = n + static_cast<int>(diff * rate) * f;
  const int min_size = ((n / f) * 90 / 100) * f;
  const int max_size = ((n / f) * 110 / 100) * f;
  if (wanted < min_size) wanted = min_size;
  if (wanted > max_size) wanted = max_size;
  return wanted;
}

namespace {

// Shortens or lengthens a block of `n` bytes so that audio follows the master clock.
int synchronize_audio(VideoState* is, uint8_t* samples, int n) {
  if (!((is->av_sync_type == 1 && is->video_stream >= 0) || is->av_sync_type == 2)) return n;
  const double diff = get_audio_clock(is) - get_master_clock(is);
  if (diff < kNoSyncThreshold) {
    is->audio_diff_cum = diff + is->audio_diff_avg_coef * is->audio_diff_cum;
    if (is->audio_diff_avg_count < kAudioCorrectionBlocks) {
      is->audio_diff_avg_count++;
    } else {
      const double avg_diff = is->audio_diff_cum * (1.0 - is->audio_diff_avg_coef);
      if (std::fabs(avg_diff) >= is->audio_diff_threshold) {
        const int f = 2 * is->audio_channels;
        const int wanted = audio_corrected_size(n, diff, is->audio_rate, is->audio_channels);
        if (wanted < n) {
          n = wanted;
        } else if (wanted > n && n >= f) {
          const uint8_t* last = samples + n - f;
          for (uint8_t* q = samples + n; q + f <= samples + wanted; q += f) std::memcpy(q, last, f);
          n = wanted;
        }
      }
    }
  } else {
    is->audio_diff_avg_count = 0;
    is->audio_diff_cum = 0;
  }
  return n;
}

// Produces the next block of decoded s16 samples in audio_buf. Returns its size in
// bytes, or -1 when there is no audio to give (paused, aborted).
int audio_decode_frame(VideoState* is) {
  const int frame_bytes = 2 * is->audio_channels;
  // Room for one block and its lengthening by 10 %.
  const int max_samples = kAudioBufferSize * 10 / 11 / frame_bytes;
  uint8_t* out[1] = {is->audio_buf};
  for (;;) {
    if (is->audio_swr_pending) {
      const int got = swr_convert(is->swr, out, max_samples, nullptr, 0);
      if (got > 0) {
        is->audio_clock += static_cast<double>(got) / is->audio_rate;
        return got * frame_bytes;
      }
      is->audio_swr_pending = false;
    }
    int ret = avcodec_receive_frame(is->audio_dec, is->audio_frame);
    if (ret == 0) {
      AVFrame* fr = is->audio_frame;
      const int64_t ts = fr->best_effort_timestamp;
      if (ts != AV_NOPTS_VALUE)
        is->audio_clock = av_q2d(is->audio_tb) * ts - is->start_time_us / 1000000.0;
      const int got = swr_convert(is->swr, out, max_samples, const_cast<const uint8_t**>(fr->extended_data),
                                  fr->nb_samples);
      av_frame_unref(fr);
      if (got < 0) continue;
      is->audio_swr_pending = got == max_samples;
      if (got == 0) continue;
      is->audio_clock += static_cast<double>(got) / is->audio_rate;
      return got * frame_bytes;
    }
    // The decoder wants a packet (or has given out everything after the end).
    av_packet_unref(is->audio_pkt);
    if (is->paused || is->audioq.aborted()) return -1;
    PacketKind kind = PacketKind::Data;
    if (is->audioq.get(is->audio_pkt, true, &kind) < 0) return -1;
    if (kind == PacketKind::Flush) {
      avcodec_flush_buffers(is->audio_dec);
      swr_init(is->swr);
      is->audio_swr_pending = false;
      continue;
    }
    if (kind == PacketKind::Data && is->audio_pkt->pts != AV_NOPTS_VALUE)
      is->audio_clock = av_q2d(is->audio_tb) * is->audio_pkt->pts - is->start_time_us / 1000000.0;
    ret = avcodec_send_packet(is->audio_dec, kind == PacketKind::End ? nullptr : is->audio_pkt);
    (void)ret;  // a decoding error drops the packet
  }
}

}  // namespace

void sdl_audio_callback(void* opaque, Uint8* stream, int len) {
  VideoState* is = static_cast<VideoState*>(opaque);
  while (len > 0) {
    if (is->audio_buf_index >= static_cast<int>(is->audio_buf_size)) {
      int n = audio_decode_frame(is);
      if (n < 0) {
        std::memset(is->audio_buf, 0, kSilenceBlock);
        n = kSilenceBlock;
      } else {
        n = synchronize_audio(is, is->audio_buf, n);
      }
      is->audio_buf_size = static_cast<unsigned>(n);
      is->audio_buf_index = 0;
    }
    int chunk = static_cast<int>(is->audio_buf_size) - is->audio_buf_index;
    if (chunk > len) chunk = len;
    if (bVolume) std::memcpy(stream, is->audio_buf + is->audio_buf_index, chunk);
    else std::memset(stream, 0, chunk);
    len -= chunk;
    stream += chunk;
    is->audio_buf_index += chunk;
  }
}

void set_paused(VideoState* is, bool paused) {
  if (!is || (is->paused != 0) == paused) return;
  const int64_t now = av_gettime_relative();
  if (paused) {
    is->paused_at = now;
    is->paused = 1;
  } else {
    const int64_t since = is->paused_at.exchange(0);
    if (since != 0) is->resume_shift += now - since;
    is->paused = 0;
  }
}

void toggle_pause() {
  if (cur_stream) set_paused(cur_stream, !cur_stream->paused);
  step = 0;
}

}  // namespace avp

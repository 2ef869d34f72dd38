// The playback state, the demultiplexing thread, stream opening and closing, the video
// thread and the one-picture queue with the snapshot copy.
#include "media/PlayerEngine.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
}

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace avp {

VideoState* cur_stream = nullptr;
SDL_Surface* screen = nullptr;
// Read by the event loop; nothing in this file changes it.
std::atomic<int> exit_event_loop{0};
// Set by decode_thread while it runs and read by decode_interrupt_cb, so a blocking open or read
// of that playback can see its abort request.
std::atomic<VideoState*> global_video_state{nullptr};
// Filled by queue_picture with each queued picture and emptied by reset_snapshot when a new
// demultiplexing thread starts.
SnapshotPicture current_picture;
const AVInputFormat* file_iformat = nullptr;
char input_filename[1024] = {};
int av_sync_type = 1;
int show_status = 1;
int workaround_bugs = 1;
int debug = 0;
int thread_count = 1;
int audio_disable = 0, video_disable = 0, display_disable = 0;
// AV_NOPTS_VALUE means no start seek; any other value is the µs position decode_thread seeks to
// before play.
int64_t start_time = AV_NOPTS_VALUE;
int bVolume = 1;
// Taken with exchange(0) by video_thread, so only the first picture queued after a step pauses
// again.
std::atomic<int> step{0};
int ifo_enable = 0;
bool audio_available = false;
EventQueue event_queue;
std::mutex surface_mutex;
// Copied into the open options of every playback's source.
medialib::IfoSettings ifo_settings = medialib::kIfoEngineDefaults;
void (*seek_trace)(int64_t target_us) = nullptr;

namespace {

// Waits up to `ms` or until the playback is asked to end.
void WaitOrAbort(VideoState* is, int ms) {
  // The flag is set under this same mutex by stream_abort before it notifies, so a request made
  // between the predicate check and the sleep still wakes the wait.
  std::unique_lock<std::mutex> lock(is->abort_mutex);
  is->abort_cond.wait_for(lock, std::chrono::milliseconds(ms), [is] { return is->abort_request.load() != 0; });
}

// RTSP sources get their stream info after play and are not read at all while paused.
bool IsRtsp(const medialib::MlSource& src) { return src.formatName() == "rtsp"; }

// Finds, configures and opens the decoder for stream `index`; null when there is none.
AVCodecContext* OpenDecoder(const medialib::MlStream& st) {
  // Null on every failure; when avcodec_open2 fails, avcodec_free_context nulls `dec`, so the
  // return is null then too.
  const AVCodec* codec = avcodec_find_decoder(st.par->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  if (!dec) return nullptr;
  if (avcodec_parameters_to_context(dec, st.par) < 0) {
    avcodec_free_context(&dec);
    return nullptr;
  }
  // Lets the decoder interpret packet timestamps in the stream's own time base.
  dec->pkt_timebase = st.time_base;
  dec->debug = debug;
  dec->workaround_bugs = workaround_bugs;
  dec->thread_count = thread_count;  // must be set before the decoder opens
  if (avcodec_open2(dec, codec, nullptr) < 0) avcodec_free_context(&dec);
  return dec;
}

}  // namespace

// Freeing the frame (the pointer becomes null) makes queue_picture allocate a fresh one for the
// next picture.
void reset_snapshot() {
  std::lock_guard<std::mutex> lock(current_picture.lock);
  av_frame_free(&current_picture.frame);
  current_picture.valid = 0;
  current_picture.aspect = 1.0f;
  current_picture.width = current_picture.height = 0;
}

// A nonzero result makes libavformat stop a blocking operation; the opaque pointer is ignored and
// the playback is found through global_video_state, so with none running it returns 0.
int decode_interrupt_cb(void*) {
  VideoState* is = global_video_state.load();
  return is && is->abort_request.load();
}

// Prints selected metadata to stderr; `tag` gives null for a missing or empty value. Track and
// year print only when atoi is nonzero, so "2001-05" prints 2001. Because of `||`, an unreadable
// "date" such as "unknown" hides "year" and prints nothing.
void dump_stream_info(const AVFormatContext* ic) {
  if (!ic) return;
  auto tag = [ic](const char* key) -> const char* {
    const AVDictionaryEntry* e = av_dict_get(ic->metadata, key, nullptr, 0);
    return e && e->value[0] ? e->value : nullptr;
  };
  const char* s;
  if ((s = tag("track")) && std::atoi(s)) std::fprintf(stderr, "Track: %d\n", std::atoi(s));
  if ((s = tag("title"))) std::fprintf(stderr, "Title: %s\n", s);
  if ((s = tag("artist")) || (s = tag("author"))) std::fprintf(stderr, "Author: %s\n", s);
  if ((s = tag("album"))) std::fprintf(stderr, "Album: %s\n", s);
  if (((s = tag("date")) || (s = tag("year"))) && std::atoi(s)) std::fprintf(stderr, "Year: %d\n", std::atoi(s));
  if ((s = tag("genre"))) std::fprintf(stderr, "Genre: %s\n", s);
}

// Builds the state on the caller's thread and starts the demultiplexing thread; null when an
// allocation or the thread start fails. The filename is cut to 1023 characters by snprintf.
VideoState* stream_open(const char* filename, const AVInputFormat* iformat) {
  VideoState* is = new (std::nothrow) VideoState;
  if (!is) return nullptr;
  std::snprintf(is->filename, sizeof is->filename, "%s", filename ? filename : "");
  is->iformat = iformat;
  if (screen) {
    is->width = screen->w;
    is->height = screen->h;
  }
  is->xleft = is->ytop = 0;
  is->video_current_pts_time = 0;
  is->av_sync_type = av_sync_type;
  is->pictq.frame = av_frame_alloc();
  is->audio_pkt = av_packet_alloc();
  is->audio_frame = av_frame_alloc();
  if (!is->pictq.frame || !is->audio_pkt || !is->audio_frame) {
    // parse_tid is not joinable yet, so stream_close only frees what was allocated.
    stream_close(is);
    return nullptr;
  }
  // Cleared before the first refresh is scheduled, so that refresh is not cleared with the old
  // events.
  event_queue.clear();  // nothing of an earlier playback is handled by this one
  schedule_refresh(is, 40);
  try {
    is->parse_tid = std::thread(decode_thread, is);
  } catch (...) {
    stream_close(is);
    return nullptr;
  }
  return is;
}

// Joins the demultiplexing thread, which itself closes the audio and video components (joining the
// video thread) before it returns.
void stream_abort(VideoState* is) {
  {
    std::lock_guard<std::mutex> lock(is->abort_mutex);
    is->abort_request = 1;
  }
  is->abort_cond.notify_all();
  if (is->parse_tid.joinable()) is->parse_tid.join();
}

void stream_close(VideoState* is) {
  if (!is) return;
  // A playback whose thread was never started or was already joined is only freed.
  if (is->parse_tid.joinable()) stream_abort(is);
  av_frame_free(&is->pictq.frame);
  av_packet_free(&is->audio_pkt);
  av_frame_free(&is->audio_frame);
  sws_freeContext(is->display_sws);
  delete is;
}

// Flag and target are written under the mutex the demux thread takes them under, so it never pairs
// a new flag with an old target.
void stream_seek(VideoState* is, int64_t pos_us) {
  std::lock_guard<std::mutex> lock(is->seek_mutex);
  is->seek_pos = pos_us;
  is->seek_req = 1;
}

// Opens the source, picks the first audio stream and the first video stream not marked
// attached_pic, opens their components and then feeds packets into audioq and videoq while serving
// pause, stream-cycle and seek requests. Once reading ends it stays alive until the abort; only a
// failure to open or to get usable codecs posts kEventQuit.
void decode_thread(VideoState* is) {
  bool failed = false;
  reset_snapshot();
  is->audio_stream = -1;
  is->video_stream = -1;
  // Published before ml_open, so an abort can interrupt a blocking open as well.
  global_video_state = is;

  medialib::MlOpenOptions options;
  options.ifo = ifo_settings;
  options.interrupt = AVIOInterruptCB{decode_interrupt_cb, nullptr};
  AVDictionary* ff_options = nullptr;
  if (rtsp_tcp_only) av_dict_set(&ff_options, "rtsp_transport", "tcp", 0);
  options.ffOptions = ff_options;
  std::unique_ptr<medialib::MlSource> src;
  int ret = medialib::ml_open(is->filename, options, src);
  av_dict_free(&ff_options);
  if (ret < 0) {
    failed = true;
  } else {
    {
      // Stored under source_lock, the lock it is reset under at the end.
      std::lock_guard<std::mutex> lock(is->source_lock);
      is->source = std::move(src);
    }
    medialib::MlSource& source = *is->source;
    auto find_info = [&]() {
      if (source.findStreamInfo() < 0) {
        std::fprintf(stderr, "%s: could not find codec parameters\n", is->filename);
        return false;
      }
      is->duration_us = source.durationUs();
      return true;
    };
    // Non-RTSP sources get stream info before play, RTSP sources after it (below).
    if (!IsRtsp(source) && !find_info()) failed = true;
    if (!failed) {
      is->start_time_us = source.startTimeUs() == AV_NOPTS_VALUE ? 0 : source.startTimeUs();
      // A failed start seek is reported only; playback goes on from the start.
      if (start_time != AV_NOPTS_VALUE && source.seekUs(start_time) < 0)
        std::fprintf(stderr, "%s: could not seek to position %0.3f\n", is->filename, start_time / 1000000.0);
      source.play();
      if (IsRtsp(source) && !find_info()) failed = true;
    }
    if (!failed) {
      int audio_index = -1, video_index = -1;
      for (int i = 0; i < source.streamCount(); ++i) {
        const medialib::MlStream& st = source.stream(i);
        if (st.par->codec_type == AVMEDIA_TYPE_AUDIO && audio_index < 0 && !audio_disable) audio_index = i;
        if (st.par->codec_type == AVMEDIA_TYPE_VIDEO && !st.attached_pic && video_index < 0 && !video_disable)
          video_index = i;
      }
      if (show_status) {
        source.dump(is->filename);
        dump_stream_info(source.formatContext());
      }
      // A failed audio open is undone (decoder, resampler, device) and the video plays alone;
      // playback fails only when neither stream opened.
      if (audio_index >= 0 && stream_component_open(is, audio_index) < 0) stream_component_close(is, audio_index);
      if (video_index >= 0) stream_component_open(is, video_index);
      if (is->audio_stream < 0 && is->video_stream < 0) {
        std::fprintf(stderr, "%s: could not open codecs\n", is->filename);
        failed = true;
      }
    }

    bool eof = false;
    AVPacket* pkt = av_packet_alloc();
    // A failed packet allocation skips reading; the thread then waits below for the abort.
    while (!failed && pkt && !is->abort_request) {
      // Edge-triggered: the source is paused or resumed only when the flag changes. last_paused is
      // the demux thread's own copy.
      if (is->paused != is->last_paused) {
        is->last_paused = is->paused;
        if (is->last_paused) source.pause();
        else source.play();
      }
      if (is->paused && IsRtsp(source)) {
        WaitOrAbort(is, 10);
        continue;
      }
      serve_cycle_request(is);
      bool seek_wanted = false;
      int64_t seek_target = 0;
      {
        // Flag and target together: a request made during the seek below is served next.
        std::lock_guard<std::mutex> lock(is->seek_mutex);
        seek_wanted = is->seek_req != 0;
        seek_target = is->seek_pos;
        is->seek_req = 0;
      }
      if (seek_wanted) {
        if (seek_trace) seek_trace(seek_target);
        // A failed seek leaves the queues and the generation untouched.
        if (source.seekUs(seek_target) < 0) {
          std::fprintf(stderr, "%s: error while seeking\n", is->filename);
        } else {
          {
            // Pictures decoded before the seek are stale from here on.
            std::lock_guard<std::mutex> lock(is->pictq_mutex);
            // queue_picture's wait predicate checks this generation, so a video thread blocked on
            // a full slot wakes and drops its stale picture.
            ++is->seek_serial;
          }
          is->pictq_cond.notify_all();
          // The decoders belong to their threads: they flush when the marker arrives.
          if (is->audio_stream >= 0) {
            // flush drops the queued packets; the Flush marker tells the video thread to flush its
            // decoder and take the new generation, and the audio decoder to flush.
            is->audioq.flush();
            is->audioq.putMarker(PacketKind::Flush);
          }
          if (is->video_stream >= 0) {
            is->videoq.flush();
            is->videoq.putMarker(PacketKind::Flush);
          }
          // Reading resumes after a seek, even after the end of the file was reached.
          eof = false;
        }
      }
      // Back-pressure: no reading while either queue holds more than its byte limit, and none
      // after the end until a seek, so seeks are still served at the end.
      if (is->audioq.size() > kAudioQueueLimit || is->videoq.size() > kVideoQueueLimit || eof) {
        WaitOrAbort(is, 10);
        continue;
      }
      ret = source.read(pkt);
      if (ret == AVERROR(EAGAIN)) {
        WaitOrAbort(is, 10);
        continue;
      }
      // The End markers are queued once, since `eof` stops further reads until a seek.
      if (ret == AVERROR_EOF) {
        // Let the decoders give out the pictures and samples they still hold.
        eof = true;
        if (is->audio_stream >= 0) is->audioq.putMarker(PacketKind::End);
        if (is->video_stream >= 0) is->videoq.putMarker(PacketKind::End);
        continue;
      }
      // Any other read error ends reading; `failed` stays false, so no quit event is posted.
      if (ret < 0) break;
      // Packets of streams that are not open are dropped.
      if (pkt->stream_index == is->audio_stream) is->audioq.put(pkt);
      else if (pkt->stream_index == is->video_stream) is->videoq.put(pkt);
      else av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    while (!failed && !is->abort_request) WaitOrAbort(is, 100);
  }

  global_video_state = nullptr;
  // Closing comes before the source is reset because stream_component_close looks up the stream
  // type in the source and does nothing without it.
  if (is->audio_stream >= 0) stream_component_close(is, is->audio_stream);
  if (is->video_stream >= 0) stream_component_close(is, is->video_stream);
  {
    std::lock_guard<std::mutex> lock(is->source_lock);
    is->source.reset();
  }
  // Posted only on open or setup failure, not at end of file or on a read error.
  if (failed) event_queue.push(Event{kEventQuit, is});
}

// Returns 0 or -1. Audio is decoded, resampled to s16 at the decoder's rate in one or two channels
// (more are mixed down to two) and played by SDL; video gets its own decoding thread.
int stream_component_open(VideoState* is, int stream_index) {
  medialib::MlSource* src = is->source.get();
  if (!src || stream_index < 0 || stream_index >= src->streamCount()) return -1;
  const medialib::MlStream& st = src->stream(stream_index);
  const AVCodecParameters* par = st.par;

  if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
    // Nothing is set up yet; the caller's stream_component_close then has nothing to release.
    if (!audio_available) return -1;  // no sound device: the video plays silently
    AVCodecContext* dec = OpenDecoder(st);
    if (!dec) return -1;
    is->audio_dec = dec;
    is->audio_rate = dec->sample_rate;
    is->audio_channels = dec->ch_layout.nb_channels >= 2 ? 2 : 1;
    // audio_dec is already set here; the caller's stream_component_close frees it.
    if (is->audio_rate <= 0) return -1;
    AVChannelLayout out_layout;
    av_channel_layout_default(&out_layout, is->audio_channels);
    if (swr_alloc_set_opts2(&is->swr, &out_layout, AV_SAMPLE_FMT_S16, is->audio_rate, &dec->ch_layout,
                            dec->sample_fmt, dec->sample_rate, 0, nullptr) < 0 ||
        swr_init(is->swr) < 0)
      return -1;

    SDL_AudioSpec wanted{};
    wanted.freq = is->audio_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(is->audio_channels);
    wanted.silence = 0;
    wanted.samples = kAudioDeviceSamples;
    wanted.callback = sdl_audio_callback;
    wanted.userdata = is;
    is->audio_stream = stream_index;  // read by the callback from its first call on
    is->audio_tb = st.time_base;
    is->audio_buf_size = 0;
    is->audio_buf_index = 0;
    is->audio_swr_pending = false;
    // coef^20 = 0.01, so a difference 20 blocks old weighs 1 % of the newest; about 0.794.
    is->audio_diff_avg_coef = std::exp(std::log(0.01) / kAudioCorrectionBlocks);
    is->audio_diff_avg_count = 0;
    // Two device requests in seconds: at 44100 Hz, 1024 / 44100 ≈ 0.023 s.
    is->audio_diff_threshold = 2.0 * kAudioDeviceSamples / is->audio_rate;
    av_packet_unref(is->audio_pkt);
    is->audioq.init();
    // With a null `obtained`, SDL converts to the wanted spec itself and fills in wanted.size.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
      std::fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
      return -1;
    }
    is->audio_device_open = true;
    // Fallback is 512 frames of 2-byte samples: 2048 bytes for stereo.
    is->audio_hw_buf_size = wanted.size ? static_cast<int>(wanted.size)
                                        : kAudioDeviceSamples * 2 * is->audio_channels;
    // The device starts paused; the callback runs only from here on.
    SDL_PauseAudio(0);
    return 0;
  }

  if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
    AVCodecContext* dec = OpenDecoder(st);
    if (!dec) return -1;
    is->video_dec = dec;
    is->video_tb = st.time_base;
    // The stream's aspect ratio when it is known, else the codec's.
    is->video_sar = st.sar.num ? st.sar : par->sample_aspect_ratio;
    is->video_width = par->width;
    is->video_height = par->height;
    const AVRational fr = st.frame_rate;
    // One picture period in seconds: 25/1 gives 0.04; an unknown rate also gives 0.04.
    is->frame_period = fr.num > 0 && fr.den > 0 ? av_q2d(av_inv_q(fr)) : 0.04;
    is->raw_picture_size = 0;
    // Full size of a raw picture with alignment 1; for example, yuv420p at 640x480 gives 460800.
    // video_thread drops shorter packets.
    if (par->codec_id == AV_CODEC_ID_RAWVIDEO && par->format >= 0 && par->width > 0 && par->height > 0) {
      int n = av_image_get_buffer_size(static_cast<AVPixelFormat>(par->format), par->width, par->height, 1);
      is->raw_picture_size = n > 0 ? n : 0;
    }
    is->frame_last_delay = 0.04;
    is->frame_timer_started = false;
    is->video_current_pts_time = av_gettime_relative();
    is->videoq.init();
    // Set before the thread starts, which reads it through the refresh and close paths.
    is->video_stream = stream_index;
    try {
      is->video_tid = std::thread(video_thread, is);
    } catch (...) {
      is->video_stream = -1;
      return -1;
    }
    return 0;
  }
  return -1;
}

// Audio: aborting the queue first releases a callback waiting for packets; SDL_CloseAudio then
// waits for it. Video: the notify under pictq_mutex wakes queue_picture, which sees the abort and
// returns -1, so the join ends before the decoder is freed.
void stream_component_close(VideoState* is, int stream_index) {
  medialib::MlSource* src = is->source.get();
  if (!src || stream_index < 0 || stream_index >= src->streamCount()) return;
  const AVMediaType type = src->stream(stream_index).par->codec_type;
  if (type == AVMEDIA_TYPE_AUDIO) {
    is->audioq.abort();
    if (is->audio_device_open) SDL_CloseAudio();  // returns after the callback has ended
    is->audio_device_open = false;
    is->audioq.end();
    avcodec_free_context(&is->audio_dec);
    swr_free(&is->swr);
    av_packet_unref(is->audio_pkt);
    is->audio_stream = -1;
  } else if (type == AVMEDIA_TYPE_VIDEO) {
    is->videoq.abort();
    {
      std::lock_guard<std::mutex> lock(is->pictq_mutex);
      is->pictq_cond.notify_all();
    }
    if (is->video_tid.joinable()) is->video_tid.join();
    is->videoq.end();
    avcodec_free_context(&is->video_dec);
    is->video_stream = -1;
  }
}

void video_thread(VideoState* is) {
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // The file's start in the stream's time base: 1 s with 1/90000 gives 90000, so picture times
  // count from the file's start.
  const int64_t start_pts = av_rescale_q(is->start_time_us, AVRational{1, AV_TIME_BASE}, is->video_tb);
  bool running = pkt && frame;
  int serial = is->seek_serial;  // generation of what this thread decodes
  while (running) {
    while (is->paused && !is->videoq.aborted()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    PacketKind kind = PacketKind::Data;
    // Fails only once the queue is aborted, which ends the thread.
    if (is->videoq.get(pkt, true, &kind) < 0) break;
    if (kind == PacketKind::Flush) {
      avcodec_flush_buffers(is->video_dec);
      // The demux thread raised seek_serial before queuing this marker, so every picture after it
      // carries the new generation.
      serial = is->seek_serial;
      continue;
    }
    if (kind == PacketKind::Data && is->raw_picture_size && pkt->size < is->raw_picture_size) {
      av_packet_unref(pkt);  // a truncated raw picture: nothing to lay out
      continue;
    }
    // The End marker sends a null packet, which puts the decoder into draining; the flush at the
    // next Flush marker makes it accept packets again.
    int ret = avcodec_send_packet(is->video_dec, kind == PacketKind::End ? nullptr : pkt);
    av_packet_unref(pkt);
    if (ret < 0 && ret != AVERROR(EAGAIN)) continue;  // a decoding error skips the packet
    while (running && avcodec_receive_frame(is->video_dec, frame) == 0) {
      double pts = 0;
      // Seconds from the file's start; a missing or zero time takes the predicted clock instead.
      if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        pts = (frame->best_effort_timestamp - start_pts) * av_q2d(is->video_tb);
      if (pts != 0) is->video_clock = pts;
      else pts = is->video_clock;
      // Advances by a period plus half a period per repeated field: 0.04 s with repeat_pict 1
      // gives 0.06 s.
      is->video_clock += is->frame_period + frame->repeat_pict * is->frame_period * 0.5;
      if (queue_picture(is, frame, pts, serial) < 0) running = false;
      else if (step.exchange(0)) set_paused(is, true);  // one picture of a step: paused again
      av_frame_unref(frame);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
}

// Blocks until the slot is empty, the queue is aborted or a seek happened. Returns -1 only on
// abort; stale or unreferenceable pictures return 0 and are dropped. The slot is filled outside
// the lock while pictq_size is still 0, and the count is raised last.
int queue_picture(VideoState* is, AVFrame* frame, double pts, int serial) {
  {
    std::unique_lock<std::mutex> lock(is->pictq_mutex);
    is->pictq_cond.wait(lock, [is, serial] {
      return is->pictq_size < 1 || is->videoq.aborted() || serial != is->seek_serial;
    });
    if (is->videoq.aborted()) return -1;
    if (serial != is->seek_serial) return 0;  // decoded before a seek: dropped
  }
  PictureSlot& vp = is->pictq;
  av_frame_unref(vp.frame);
  if (av_frame_ref(vp.frame, frame) < 0) return 0;  // dropped
  vp.width = frame->width;
  vp.height = frame->height;
  vp.allocated = 1;
  {
    std::lock_guard<std::mutex> lock(current_picture.lock);
    if (!current_picture.frame) current_picture.frame = av_frame_alloc();
    if (current_picture.frame) {
      av_frame_unref(current_picture.frame);
      if (av_frame_ref(current_picture.frame, frame) == 0) {
        // 0 when the aspect ratio is unknown.
        current_picture.aspect = is->video_sar.num ? static_cast<float>(av_q2d(is->video_sar)) : 0.0f;
        current_picture.width = frame->width;
        current_picture.height = frame->height;
        current_picture.valid = 1;
      }
    }
  }
  vp.pts = pts;
  vp.serial = serial;
  std::lock_guard<std::mutex> lock(is->pictq_mutex);
  ++is->pictq_size;
  return 0;
}

}  // namespace avp

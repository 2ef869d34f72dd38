// Adding many files to the media list: time per file through CMediaListWnd::AddFiles
// (probe, row, layout and paint) next to a bare in-process FFmpeg open plus stream
// analysis of the same files, and the heap held per row beside the process's peak
// resident size. Each time is the median (min to max) of several passes.
//
// Usage (needs a display, e.g. xvfb-run): add-files [count] [seconds-per-clip] [passes]
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "conversion/MediaProbe.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/SkinMgr.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Spread {
  double median, min, max;
};
Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

// The process's peak resident size so far, in KiB.
long PeakRssKiB() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

void Drain() {
  for (int i = 0; i < 20; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_ALL);
    wxEventLoopBase::GetActive()->ProcessIdle();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::string seconds = argc > 2 ? argv[2] : "1";
  const int passes = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5);
  const fs::path work = fs::temp_directory_path() / ("mc-add-files-" + std::to_string(getpid()));
  fs::create_directories(work);

  // One short clip, copied: every file is probed on its own.
  const fs::path clip = work / "clip.avi";
  const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=" +
                           seconds + " -f lavfi -i sine=duration=" + seconds +
                           " -c:v mpeg4 -c:a mp2 '" + clip.string() + "'";
  if (std::system(make.c_str()) != 0) return 1;
  wxArrayString paths;
  for (int i = 0; i < count; ++i) {
    const fs::path p = work / ("clip" + std::to_string(i) + ".avi");
    fs::copy_file(clip, p, fs::copy_options::overwrite_existing);
    paths.Add(wxString::FromUTF8(p.string().c_str()));
  }

  // Bare FFmpeg: open, analyse, close; a first pass only warms the file cache.
  av_log_set_level(AV_LOG_ERROR);
  std::vector<double> bareMs;
  for (int pass = 0; pass <= passes; ++pass) {
    const auto b0 = Clock::now();
    for (const wxString& p : paths) {
      AVFormatContext* ic = nullptr;
      if (avformat_open_input(&ic, p.utf8_str().data(), nullptr, nullptr) == 0) {
        avformat_find_stream_info(ic, nullptr);
        avformat_close_input(&ic);
      }
    }
    if (pass > 0) bareMs.push_back(Ms(b0, Clock::now()));
  }

  // The probe alone, through the media library.
  std::vector<double> probeMs;
  for (int pass = 0; pass < passes; ++pass) {
    const auto p0 = Clock::now();
    for (const wxString& p : paths) {
      _HyrFileInfo info;
      GetAVFileInfo(p, info);
    }
    probeMs.push_back(Ms(p0, Clock::now()));
  }

  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  wxTheApp->SetAppName("Morrowclip");
  wxInitAllImageHandlers();
  wxEventLoop loop;
  wxEventLoopBase::SetActive(&loop);
  if (chdir(MC_BINARY_DIR) != 0) return 3;
  g_pref.m_strAppName = "Morrowclip";
  const wxString resources = g_pref.GetAppBuddleDir();
  g_language.Init(resources, "English");
  g_skinMgr.m_strSkinPath = resources + "/skin/default";

  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
  auto* list = new CMediaListWnd(frame);
  CProfileFromFile profile(resources + "/profile/h264_mp4.pf");
  list->SetProfile(&profile);
  frame->Show();
  Drain();

  {
    std::vector<CProfile*> clones;
    const size_t h0 = HeapInUse();
    const auto c0 = Clock::now();
    for (int i = 0; i < count; ++i) clones.push_back(profile.Clone());
    const double cloneMs = Ms(c0, Clock::now());
    const size_t h1 = HeapInUse();
    std::printf("profile clone: %.3f ms, %.1f KiB each\n", cloneMs / count,
                (double(h1) - double(h0)) / count / 1024.0);
    for (CProfile* c : clones) delete c;
  }
  // Fills of an empty list; the heap is measured on the last one.
  std::vector<double> listMs;
  size_t heap0 = 0, heap1 = 0;
  for (int pass = 0; pass < passes; ++pass) {
    list->GetListCtrl()->DeleteAllItems();
    Drain();
    heap0 = HeapInUse();
    const auto l0 = Clock::now();
    list->AddFiles(paths);
    list->GetListCtrl()->Update();
    Drain();
    list->GetListCtrl()->Refresh();
    list->GetListCtrl()->Update();
    listMs.push_back(Ms(l0, Clock::now()));
    heap1 = HeapInUse();
  }

  auto perFile = [&](const std::vector<double>& ms) {
    const Spread s = Of(ms);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f ms per file (%.3f to %.3f)", s.median / count,
                  s.min / count, s.max / count);
    return std::string(buf);
  };
  std::printf("files: %d (%s s AVI MPEG-4 + MP2 each), medians (min to max) of %d passes\n",
              list->GetItemCount(), seconds.c_str(), passes);
  std::printf("AddFiles (probe, row, layout, paint): %s\n", perFile(listMs).c_str());
  std::printf("bare FFmpeg open + stream analysis:   %s\n", perFile(bareMs).c_str());
  std::printf("GetAVFileInfo alone:                  %s\n", perFile(probeMs).c_str());
  std::printf("ratio of the medians: %.2f (target at most 2.0)\n",
              Of(listMs).median / Of(bareMs).median);
  std::printf("heap per row: %.1f KiB (target under 16 KiB); peak resident size %.1f MiB\n",
              (static_cast<double>(heap1) - static_cast<double>(heap0)) / count / 1024.0,
              PeakRssKiB() / 1024.0);

  frame->Destroy();
  Drain();
  wxEventLoopBase::SetActive(nullptr);
  wxEntryCleanup();
  fs::remove_all(work);
  return 0;
}

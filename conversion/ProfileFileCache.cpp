#include "conversion/ProfileFileCache.h"

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <map>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "conversion/ProfileFromFile.h"
#include "foundation/IniFile.h"

namespace {

// What identifies one state of a file: any write changes its size, its modification
// time or its change time; replacing it changes its identity.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};

  bool operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

// A file modified less than this long before it was read may be written again with
// the same modification time (file systems keep coarse times, FAT two seconds): its
// content is not kept, and every read parses it again. A write always sets the
// modification time to the present, so once it is this old, the next write changes it.
constexpr time_t kSettleSeconds = 2;

bool Settled(const timespec& stamp, const timespec& readStart) {
  return stamp.tv_sec + kSettleSeconds < readStart.tv_sec ||
         (stamp.tv_sec + kSettleSeconds == readStart.tv_sec && stamp.tv_nsec < readStart.tv_nsec);
}

struct CacheEntry {
  FileStamp stamp;
  std::shared_ptr<const ProfileFileContent> content;
};

// Far more than the profile folder holds; past it the cache starts again empty.
constexpr size_t kMaxEntries = 64;

std::mutex g_cacheMutex;
std::map<wxString, CacheEntry> g_cache;  // guarded by g_cacheMutex; key: absolute path
std::atomic<unsigned long> g_parseCount{0};

// Opens a profile file for reading: no escape processing and no environment
// expansion, so a value beginning with a double quote or holding a backslash or "$"
// reads back exactly as written. An unreadable file reads as empty, silently.
std::unique_ptr<wxFileConfig> OpenProfileFile(const wxString& absolutePath) {
  return ini::Open(absolutePath, true);
}

}  // namespace

ProfileFileContent::ProfileFileContent(std::unique_ptr<wxFileConfig> cfg) : m_cfg(std::move(cfg)) {
  std::vector<_ArgOptionVal> fileVals;
  CProfileFromFile::ReadVals(*m_cfg, fileVals, m_completedVals);
  m_fileVals = std::move(fileVals);
}

ProfileFileContent::~ProfileFileContent() = default;

wxString ProfileFileContent::Read(const wxString& section, const wxString& key) const {
  std::lock_guard<std::mutex> lock(m_cfgMutex);
  return CProfileFromFile::ReadKey(*m_cfg, section, key);
}

wxString ProfileFileContent::ProfileName(bool bDefault) const {
  std::lock_guard<std::mutex> lock(m_cfgMutex);
  return CProfileFromFile::ProfileNameIn(*m_cfg, bDefault);
}

std::shared_ptr<const ProfileFileContent> ProfileFileCache::Get(const wxString& path) {
  if (path.empty()) return nullptr;
  wxFileName fn(path);
  fn.MakeAbsolute();
  const wxString absolute = fn.GetFullPath();

  // The clock is read before the file, so that a write after the read counts as later.
  timespec readStart{};
  clock_gettime(CLOCK_REALTIME, &readStart);
  struct stat st {};
  if (::stat(absolute.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.erase(absolute);
    return nullptr;
  }
  const FileStamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};

  std::lock_guard<std::mutex> lock(g_cacheMutex);
  const auto found = g_cache.find(absolute);
  if (found != g_cache.end()) {
    if (found->second.stamp == stamp) return found->second.content;
    g_cache.erase(found);
  }
  auto content = std::make_shared<const ProfileFileContent>(OpenProfileFile(absolute));
  ++g_parseCount;
  if (Settled(stamp.mtime, readStart)) {
    if (g_cache.size() >= kMaxEntries) g_cache.clear();
    g_cache[absolute] = CacheEntry{stamp, content};
  }
  return content;
}

unsigned long ProfileFileCache::ParseCount() { return g_parseCount.load(); }

// Every value a shipped profile offers in its lists converts: for each profile, each
// of its video codecs with each of its frame sizes, and each of its audio codecs with
// each of its audio bit rates and sample rates (the other options at the profile's
// own values), built as the media list builds the command line. No choice the side
// bar or the option editor offers may make the encoder refuse or crash.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "ProfileCommand.h"
#include "VexoRun.h"
#include "conversion/ProfileFromFile.h"

using namespace vexotest;

namespace {

// One conversion: the profile file and the values set on a fresh copy of it. The
// audio values are tried on a source without video (a row of a sound file), which
// converts fastest.
struct Combination {
  wxString file;
  std::vector<std::pair<wxString, wxString>> values;
  bool audioOnly = false;
  std::string Describe() const {
    std::string text = wxFileName(file).GetFullName().ToStdString();
    for (const auto& [name, value] : values) text += " -" + name.ToStdString() + " " + value.ToStdString(wxConvUTF8);
    return text;
  }
};

// The option's list values, or its current value alone when it has no list; nothing
// when the profile lacks the option.
std::vector<wxString> Offered(const CProfile& profile, const wxString& name) {
  if (!profile.HasOption(name)) return {};
  wxStringLst list;
  profile.GetListVal(name, list);
  std::vector<wxString> out;
  for (const wxString& v : list)
    if (!v.empty()) out.push_back(v);
  if (out.empty()) out.push_back(profile.GetVal(name));
  return out;
}

std::vector<Combination> CombinationsOf(const wxString& file) {
  CProfileFromFile profile;
  if (!profile.SetProfileFile(file)) return {};
  std::vector<Combination> out;
  const bool videoOff = profile.GetVal("vn").IsSameAs("true", false);
  if (!videoOff)
    for (const wxString& codec : Offered(profile, "vcodec"))
      for (const wxString& size : Offered(profile, "s")) out.push_back({file, {{"vcodec", codec}, {"s", size}}});
  for (const wxString& codec : Offered(profile, "acodec"))
    for (const wxString& rate : Offered(profile, "ab"))
      for (const wxString& samples : Offered(profile, "ar"))
        out.push_back({file, {{"acodec", codec}, {"ab", rate}, {"ar", samples}}, true});
  return out;
}

}  // namespace

TEST(VexoOfferedValues, EveryOfferedSizeCodecAndRateConverts) {
  mctest::TempDir tmp;
  const std::string video = tmp.file("source.avi"), sound = tmp.file("source.wav");
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=0.2 "
                        "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.3 -ac 2 "
                        "-c:v mpeg4 -q:v 4 -c:a mp2 " + mctest::ShellQuote(video) + " </dev/null"), 0);
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.2 "
                        "-ac 2 " + mctest::ShellQuote(sound) + " </dev/null"), 0);

  const wxString folder = wxString(MC_RESOURCES_DIR) + "/profile";
  wxArrayString files;
  wxDir::GetAllFiles(folder, &files, "*.pf", wxDIR_FILES);
  files.Sort();
  std::vector<Combination> all;
  for (const wxString& file : files) {
    const std::vector<Combination> some = CombinationsOf(file);
    EXPECT_FALSE(some.empty()) << file;
    all.insert(all.end(), some.begin(), some.end());
  }
  ASSERT_GT(all.size(), files.size());

  // Two encoders at a time, each in a folder of its own.
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  auto worker = [&] {
    mctest::TempDir dir;
    for (size_t i = next++; i < all.size(); i = next++) {
      const Combination& c = all[i];
      CProfileFromFile profile;
      profile.SetProfileFile(c.file);
      for (const auto& [name, value] : c.values) profile.SetVal(name, value);
      const std::string target = dir.file("out-" + std::to_string(i) + "." + profile.GetDefExt().ToStdString());
      EncodeCommandInput in = ProfileCommandInput(profile, video, 160, 120, 0, target);

      const wxString arguments = BuildEncodeArguments(in);
      const VexoResult r = RunVexo(dir, SplitArguments(arguments));
      const bool written = mctest::ReadFile(target).size() > 0;
      if (r.exitCode != 0 || r.errors() != 0 || !written) {
        std::lock_guard<std::mutex> hold(lock);
        failures.push_back(c.Describe() + " (exit " + std::to_string(r.exitCode) + "):\n" + r.err);
      }
      std::remove(target.c_str());
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::printf("%zu combinations converted\n", all.size() - failures.size());
}

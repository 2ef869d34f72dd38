/*
 * Checks the pure rules behind the media list: which file commands a set of row states and
 * selections enables, which dropped or added paths pass, the fixed add-dialog wildcard and its
 * case-insensitive form, when a row counts as trimmed, the state column's text and which rows take
 * a runner's outputs. Each rule is driven by a table of cases, and the streamed description names
 * the failing case.
 */
#include <gtest/gtest.h>

#include "conversion/EncodingState.h"
#include "conversion/MediaListRules.h"

namespace {

// Enabled commands, one letter each in the order add, remove, clear, encode, trim,
// stop, properties, encode-selected, pause-selected, stop-selected; "-" = disabled.
std::string Flags(const FileCommandEnabling& e) {
  // The struct becomes a fixed ten-character signature, so one string compare checks every flag at
  // once; an empty list, for example, yields "A---------", with only add enabled.
  std::string s;
  s += e.add ? 'A' : '-';
  s += e.remove ? 'R' : '-';
  s += e.clear ? 'C' : '-';
  s += e.encode ? 'E' : '-';
  s += e.trim ? 'T' : '-';
  s += e.stop ? 'S' : '-';
  s += e.properties ? 'P' : '-';
  s += e.encodeSelected ? 'e' : '-';
  s += e.pauseSelected ? 'p' : '-';
  s += e.stopSelected ? 's' : '-';
  return s;
}

// Each MediaRowStates entry pairs a row's state with whether it is selected. Trim and properties
// need exactly one selected row: two selected idle rows give "ARCE---e--". Encoding, paused and
// resuming rows lock add, remove, clear and trim, while a waiting row does not.
TEST(FileCommandEnabling, StatesAndSelectionTable) {
  struct Case {
    const char* what;
    MediaRowStates rows;
    const char* flags;
  } cases[] = {
      {"empty list", {}, "A---------"},
      {"one idle row, none selected", {{ES_IDLE, false}}, "A-CE------"},
      {"one idle row selected", {{ES_IDLE, true}}, "ARCET-Pe--"},
      {"two selected idle rows", {{ES_IDLE, true}, {ES_FINISHED, true}}, "ARCE---e--"},
      {"a waiting row does not lock the list", {{ES_WAITING, true}}, "ARCET-Pe--"},
      {"an encoding row locks add/remove/clear/trim", {{ES_ENCODING, true}}, "---E-SP-ps"},
      {"encoding elsewhere, idle selected", {{ES_ENCODING, false}, {ES_IDLE, true}}, "---E-SPe--"},
      {"a paused row locks the list, not pause", {{ES_PAUSED, true}}, "---E-SPe--"},
      {"a resuming row is active", {{ES_RESUMING, true}, {ES_IDLE, false}}, "---E-SP-ps"},
      {"finished, stopped, failed, unsupported", {{ES_FINISHED, false}, {ES_STOPPED, true},
                                                  {ES_FAILED, false}, {ES_UNSUPPORTED, false}},
       "ARCET-Pe--"},
  };
  for (const Case& c : cases) EXPECT_EQ(Flags(GetFileCommandEnabling(c.rows)), c.flags) << c.what;
}

// The boolean argument swaps the answer for waiting and paused rows: a waiting row counts only
// with true and a paused row only with false. IsSelectedEncodingRows also ignores an encoding row
// that is not selected.
TEST(FileCommandEnabling, EncodingQueries) {
  const MediaRowStates waiting = {{ES_WAITING, false}};
  const MediaRowStates paused = {{ES_PAUSED, true}};
  EXPECT_TRUE(IsEncodingRows(waiting, true));
  EXPECT_FALSE(IsEncodingRows(waiting, false));
  EXPECT_FALSE(IsEncodingRows(paused, true));
  EXPECT_TRUE(IsEncodingRows(paused, false));
  EXPECT_TRUE(IsSelectedEncodingRows(paused, false));
  EXPECT_FALSE(IsSelectedEncodingRows(paused, true));
  EXPECT_FALSE(IsSelectedEncodingRows({{ES_ENCODING, false}}, true));
}

// A path passes when its extension occurs as a substring of the wildcard text, so case counts per
// occurrence. ".AVI" passes through the description text, ".Avi" does not, and a bare "mp" passes
// inside longer patterns. Paths under an ".app" bundle are refused.
TEST(DropAcceptance, ExtensionSubstringRule) {
  struct Case {
    const char* path;
    bool accepted;
  } cases[] = {
      {"/m/clip.avi", true},
      {"/m/clip.Avi", false},  // the search is case-sensitive
      {"/m/clip.AVI", true},   // found in "AVI Files(*.avi)"
      {"/m/clip.mp", true},    // "mp" occurs in the wildcard string
      {"/m/clip.m4v", true},
      {"/m/clip.xyz", false},
      {"/m/clip.mkv", false},
      {"/Applications/Tool.app/Contents/a.mp4", false},
      {"/m/x.app", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDropAccepted(c.path), c.accepted) << c.path;
  // Without a ".", the whole path is searched for.
  EXPECT_FALSE(IsDropAccepted("/m/movie"));
  // IsAddablePath refuses ".app" anywhere in the path, even inside a longer folder name such as
  // "My.apple".
  EXPECT_FALSE(IsAddablePath("/m/My.app/clip.avi"));
  EXPECT_FALSE(IsAddablePath("/m/My.apple/clip.avi"));  // ".app" anywhere
  EXPECT_TRUE(IsAddablePath("/m/clip.avi"));
}

// Pins the exact filter text. 33 separators mean 17 description/pattern pairs, and the total
// length is 708, so any edit to the list shows up here.
TEST(AddDialogWildcard, FixedText) {
  EXPECT_TRUE(szFilter.StartsWith("Supported Files|*.wav;*.au;*.mp1;*.mp2;*.mp3;*.mp4;*.m4a;*m4v;"));
  EXPECT_TRUE(szFilter.EndsWith("|All Files(*.*)|*.*"));
  EXPECT_EQ(szFilter.Freq('|'), 33);
  EXPECT_NE(szFilter.Find("*.dat;*.mpeg;*.mpa;*.mjpg"), wxNOT_FOUND);  // ".mpa" twice
  EXPECT_EQ(szFilter.length(), 708u);
}

// Only the pattern halves are rewritten: each letter after "*." becomes a bracket of both cases,
// digits stay as they are ("mp1" becomes "[mM][pP]1"), descriptions and "*.*" keep their text, and
// the count of '|' does not change.
TEST(AddDialogWildcard, CaseInsensitiveForTheDialog) {
  EXPECT_EQ(CaseInsensitiveWildcard("MPEG Files(*.mpg;*.dat)|*.mpg;*.dat|All Files(*.*)|*.*"),
            "MPEG Files(*.mpg;*.dat)|*.[mM][pP][gG];*.[dD][aA][tT]|All Files(*.*)|*.*");
  const wxString dialog = CaseInsensitiveWildcard(szFilter);
  EXPECT_EQ(dialog.Freq('|'), szFilter.Freq('|'));
  EXPECT_TRUE(dialog.StartsWith("Supported Files|*.[wW][aA][vV];*.[aA][uU];*.[mM][pP]1;"));
  EXPECT_TRUE(dialog.EndsWith("|All Files(*.*)|*.*"));
}

// Any ss other than exactly "00:00:00" marks the row, "0:00:00" included. A t value marks it only
// when shorter than the duration: "59" of 60 marks, while "60", "100", "0", "-5" and "Full" do
// not, and "30abc" marks.
TEST(TrimmedMarker, OptionRuleTable) {
  struct Case {
    const char* ss;
    const char* t;
    int duration;
    bool marked;
  } cases[] = {
      {"00:00:00", "Full", 60, false}, {"00:00:00", "60", 60, false}, {"00:00:00", "59", 60, true},
      {"00:00:00", "0", 60, false},    {"00:00:01", "Full", 60, true}, {"00:00:05", "60", 60, true},
      {"0:00:00", "Full", 60, true},   {"00:00:00", "30abc", 60, true}, {"00:00:00", "-5", 60, false},
      {"00:00:00", "100", 60, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTrimmedByOptions(c.ss, c.t, c.duration), c.marked) << c.ss << " " << c.t;
}

// After the dialog only the length decides: shorter than the duration marks the row, and equal or
// longer does not.
TEST(TrimmedMarker, DialogRule) {
  EXPECT_TRUE(IsTrimmedByDialog(30, 60));
  EXPECT_FALSE(IsTrimmedByDialog(60, 60));  // the start does not matter after the dialog
  EXPECT_FALSE(IsTrimmedByDialog(61, 60));
}

}  // namespace

namespace {

// The lambda stands in for the language lookup, wrapping each id in angle brackets, so the table
// shows which string each state asks for. Idle ignores the percent, and active states cap it: 130
// shows as "100%".
TEST(StateColumn, TextPerState) {
  const auto text = [](int id) { return wxString::Format("<%d>", id); };
  struct Case {
    int state;
    int percent;
    const char* shown;
  } cases[] = {
      {ES_IDLE, 40, "-"},          {ES_ENCODING, 0, "0%"},       {ES_ENCODING, 57, "57%"},
      {ES_RESUMING, 130, "100%"},  {ES_WAITING, 0, "<104>"},     {ES_PAUSED, 10, "<105>"},
      {ES_FINISHED, 100, "<122>"}, {ES_STOPPED, 0, "<124>"},     {ES_UNSUPPORTED, 0, "<125>"},
      {ES_FAILED, 0, "<123>"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetEncodingStateText(c.state, c.percent, text), c.shown);
}

}  // namespace

namespace {

// Started or ended states take the outputs only when the flag is true; idle, waiting and
// unsupported rows never do.
TEST(RunnerOutputs, OnlyAStartedOrEndedJobGetsThem) {
  for (int state : {ES_ENCODING, ES_PAUSED, ES_RESUMING, ES_FINISHED, ES_STOPPED, ES_FAILED}) {
    EXPECT_TRUE(RowTakesRunnerOutputs(state, true)) << state;
    EXPECT_FALSE(RowTakesRunnerOutputs(state, false)) << state;
  }
  for (int state : {ES_IDLE, ES_WAITING, ES_UNSUPPORTED})
    EXPECT_FALSE(RowTakesRunnerOutputs(state, true)) << state;
}

}  // namespace

// Fixed window, control and menu ids. Their values never change: skins, tests and the
// command routing rely on them. Add new ids here, never as literals elsewhere.
#pragma once

namespace ids {

// Controls, from 1001 upward.
enum : int {
  IDC_MEDIALIST = 1001,
  IDC_ADD = 1002,
  IDC_REMOVE = 1003,
  IDC_CLEAR = 1004,
  IDC_PLAY = 1006,
  IDC_PAUSE = 1009,
  IDC_STOP = 1012,  // the media list's stop-encoding button and the player's stop button
  IDC_PROFILE_COMBO = 1018,  // the side bar's profile chooser
  IDC_OUTPUT_NAME = 1020,    // the side bar's output-name field
  IDC_OUTPUT_DIR = 1020,     // the destination panel's folder field
  IDC_OUTPUT_BROWSE = 1021,  // the destination panel's Browse button
  IDC_OUTPUT_OPEN = 1023,    // the destination panel's Open button
  IDC_OUTPUT_STATUS = 1031,  // the destination panel's hidden status field
  IDC_OUTPUT_LABEL = 1033,   // the destination panel's hidden label
  IDC_ENCODE = 1034,
  IDC_LOG_BUTTON = 1038,
  IDC_VIDEO_PANEL = 1039,
  IDC_PREVIEW_SLIDER = 1040,
  IDC_QUEUE_TIMER = 1051,
  IDC_TRIM_TIMER = 1051,     // the trim panel's timer entry (no timer sends it)
  IDC_VIDEO_QUALITY = 1054,  // the side bar's video-quality chooser
  IDC_AUDIO_QUALITY = 1056,  // the side bar's audio-quality chooser
  IDC_SIDEBAR = 1062,        // the profile side bar panel
  IDC_TAB_GENERAL = 1064,    // the side bar's general tab
  IDC_TAB_ADVANCED = 1065,   // the side bar's advanced tab
  IDC_OPTION_LIST = 1066,    // the advanced pane's option list
  IDC_ADV_PROP = 1067,       // the side bar's advanced option pane
  IDC_OPTION_TEXT = 1068,    // the option list's in-place text field
  IDC_OPTION_CHOICE = 1069,  // the option list's in-place choice list
  IDC_PREF_TAB_GENERAL = 1071,  // the preferences dialog's tabs
  IDC_PREF_TAB_SNAP = 1072,
  IDC_PREF_TAB_ADVANCE = 1073,
  IDC_PROFILES_CHECK_ALL = 1080,    // the profiles page's check-all button
  IDC_PROFILES_UNCHECK_ALL = 1081,  // the profiles page's uncheck-all button
  IDC_TRIM_PANEL = 1090,       // the trim dialog's panel, and the video panel inside it
  IDC_TRIM_VIDEO_PANEL = 1090,
  IDC_TRIM_RESET = 1091,
  IDC_TRIM_SLIDER = 1092,
  IDC_TRIM_STOP = 1093,
  IDC_TRIM_PAUSE = 1094,
  IDC_TRIM_SET_BEGIN = 1096,
  IDC_TRIM_SET_END = 1097,
  IDC_TRIM_PREVIOUS = 1098,
  IDC_TRIM_NEXT = 1099,
  IDC_TRIM_PLAY = 1100,
  IDC_OPEN_SNAP_FOLDER = 1105,
  IDC_SNAPSHOT = 1106,
  IDC_SNAP_BROWSE = 1109,    // the snapshot page's Browse button
  IDC_OVERWRITE = 1110,      // the general page's overwrite choice
  IDC_PROGRESS_NUM = 1111,   // the general page's job-limit combo
  IDC_TRIM = 1112,
  IDC_SNAP_OPEN = 1113,      // the snapshot page's Open button
};

// Menu commands, from 32771 upward.
enum : int {
  ID_FILE_ADD = 32771,
  ID_FILE_REMOVE = 32772,
  ID_FILE_CLEAR = 32773,
  ID_FILE_ENCODE = 32776,
  ID_FILE_TRIM = 32777,
  ID_FILE_STOP = 32778,
  ID_FILE_ENCODE_SELECTED = 32779,
  ID_FILE_STOP_SELECTED = 32780,
  ID_FILE_PAUSE_SELECTED = 32781,
  ID_FILE_PROPERTIES = 32784,
  ID_FILE_EXIT = 32785,
  ID_HELP_HELP = 32900,
  ID_HELP_FEEDBACK = 32906,
  ID_LANGUAGE_MENU = 33006,
  ID_LANGUAGE_FIRST = 33007,  // one item per language, up to ID_LANGUAGE_LAST
  ID_LANGUAGE_LAST = 33020,
  ID_CHANGE_SKIN = 33031,  // runs the skin chooser; no control sends it
  ID_FILE_INFO = 33045,
};

// The toolkit accepts menu item ids only below 0x7FFF (it asserts otherwise), while
// the menu commands above start at 32771 and the language files name their menu texts
// by these same numbers. So a menu item carries MenuItemId(command) as its toolkit id
// (use it in Append and in the event tables), and MenuCommand(item id) gives the
// command number back (the language manager relabels items by it). Ids below 0x7FFF,
// such as wxID_ABOUT and wxID_PREFERENCES, pass through unchanged.
constexpr int kMenuIdOffset = 0x4000;
constexpr int MenuItemId(int command) {
  return command >= 0x7FFF ? command - kMenuIdOffset : command;
}
constexpr int MenuCommand(int itemId) {
  return itemId >= 0x7FFF - kMenuIdOffset && itemId < 0x7FFF ? itemId + kMenuIdOffset : itemId;
}
static_assert(MenuItemId(ID_FILE_ADD) < 0x7FFF && MenuItemId(ID_FILE_INFO) < 0x7FFF, "");
static_assert(MenuCommand(MenuItemId(ID_LANGUAGE_LAST)) == ID_LANGUAGE_LAST, "");

}  // namespace ids

/*
 * Checks the text of the file information view. GetFileInfoPieces turns a _HyrFileInfo into a list
 * of pieces and fetches each label through the text function it is given. AppendInfoPiece then
 * joins the pieces into one buffer. Text maps each id to "<n>", so the expected strings show which
 * label id lands where.
 */
#include <gtest/gtest.h>

#include "conversion/FileInfoText.h"

namespace {

// A stand-in language: text n reads "<n>".
wxString Text(int id) { return wxString::Format("<%d>", id); }

// Builds the buffer in the order GetFileInfoPieces returns its pieces.
wxString Dump(const _HyrFileInfo& info) {
  wxString buffer;
  for (const wxString& piece : GetFileInfoPieces(info, Text)) AppendInfoPiece(buffer, piece);
  return buffer;
}

TEST(FileInfoText, GoldenForVideoTwoAudioOneData) {
  _HyrFileInfo info;
  info.strPath = "/media/clips/holiday.avi";
  info.nHour = 1;
  info.nMinute = 2;
  info.nSecond = 5;
  // -1 is printed as 0kbps. Bit rates are divided by 1000, so 800000 gives 800kbps and 1411200
  // gives 1411kbps.
  info.nBitRate = -1;  // unknown
  info.arrVideo.Add({"mpeg4", 320, 240, 25.0f, 800000});
  info.arrAudio.Add({"mp2", 1, 64000, 22050});
  info.arrAudio.Add({"ac3", 6, 384000, 48000});
  info.arrData.Add({"0x0000", 0});
  const wxString expected =
      "    \n    <735>    /media/clips    \n    <736>    holiday.avi    \n\n"
      "    <111>\n"
      "            <116>        01:02:05\n"
      "            <117>        0kbps\n"
      "    <112>\n"
      "            <115>         mpeg4\n"
      "            <118>        320x240\n"
      "            <117>        800kbps\n"
      "            <119>        25.00fps\n"
      "    <113> 0\n"
      "            <115>        mp2\n"
      "            <117>        64kbps\n"
      "            <120>        22050Hz\n"
      "            <141>        <142>\n"
      "    <113> 1\n"
      "            <115>        ac3\n"
      "            <117>        384kbps\n"
      "            <120>        48000Hz\n"
      "            <141>        <144>\n"
      "    <114>\n"
      "            <115>         0x0000\n"
      "            <117>        0kbps\n";
  EXPECT_EQ(Dump(info), expected);
}

TEST(FileInfoText, ChannelWordsAndOptionalVideoLines) {
  _HyrFileInfo info;
  info.strPath = "clip";  // no folder: the folder piece is empty and dropped
  info.nBitRate = 1411200;
  // Zero size and zero bit rate drop those two lines, but the rate still shows as 0.00fps. With
  // more than one stream of a kind, the headings are numbered from 0.
  info.arrVideo.Add({"DIVX", 0, 0, 0.0f, 0});
  info.arrVideo.Add({"h264", 640, 480, 29.97f, 0});
  info.arrAudio.Add({"pcm_s16le", 2, 1411200, 44100});
  info.arrAudio.Add({"aac", 4, 0, 48000});
  const wxString text = Dump(info);
  EXPECT_TRUE(text.StartsWith("    \n    <735>    \n    <736>    clip    \n\n"));
  EXPECT_NE(text.Find("<117>        1411kbps\n    <112> 0\n            <115>         DIVX\n"
                      "            <119>        0.00fps\n    <112> 1\n"),
            wxNOT_FOUND);
  EXPECT_NE(text.Find("<118>        640x480\n            <119>        29.97fps\n"), wxNOT_FOUND);
  EXPECT_NE(text.Find("<141>        <143>\n"), wxNOT_FOUND);
  // Channel counts 1, 2 and 6 have labels of their own; 4 is written as the number followed by a
  // shared label.
  EXPECT_NE(text.Find("<141>        4 <145>\n"), wxNOT_FOUND);
}

TEST(FileInfoText, DialogBufferKeepsOnlyPiecesBelow500Characters) {
  wxString buffer;
  // Each kept piece is preceded by four blanks, so 499 + 4 = 503. A 500-character piece and an
  // empty one add nothing.
  AppendInfoPiece(buffer, wxString(499, 'a'));
  EXPECT_EQ(buffer.length(), 503u);
  AppendInfoPiece(buffer, wxString(500, 'b'));
  AppendInfoPiece(buffer, "");
  EXPECT_EQ(buffer.length(), 503u);
  AppendInfoPiece(buffer, "x");
  AppendInfoPiece(buffer, "y\n");
  EXPECT_TRUE(buffer.EndsWith("a    x    y\n"));  // no line break of its own
}

}  // namespace

// The probe result of one media file and the record of one media-list row.
//
// The records are plain values used on the GUI thread. The media-list control owns
// each row's MediaItemData and deletes it once, with the row; the record owns its
// profile copy and its job runner.
#pragma once

#include <vector>

#include <wx/string.h>
#include <wx/treebase.h>

class CProfile;
class HyrRedir;

// One video stream.
struct _VideoStreamInfo {
  wxString strCodec;      // codec description
  int nWidth = 0;         // pixels; 0 when the stream gives no picture size
  int nHeight = 0;
  float fFrameRate = 0;   // frames per second; 0 when unknown
  int nBitRate = 0;       // bit/s as the stream reports it, 0 when unknown
};

// One audio stream.
struct _AudioStreamInfo {
  wxString strCodec;
  int nChannels = 0;
  int nBitRate = 0;       // bit/s; computed for plain PCM
  int nSampleRate = 0;    // Hz
};

// One data stream.
struct _DataStreamInfo {
  wxString strCodec;
  int nBitRate = 0;       // bit/s
};

// Arrays that own copies of their records (Add stores a copy).
template <class T>
class StreamInfoArray : public std::vector<T> {
 public:
  void Add(const T& item) { this->push_back(item); }
  void Empty() { this->clear(); }
  size_t GetCount() const { return this->size(); }
  T& Item(size_t i) { return (*this)[i]; }
  const T& Item(size_t i) const { return (*this)[i]; }
};
using VideoStreamInfoArray = StreamInfoArray<_VideoStreamInfo>;
using AudioStreamInfoArray = StreamInfoArray<_AudioStreamInfo>;
using DataStreamInfoArray = StreamInfoArray<_DataStreamInfo>;

// What the probe learned about one file. The five integers are set by GetAVFileInfo.
struct _HyrFileInfo {
  wxString strPath;       // the path that was probed
  int nHour = 0;          // whole hours of the duration
  int nMinute = 0;        // 0..59
  int nSecond = 0;        // 0..59
  int nMicroSecond = 0;   // the part below one second, 0..999999
  int nBitRate = 0;       // overall bit/s, -1 when the file gives none
  VideoStreamInfoArray arrVideo;  // in file order
  AudioStreamInfoArray arrAudio;
  DataStreamInfoArray arrData;
};

// The record of one media-list row, held by the row as its item data.
class MediaItemData : public wxTreeItemData {
 public:
  MediaItemData();
  ~MediaItemData() override;
  MediaItemData(const MediaItemData&) = delete;
  MediaItemData& operator=(const MediaItemData&) = delete;

  // Replaces the row's runner; the previous one is released (its job has ended).
  void SetRedir(HyrRedir* redir);

  wxString m_strSource;          // full path of the source file
  wxString m_strTarget;          // target of the last job start; empty until then
  _HyrFileInfo m_fileInfo;       // the probe result
  HyrRedir* m_pRedir;            // owned; runner of the current or last job, or null
  CProfile* m_pProfile;          // owned; the row's own profile copy (m_strName = output base name)
  int m_nDuration;               // whole seconds of the probed duration
  int m_nStartOffset;            // added to the profile's start on the command line; always 0
  int m_nProgress;               // percent last shown in the state column, 0..100
  int m_nState;                  // an EncodingState
};

// Releases a row's job runner (null does nothing). Defined beside the runner.
void ReleaseHyrRedir(HyrRedir* redir);

// The parsed IFO file of one DVD title set: its program chains with their cells, and
// the picture and audio attributes the decoder needs. Private to libTarvel.
#pragma once

#include <string>
#include <vector>

#include "platform/Tarvel.h"

class TarvelIfo {
 public:
  struct Audio {
    int format = -1;  // 0 AC-3, 2 and 3 MPEG, 4 LPCM, 6 DTS (the IFO's codes)
  };

  TarvelIfo() = default;
  TarvelIfo(const TarvelIfo&) = delete;
  TarvelIfo& operator=(const TarvelIfo&) = delete;

  // Reads `ifoPath` ("VTS_nn_0.IFO", any case). False, with the table left empty,
  // when the name, the file or any cell is unusable.
  bool Parse(const std::string& ifoPath);

  const TarvelIfoInfo* Info() const { return &info_; }
  bool parsed() const { return parsed_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool pal() const { return pal_; }
  int ratioCode() const { return ratio_; }  // as TarvelGetRatio reports it
  const std::vector<Audio>& audio() const { return audio_; }

 private:
  void Clear();

  bool parsed_ = false;
  int width_ = 0, height_ = 0;
  bool pal_ = false;
  int ratio_ = 0;
  std::vector<Audio> audio_;
  std::vector<std::vector<TarvelCell>> cells_;  // per chain
  std::vector<TarvelPgc> pgcs_;                 // point into cells_
  TarvelIfoInfo info_{0, nullptr};
};

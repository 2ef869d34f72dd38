/*
 * Creates an empty record and, on destruction, releases the runner and profile copy it owns.
 */
#include "conversion/MediaItemData.h"

#include "conversion/Profile.h"

MediaItemData::MediaItemData()
    : m_pRedir(nullptr), m_pProfile(nullptr), m_nDuration(0), m_nStartOffset(0), m_nProgress(0),
      m_nState(0) {}

MediaItemData::~MediaItemData() {
  ReleaseHyrRedir(m_pRedir);
  delete m_pProfile;
}

void MediaItemData::SetRedir(HyrRedir* redir) {
  // Without this, setting the same runner again would release the one being kept.
  if (redir == m_pRedir) return;
  ReleaseHyrRedir(m_pRedir);
  m_pRedir = redir;
}

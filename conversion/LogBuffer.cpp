/*
 * Each method takes the one mutex, so reader threads' appends never interleave with the GUI
 * thread's clear and take.
 */
#include "conversion/LogBuffer.h"

void CLogBuffer::AddLog(const wxString& line) {
  std::lock_guard<std::mutex> lock(m_pMutex);
  // The limit is checked before appending, so the buffer can pass 999: at 999 characters a
  // 499-character line still goes in, giving 1500.
  if (m_strLog.length() > 999 || line.empty() || line.length() > 499) return;
  m_strLog += "  " + line;
  m_bChanged = true;
}

void CLogBuffer::Clear() {
  std::lock_guard<std::mutex> lock(m_pMutex);
  m_strLog.clear();
  m_bChanged = true;
}

bool CLogBuffer::TakeChanged(wxString& text) {
  std::lock_guard<std::mutex> lock(m_pMutex);
  if (!m_bChanged) return false;
  text = m_strLog;
  m_bChanged = false;
  return true;
}

bool CLogBuffer::IsChanged() {
  std::lock_guard<std::mutex> lock(m_pMutex);
  return m_bChanged;
}

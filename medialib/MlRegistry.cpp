/*
 * Keeps the layer's writer and encoder rows in two lists that are searched by name. A register
 * call skips a row whose name is already listed, so the first row of a name stays. The find and
 * name functions call ml_register_all() before reading, so the lists are full even on a first
 * call.
 */
#include "medialib/MlRegistry.h"

#include "medialib/medialib.h"

namespace medialib {

namespace {

// Filled inside ml_register_all()'s once-only call, read-only afterwards.
std::vector<const MlWriterFormat*> g_writers;
std::vector<const MlEncoder*> g_encoders;

template <typename Row>
const Row* FindRow(const std::vector<const Row*>& rows, const std::string& name) {
  for (const Row* r : rows) {
    // `name` is a std::string, so == compares the characters of r->name, not pointers.
    if (name == r->name) return r;
  }
  return nullptr;
}

}  // namespace

void ml_register_writer(const MlWriterFormat* row) {
  if (!FindRow(g_writers, row->name)) g_writers.push_back(row);
}

void ml_register_encoder(const MlEncoder* row) {
  if (!FindRow(g_encoders, row->name)) g_encoders.push_back(row);
}

const MlWriterFormat* ml_find_writer(const std::string& name) {
  ml_register_all();
  return FindRow(g_writers, name);
}

const MlEncoder* ml_find_encoder(const std::string& name) {
  ml_register_all();
  return FindRow(g_encoders, name);
}

std::vector<std::string> ml_registered_names() {
  ml_register_all();
  std::vector<std::string> names;
  for (const MlWriterFormat* w : g_writers) names.push_back(w->name);
  for (const MlEncoder* e : g_encoders) names.push_back(e->name);
  return names;
}

}  // namespace medialib

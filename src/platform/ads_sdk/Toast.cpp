/*
 * Both toast forms go through one helper, which appends a record to a process-wide list and then
 * writes the log line.
 */
#include "platform/ads_sdk/Toast.h"

#include "platform/core/Engine.h"

namespace busline {

namespace {
std::vector<ToastRecord> g_records;

void Show(const std::string& text, bool isLong) {
  Engine* engine = Engine::TryGet();
  ToastRecord record;
  record.sequence = g_records.size() + 1;
  record.text = text;
  record.isLong = isLong;
  // Taken before Log::Write below, so the toast's own line is not counted; 0 without an engine.
  record.logLine = engine ? engine->log().lines().size() : 0;
  g_records.push_back(std::move(record));
  Log::Write("Toast: " + text);
}
}  // namespace

void Toast::ShowLong(const std::string& text) {
  Show(text, true);
}

void Toast::ShowShort(const std::string& text) {
  Show(text, false);
}

const std::vector<ToastRecord>& Toast::records() {
  return g_records;
}

void Toast::Clear() {
  g_records.clear();
}

}  // namespace busline

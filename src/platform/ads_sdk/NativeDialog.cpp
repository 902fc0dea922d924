/*
 * Keeps a list of the dialogs asked for and writes a log line for each.
 */
#include "platform/ads_sdk/NativeDialog.h"

#include "platform/core/Engine.h"

namespace busline {

namespace {
std::vector<DialogRecord> g_records;
}  // namespace

void NativeDialog::Show(std::string title, std::string message, std::vector<std::string> buttons,
                        std::string iconName, std::string tag) {
  Engine* engine = Engine::TryGet();
  DialogRecord record;
  // Derived from the list size, so numbering restarts at 1 after Clear.
  record.sequence = g_records.size() + 1;
  record.title = std::move(title);
  record.message = std::move(message);
  record.buttons = std::move(buttons);
  record.iconName = std::move(iconName);
  record.tag = std::move(tag);
  record.logLine = engine ? engine->log().lines().size() : 0;
  // Built before the record is moved into the list, which would leave title and message
  // unspecified. The log count above is likewise taken before this line is written.
  const std::string line = "Dialog: " + record.title + ": " + record.message;
  g_records.push_back(std::move(record));
  Log::Write(line);
}

const std::vector<DialogRecord>& NativeDialog::records() {
  return g_records;
}

void NativeDialog::Clear() {
  g_records.clear();
}

}  // namespace busline

/*
 * Routes each line to the running engine's log, which keeps it in memory and copies it to the
 * outputs that are on.
 */
#include "platform/core/Log.h"

#include "platform/core/Engine.h"

namespace busline {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(std::string_view line) {
  if (Engine* engine = Engine::TryGet()) {
    engine->log().Append(line);
  } else {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void Log::WriteOnce(std::string_view line) {
  if (Engine* engine = Engine::TryGet()) {
    engine->log().AppendOnce(line);
  } else {
    Write(line);
  }
}

void Log::AppendOnce(std::string_view line) {
  if (onceLines_.contains(line)) return;
  onceLines_.emplace(line);
  Append(line);
}

void Log::Append(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so output is not left in the buffer if the process dies.
    std::fflush(stdout);
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

bool Log::OpenFile(const std::filesystem::path& file, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    error = "cannot open log file " + file.string();
    return false;
  }
  // The old file is closed only now, so a failed open leaves logging to it intact.
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

}  // namespace busline

/*
 * Checks a link and hands it to the opener program, run as a separate process that the calling
 * thread doesn't wait for. OpenURL goes through IsOpenableLink, a log line, the headless check and
 * Spawn, then gives the child's pid to ReapLater. The headless flag and the opener's name are
 * plain variables shared by the process, with no lock.
 */
#include "platform/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Application_internal.h"

extern char** environ;

namespace busline {

namespace {
bool g_headless = true;
std::string g_opener = "xdg-open";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so `prefix` must already be lower case. The cast matters because a
    // negative char passed to tolower is undefined.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The child is reaped off the frame loop, so a slow opener never holds a frame up.
void ReapLater(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      // A signal can cut the wait short with EINTR; without another try the child would stay
      // unreaped.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child stays a zombie until the game ends, which is harmless.
  }
}
}  // namespace

namespace services_internal {
bool Spawn(const std::string& program, const std::string& argument, pid_t& pid,
           std::string& error) {
  // argv wants pointers to writable chars, hence the copies.
  std::string arg0 = program;
  std::string arg1 = argument;
  std::array<char*, 3> argv{arg0.data(), arg1.data(), nullptr};
  // The error comes back as the return value, not through errno.
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  return true;
}
}  // namespace services_internal

void Application::SetHeadless(bool headless) {
  g_headless = headless;
}

bool Application::headless() {
  return g_headless;
}

void Application::Quit() {
  if (Engine* engine = Engine::TryGet()) engine->Quit();
}

bool Application::IsOpenableLink(std::string_view url) {
  for (char c : url) {
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  }
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Write("OpenURL: refused " + url + ": only http, https and market links open");
    return false;
  }
  Log::Write("OpenURL: " + url);
  // Headless, an accepted link counts as opened once it is logged.
  if (g_headless) return true;
  pid_t pid = 0;
  std::string error;
  if (!services_internal::Spawn(g_opener, url, pid, error)) {
    Log::Write("OpenURL: cannot start " + g_opener + ": " + error);
    return false;
  }
  ReapLater(pid);
  return true;
}

void Application::SetOpener(std::string program) {
  g_opener = std::move(program);
}

const std::string& Application::opener() {
  return g_opener;
}

}  // namespace busline

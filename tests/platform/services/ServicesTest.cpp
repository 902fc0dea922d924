/*
 * Checks which links the application agrees to open, how it hands them to an opener program, and
 * how quitting reaches the engine. The headless tests look at the log, one test runs a real child
 * process through the internal Spawn, and another lets the start fail. The headless flag and the
 * opener are static settings shared by the whole test program, so a test that changes them must
 * put them back.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestWorld.h"
#include "platform/services/Application.h"
#include "platform/services/Application_internal.h"

namespace busline::test {
namespace {

TEST(Application, OnlyHttpHttpsAndMarketLinksAreOpenable) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://play.example/store/apps/details?id=com.example.bus", true},
      {"http://example.test", true},
      {"HTTPS://EXAMPLE.TEST", true},
      {"market://details?id=com.example.bus", true},
      {"https://", false},            // nothing after the scheme
      {"file:///etc/passwd", false},  // local files never open
      {"javascript:alert(1)", false},
      {"-n https://example.test", false},  // would read as an option of the opener
      {"https://example.test/\nrm", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Application::IsOpenableLink(c.url), c.openable);
  }
}

TEST(Application, HeadlessOpenURLOnlyLogsAndRefusesOtherSchemes) {
  TestWorld world;
  ASSERT_TRUE(Application::headless()) << "the default must never start a program";
  // True means that the link was accepted. In headless mode the log line is the one trace it
  // leaves.
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.example.bus"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(world.LogFrom(),
            "OpenURL: market://details?id=com.example.bus\n"
            "OpenURL: refused file:///etc/passwd: only http, https and market links open");
}

TEST(Application, TheOpenerGetsTheLinkAsItsOneArgumentWithoutAShell) {
  TestWorld world;
  // A stand-in opener that writes how many arguments it got and the first one.
  const auto out = world.dir() / "argv.txt";
  // The script finds its output path in the environment it inherits, so the link stays its sole
  // argument.
  world.WriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$BUSLINE_TEST_OUT\"\n");
  const auto opener = world.dir() / "opener.sh";
  // Without the execute permission the script could not be started.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ::setenv("BUSLINE_TEST_OUT", out.c_str(), 1);

  // Spaces, a semicolon, quotes, $( ) and backticks would be split or expanded by a shell, so an
  // unchanged copy shows that none was involved.
  const std::string link = "https://example.test/a b;touch pwned $(id) 'q' \"dq\" `x`";
  pid_t pid = 0;
  std::string error;
  ASSERT_TRUE(services_internal::Spawn(opener.string(), link, pid, error)) << error;
  int status = 0;
  // The output file is complete only once the child has ended, so wait before reading it.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  EXPECT_EQ(text.str(), "1\n" + link + "\n");
}

TEST(Application, AWindowedRunLogsAnOpenerThatCannotStart) {
  TestWorld world;
  Application::SetHeadless(false);
  Application::SetOpener("busline-no-such-opener");
  const bool opened = Application::OpenURL("https://example.test");
  // Restored before the checks, so that later tests run headless again whatever the outcome here.
  Application::SetOpener("xdg-open");
  Application::SetHeadless(true);
  EXPECT_FALSE(opened);
  EXPECT_EQ(world.LogFrom(),
            "OpenURL: https://example.test\n"
            "OpenURL: cannot start busline-no-such-opener: No such file or directory");
}

TEST(Application, QuitAsksTheRunningEngineToEnd) {
  TestWorld world;
  EXPECT_FALSE(world.engine().quitRequested());
  Application::Quit();
  EXPECT_TRUE(world.engine().quitRequested());
}

}  // namespace
}  // namespace busline::test

#pragma once

#include <sys/types.h>

#include <string>

namespace busline::services_internal {

// Starts `program` (looked up on PATH) with `argument` as its only argument, without a shell.
// The caller owns the child: it must be waited for. False with `error` when it cannot start.
bool Spawn(const std::string& program, const std::string& argument, pid_t& pid, std::string& error);

}  // namespace busline::services_internal

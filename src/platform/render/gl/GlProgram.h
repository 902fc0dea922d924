#pragma once

#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace busline {

// A linked GLSL 3.30 program. Needs a current context from creation to destruction.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's message in `error` (prefixed with `name`).
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void Use() const { glUseProgram(program_); }
  // -1 for a uniform the driver optimised away; GL ignores writes to -1.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  // Logs a pending GL error as "GL error 0x0502 after WHERE" (the first 20 of a run) and clears
  // them all. False when there was one. Cheap enough to call after every pass.
  static bool CheckErrors(const char* where);

 private:
  GLuint program_ = 0;
};

}  // namespace busline

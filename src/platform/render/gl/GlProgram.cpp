/*
 * Turns a vertex and a fragment source into one linked program, and logs GL errors for the render
 * passes. When a compile or link fails, program_ is left at 0, which serves both as Build's result
 * and as the destructor's sign that there is nothing to delete.
 */
#include "platform/render/gl/GlProgram.h"

#include <cstdio>
#include <vector>

#include "platform/core/Log.h"

namespace busline {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so the text below is a valid empty string when the driver has no
  // message.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string why;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped once the vertex shader has failed, so `why` keeps the first message.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      why = std::string("link: ") + log;
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A shader still attached to a program is only marked here and goes when the program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_) error = std::string(name) + " program: " + why;
  return program_ != 0;
}

bool GlProgram::CheckErrors(const char* where) {
  GLenum first = glGetError();
  if (first == GL_NO_ERROR) return true;
  // GL can hold several error flags and each call clears one; any left over would be blamed on a
  // later pass.
  while (glGetError() != GL_NO_ERROR) {
  }
  // A fault that repeats every frame must not flood the log.
  static int reported = 0;
  constexpr int kMaxReports = 20;
  if (reported < kMaxReports) {
    char line[128];
    // The count rises inside the argument list, so the twentieth line carries the notice; later
    // errors are still cleared and still return false.
    std::snprintf(line, sizeof line, "GL error 0x%04x after %s%s", first, where,
                  ++reported == kMaxReports ? " (further GL errors are not logged)" : "");
    Log::Write(line);
  }
  return false;
}

}  // namespace busline

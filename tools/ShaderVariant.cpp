// Shader variants for tests and the benchmark.
#include "ShaderVariant.h"

#include "../render/GpuResources.h"

namespace {

// Compile errors are not checked here; they show up as a failed link in buildShaderVariant.
GLuint compile(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// readTextFile's buffer is released with delete[]; a missing file gives an empty source.
std::string readSource(const char* name)
{
    char* text = readTextFile(name);
    const std::string source = text ? text : "";
    delete[] text;
    return source;
}

} // namespace

GLuint buildShaderVariant(const std::string& definitions)
{
    std::string fragment = readSource("fragment.sh");
    // The definitions go right after the first line, so #version stays first as GLSL requires;
    // with no newline, find gives npos and the +1 inserts them at the start.
    const std::size_t afterVersion = fragment.find('\n') + 1;
    fragment.insert(afterVersion, definitions + "\n");
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glAttachShader(program, compile(GL_VERTEX_SHADER, readSource("vertex.sh")));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // On a failed link the caller gets 0, not the program.
    return linked == GL_TRUE ? program : 0;
}

#pragma once
// The program's shader pair built with extra preprocessor definitions, for comparisons in
// tests and the benchmark (for example "#define NO_ACCELERATION").
#include <GL/glew.h>

#include <string>

// Reads "vertex.sh" and "fragment.sh" from the working directory, puts `definitions` after the
// fragment shader's #version line, compiles and links; 0 when that fails.
GLuint buildShaderVariant(const std::string& definitions);

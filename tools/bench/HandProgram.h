// The hand-written baseline's GL ES 2 program, shared by the benchmarks that
// race the engine against a plain loop: position, texture coordinates and a
// vertex colour (attributes 0, 1, 2), one texture, and the projection as a
// scale and offset in `u_proj`. Nothing but what such a loop needs: no checks
// beyond the driver's own, so the baseline stays the cheapest honest version.
#pragma once

#include <GLES2/gl2.h>

namespace handgl {

inline GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Links the program; `projLoc` gets the location of `u_proj`.
inline GLuint spriteProgram(GLint& projLoc) {
    const char* vs =
        "attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_color; uniform vec4 u_proj;"
        "varying vec2 v_uv; varying lowp vec4 v_color;"
        "void main() { gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0); v_uv = a_uv; v_color = a_color; }";
    const char* fs =
        "precision mediump float; uniform sampler2D u_tex; varying vec2 v_uv; varying lowp vec4 v_color;"
        "void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compileShader(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compileShader(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(program, 0, "a_pos");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    projLoc = glGetUniformLocation(program, "u_proj");
    return program;
}

}  // namespace handgl

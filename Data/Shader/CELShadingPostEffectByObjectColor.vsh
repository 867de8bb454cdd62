#version 300 es
// Cel-shading outlines: the full-screen quad, already in clip space from (-1, -1) to
// (1, 1); its texture coordinates address the scene's images.

in vec2 in_position2D;
in vec2 in_texCoord0;

out vec2 v_texCoord0;

void main()
{
    v_texCoord0 = in_texCoord0;
    gl_Position = vec4(in_position2D, 0.0, 1.0);
}

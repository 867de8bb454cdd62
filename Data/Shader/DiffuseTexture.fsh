#version 300 es
// The first texture copied out as it is, alpha included.

precision mediump float;

uniform sampler2D u_texture0;

// High precision: a full-screen copy addresses every texel of a large image.
in highp vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    fragColor = texture(u_texture0, v_texCoord0);
}

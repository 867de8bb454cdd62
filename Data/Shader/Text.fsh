#version 300 es
// Text labels in one colour: the glyph atlas holds each glyph's coverage in its alpha, which
// scales the colour's alpha.

precision mediump float;

uniform sampler2D u_texture0;
uniform vec4 u_diffuseColor;

in highp vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    fragColor = vec4(u_diffuseColor.rgb, u_diffuseColor.a * texture(u_texture0, v_texCoord0).a);
}

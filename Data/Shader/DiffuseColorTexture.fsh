#version 300 es
// The first texture tinted by the diffuse colour (its alpha carrying the opacity).

precision mediump float;

uniform sampler2D u_texture0;
uniform vec4 u_diffuseColor;

in highp vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    fragColor = texture(u_texture0, v_texCoord0) * u_diffuseColor;
}

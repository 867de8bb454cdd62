#version 300 es
// One colour for the whole geometry, alpha included.

precision mediump float;

uniform vec4 u_diffuseColor;

out vec4 fragColor;

void main()
{
    fragColor = u_diffuseColor;
}

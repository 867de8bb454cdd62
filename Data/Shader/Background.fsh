#version 300 es
// The plan's backdrop image laid over the backdrop colour: where the image is transparent
// the colour shows through.

precision mediump float;

uniform sampler2D u_texture0;
uniform vec4 u_diffuseColor;

// High precision: a tiled image repeats hundreds of times across the quad.
in highp vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    vec4 texel = texture(u_texture0, v_texCoord0);
    fragColor = vec4(mix(u_diffuseColor.rgb, texel.rgb, texel.a), mix(u_diffuseColor.a, 1.0, texel.a));
}

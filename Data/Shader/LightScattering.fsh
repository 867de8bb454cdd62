#version 300 es
// Light shafts: the scene colour plus the sunlit sky gathered along the line from the
// pixel towards the sun's screen position (lightScreenPos, texture coordinates). Each
// step samples whether the sky is open there (depth at the far end) and how close it is
// to the sun, and weighs that by weight and a falloff that decay shrinks step by step;
// density sets how far towards the sun the steps reach, exposure scales the sum,
// lightColor tints it and ratio fades it with the angle between the view and the sun
// (0: no shafts). Geometry between a pixel and the sun blocks the steps behind it, which
// draws the shafts and their shadows.

precision highp float;

uniform sampler2D u_texture0; // scene colour
uniform highp sampler2D u_texture1; // depth
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;
uniform vec2 lightScreenPos;
uniform vec3 lightColor;
uniform float ratio;

in vec2 v_texCoord0;

out vec4 fragColor;

const int kSamples = 96;
// Depth values at or beyond this are open sky.
const float kSkyDepth = 0.9999;
// How far from the sun (in texture coordinates) the sky still glows.
const float kGlowRadius = 0.3;

void main()
{
    vec4 color = texture(u_texture0, v_texCoord0);
    if (ratio <= 0.0)
    {
        fragColor = color;
        return;
    }
    vec2 stepTowardsSun = (lightScreenPos - v_texCoord0) * (density / float(kSamples));
    vec2 position = v_texCoord0;
    float falloff = 1.0;
    float light = 0.0;
    for (int i = 0; i < kSamples; ++i)
    {
        position += stepTowardsSun;
        vec2 clamped = clamp(position, vec2(0.0), vec2(1.0));
        float open = step(kSkyDepth, texture(u_texture1, clamped).r);
        float glow = max(1.0 - distance(position, lightScreenPos) / kGlowRadius, 0.0);
        light += open * glow * glow * falloff * weight;
        falloff *= decay;
    }
    vec3 shafts = light * exposure * ratio * lightColor;
    fragColor = vec4(min(color.rgb + shafts, vec3(1.0)), color.a);
}

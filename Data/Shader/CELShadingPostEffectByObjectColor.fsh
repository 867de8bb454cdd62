#version 300 es
// Cel-shading outlines: the scene colour, darkened wherever the object-id image changes
// colour within u_custom0 pixels (x, y) of the pixel, so that every object's silhouette
// and the borders between objects get a dark line. u_custom1 is the image size in
// pixels; an empty size draws no outline.

precision mediump float;

uniform sampler2D u_texture0; // scene colour
uniform sampler2D u_texture1; // object ids
uniform vec2 u_custom0;       // outline half-width in pixels
uniform vec2 u_custom1;       // image size in pixels

in highp vec2 v_texCoord0;

out vec4 fragColor;

// How much of the colour an outline keeps.
const float kOutlineBrightness = 0.2;

// 1 where the id at `offset` differs from `centre`, else 0. Ids are exact 8-bit colours,
// so anything beyond rounding is another object.
float differs(vec3 centre, highp vec2 offset)
{
    vec3 other = texture(u_texture1, v_texCoord0 + offset).rgb;
    return step(0.5 / 255.0, max(max(abs(other.r - centre.r), abs(other.g - centre.g)), abs(other.b - centre.b)));
}

void main()
{
    vec4 color = texture(u_texture0, v_texCoord0);
    if (u_custom1.x <= 0.0 || u_custom1.y <= 0.0)
    {
        fragColor = color;
        return;
    }
    highp vec2 step1 = u_custom0 / u_custom1;
    vec3 centre = texture(u_texture1, v_texCoord0).rgb;
    float edge = differs(centre, vec2(step1.x, 0.0));
    edge = max(edge, differs(centre, vec2(-step1.x, 0.0)));
    edge = max(edge, differs(centre, vec2(0.0, step1.y)));
    edge = max(edge, differs(centre, vec2(0.0, -step1.y)));
    edge = max(edge, differs(centre, step1));
    edge = max(edge, differs(centre, -step1));
    edge = max(edge, differs(centre, vec2(step1.x, -step1.y)));
    edge = max(edge, differs(centre, vec2(-step1.x, step1.y)));
    fragColor = vec4(color.rgb * mix(1.0, kOutlineBrightness, edge), color.a);
}

#version 300 es
// Object-id image: the object's id colour, opaque. Texels that are see-through in the
// bound texture leave no id, so what shows through a lattice keeps its own. With no
// texture bound (name 0) the sampler reads (0, 0, 0, 1), so nothing is discarded.

precision mediump float;

uniform vec3 u_diffuseColor;
uniform sampler2D u_texture0;

in vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    if (texture(u_texture0, v_texCoord0).a < 0.5)
        discard;
    fragColor = vec4(u_diffuseColor, 1.0);
}

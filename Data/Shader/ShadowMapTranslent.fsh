#version 300 es
// Shadow-map pass of see-through textured geometry (leaves, lattices): the texels whose
// alpha is below one half cast no shadow; the others only write depth.

precision mediump float;

uniform sampler2D u_texture0;

in vec2 v_texCoord0;

out vec4 fragColor;

void main()
{
    if (texture(u_texture0, v_texCoord0).a < 0.5)
        discard;
    fragColor = vec4(1.0);
}

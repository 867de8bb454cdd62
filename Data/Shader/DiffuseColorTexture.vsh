#version 300 es
// Tinted textured geometry: positions placed by the model and view-projection matrices,
// the first texture coordinates passed on.

in vec3 in_position3D;
in vec2 in_texCoord0;

uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;

out vec2 v_texCoord0;

void main()
{
    v_texCoord0 = in_texCoord0;
    gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0);
}

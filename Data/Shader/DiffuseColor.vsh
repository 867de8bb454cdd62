#version 300 es
// Flat-coloured geometry: positions placed by the model and view-projection matrices.

in vec3 in_position3D;

uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;

void main()
{
    gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0);
}

#version 300 es
// The shared lighting program, vertex stage. The engine inserts a block of defines after
// the version line that chooses the variant: DIFFUSE_TEXTURE, NORMALMAP, SHADOW_MAP_COUNT
// (0 to 2), POINT_LIGHT_COUNT and the others read by the fragment stage.

in vec3 in_position3D;
in vec3 in_normal;
#if defined(DIFFUSE_TEXTURE) || defined(NORMALMAP)
in vec2 in_texCoord0;
#endif
#ifdef NORMALMAP
in vec3 in_tangent;
#endif

uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;
#if SHADOW_MAP_COUNT > 0
// World to each shadow map's clip space.
uniform mat4 u_CPS_to_LPS_matrices[SHADOW_MAP_COUNT];
#endif

out vec3 v_worldPosition;
out vec3 v_worldNormal;
#if defined(DIFFUSE_TEXTURE) || defined(NORMALMAP)
out vec2 v_texCoord0;
#endif
#ifdef NORMALMAP
out vec3 v_worldTangent;
#endif
#if SHADOW_MAP_COUNT > 0
out vec4 v_shadowPosition[SHADOW_MAP_COUNT];
#endif

void main()
{
    vec4 world = u_modelMatrix * vec4(in_position3D, 1.0);
    v_worldPosition = world.xyz;
    v_worldNormal = mat3(u_modelMatrix) * in_normal;
#if defined(DIFFUSE_TEXTURE) || defined(NORMALMAP)
    v_texCoord0 = in_texCoord0;
#endif
#ifdef NORMALMAP
    v_worldTangent = mat3(u_modelMatrix) * in_tangent;
#endif
#if SHADOW_MAP_COUNT > 0
    for (int i = 0; i < SHADOW_MAP_COUNT; ++i)
        v_shadowPosition[i] = u_CPS_to_LPS_matrices[i] * world;
#endif
    gl_Position = u_viewProjectionMatrix * world;
}

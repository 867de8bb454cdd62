#version 300 es
// The shared lighting program, fragment stage. The define block inserted by the engine
// chooses the variant:
//   USE_FILTER           FILTER_NONE, FILTER_HIGHLIGHT or FILTER_NO_LIGHT_ATTENUATION
//   OVERLAY_COLOR        mix the overlay colour over the lit colour
//   SUN_LIGHT            add the directional sun light
//   DIFFUSE_TEXTURE      modulate by u_texture0; NORMALMAP perturbs the normal by u_texture1
//   TRANSPARENCY_TYPE_ALL_OR_NOTHING   discard below half alpha, opaque above
//   NO_TRANSPARENCY      alpha 1
//   CELSHADING           quantise the light
//   SHADOW_MAP_COUNT     0 to 2 shadow maps (units 8 and up, depth read from .r with
//                        NEAREST filtering and compared here)
//   POINT_LIGHT_COUNT    lights in u_lights, LIGHT_NB_PARAMETER_VECTORS vectors each:
//                        position, colour, attenuation
//   ENABLE_MRT, DRAW_OBJECT_ID   a second output with the object-id colour

precision highp float;

uniform vec4 u_diffuseColor;
uniform vec4 u_highlightColor;
uniform vec3 u_ambientColor;
uniform float u_ambientRatio;
uniform float u_shininess;
uniform vec3 u_specularColor;
uniform vec3 u_eyePosition;
#ifdef OVERLAY_COLOR
uniform vec3 u_overlayColor;
#endif
#ifdef SUN_LIGHT
uniform vec3 u_sunLightColor;
uniform vec3 u_sunLightDirection;
uniform float u_sunLightAmbientRatio;
#endif
#ifdef DIFFUSE_TEXTURE
uniform sampler2D u_texture0;
#endif
#ifdef NORMALMAP
uniform sampler2D u_texture1;
#endif
#if POINT_LIGHT_COUNT > 0
uniform vec3 u_lights[POINT_LIGHT_COUNT * LIGHT_NB_PARAMETER_VECTORS];
uniform int u_lightCount;
#endif
#if SHADOW_MAP_COUNT > 0
uniform sampler2D u_shadowMaps[SHADOW_MAP_COUNT];
uniform float u_shadowIntensities[SHADOW_MAP_COUNT];
uniform int u_shadowLightTypes[SHADOW_MAP_COUNT];
uniform vec3 u_shadowLightVectors[SHADOW_MAP_COUNT];
uniform float u_shadowBaseBiases[SHADOW_MAP_COUNT];
uniform float u_shadowCosTheta;
#endif
#if defined(ENABLE_MRT) && defined(DRAW_OBJECT_ID)
uniform vec3 u_objectIdColor;
#endif

in vec3 v_worldPosition;
in vec3 v_worldNormal;
#if defined(DIFFUSE_TEXTURE) || defined(NORMALMAP)
in vec2 v_texCoord0;
#endif
#ifdef NORMALMAP
in vec3 v_worldTangent;
#endif
#if SHADOW_MAP_COUNT > 0
in vec4 v_shadowPosition[SHADOW_MAP_COUNT];
#endif

layout(location = 0) out vec4 fragColor;
#if defined(ENABLE_MRT) && defined(DRAW_OBJECT_ID)
layout(location = 1) out vec4 objectIdColor;
#endif

float celShade(float light)
{
#ifdef CELSHADING
    return floor(light * 3.0 + 0.5) / 3.0;
#else
    return light;
#endif
}

#if SHADOW_MAP_COUNT > 0
// 1 in light, 1 - intensity in shadow. The depth texture holds window depth in .r. A
// surface turned away from the light beyond u_shadowCosTheta is dark by its own
// orientation and is not tested (its depth would only shadow it against itself).
float shadowFactor(sampler2D map, vec4 lightClip, float bias, float intensity, int type, vec3 lightVector,
                   vec3 normal)
{
    vec3 toLight = type == LIGHT_TYPE_DIRECTIONAL ? -lightVector : normalize(lightVector - v_worldPosition);
    if (dot(normal, toLight) < u_shadowCosTheta) return 1.0;
    vec3 p = lightClip.xyz / lightClip.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float stored = texture(map, p.xy).r;
    return p.z - bias * 0.01 > stored ? 1.0 - intensity : 1.0;
}
#endif

void main()
{
    vec3 normal = normalize(v_worldNormal);
#ifdef NORMALMAP
    vec3 tangent = normalize(v_worldTangent - normal * dot(normal, v_worldTangent));
    vec3 bitangent = cross(normal, tangent);
    vec3 bump = texture(u_texture1, v_texCoord0).xyz * 2.0 - 1.0;
    normal = normalize(mat3(tangent, bitangent, normal) * bump);
#endif
    vec4 base = u_diffuseColor;
#ifdef DIFFUSE_TEXTURE
    base *= texture(u_texture0, v_texCoord0);
#endif
    vec3 toEye = normalize(u_eyePosition - v_worldPosition);
    vec3 ambient = u_ambientColor + vec3(u_ambientRatio);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);

    float shadow = 1.0;
#if SHADOW_MAP_COUNT > 0
    shadow *= shadowFactor(u_shadowMaps[0], v_shadowPosition[0], u_shadowBaseBiases[0], u_shadowIntensities[0],
                           u_shadowLightTypes[0], u_shadowLightVectors[0], normal);
#endif
#if SHADOW_MAP_COUNT > 1
    shadow *= shadowFactor(u_shadowMaps[1], v_shadowPosition[1], u_shadowBaseBiases[1], u_shadowIntensities[1],
                           u_shadowLightTypes[1], u_shadowLightVectors[1], normal);
#endif

#ifdef SUN_LIGHT
    // u_sunLightDirection points towards the sun.
    vec3 toSun = normalize(u_sunLightDirection);
    float sun = celShade(max(dot(normal, toSun), 0.0));
    diffuse += u_sunLightColor * sun * shadow;
    ambient *= u_sunLightAmbientRatio;
    vec3 halfSun = normalize(toSun + toEye);
    specular += u_specularColor * pow(max(dot(normal, halfSun), 0.0), u_shininess * 128.0) * shadow;
#endif

#if POINT_LIGHT_COUNT > 0
    for (int i = 0; i < POINT_LIGHT_COUNT; ++i) {
        if (i >= u_lightCount) break;
        vec3 position = u_lights[i * LIGHT_NB_PARAMETER_VECTORS];
        vec3 color = u_lights[i * LIGHT_NB_PARAMETER_VECTORS + 1];
        vec3 attenuation = u_lights[i * LIGHT_NB_PARAMETER_VECTORS + 2];
        vec3 toLight = position - v_worldPosition;
        float distance = length(toLight);
        toLight /= max(distance, 1e-5);
#if USE_FILTER == FILTER_NO_LIGHT_ATTENUATION
        float fade = 1.0;
#else
        float fade = 1.0 / max(attenuation.x + attenuation.y * distance + attenuation.z * distance * distance, 1e-5);
#endif
        diffuse += color * celShade(max(dot(normal, toLight), 0.0)) * fade;
    }
#endif

    vec3 lit = base.rgb * (ambient + diffuse) + specular;
#if USE_FILTER == FILTER_HIGHLIGHT
    lit = mix(lit, u_highlightColor.rgb, u_highlightColor.a * 0.5);
#endif
#ifdef OVERLAY_COLOR
    lit = mix(lit, u_overlayColor, 0.5);
#endif

    float alpha = base.a;
#ifdef TRANSPARENCY_TYPE_ALL_OR_NOTHING
    if (alpha < 0.5) discard;
    alpha = 1.0;
#endif
#ifdef NO_TRANSPARENCY
    alpha = 1.0;
#endif
    fragColor = vec4(lit, alpha);
#if defined(ENABLE_MRT) && defined(DRAW_OBJECT_ID)
    objectIdColor = vec4(u_objectIdColor, 1.0);
#endif
}

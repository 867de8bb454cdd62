#include "Math/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <GL/glu.h>

#include "Platform/Logger.h"

// libGLU allocates from the heap and takes no caller-supplied memory, so there is no fixed
// memory pool here: no pool-exhaustion message, no size limit beyond the heap, and no rule
// that triangulation runs on one thread at a time (each call owns its tessellator). When
// the tessellator reports an error (GLU_TESS_ERROR callback, including GLU_OUT_OF_MEMORY)
// the call logs one ERROR line and appends nothing; so does input with a coordinate that
// is not a finite number, refused before it reaches the tessellator.

namespace math {
namespace {

// GLU wants double coordinates that stay put until the polygon ends; a deque keeps
// addresses stable while vertices made by the combine callback are added.
struct TessVertex {
    GLdouble xyz[3];
};

struct TessState {
    std::deque<TessVertex> vertices;
    std::vector<Vector3<float>> corners; // every three consecutive ones make a triangle
    GLenum error = 0;
};

void GLAPIENTRY onBegin(GLenum, void*) {}

void GLAPIENTRY onVertex(void* vertex, void* data) {
    const TessVertex* v = static_cast<const TessVertex*>(vertex);
    static_cast<TessState*>(data)->corners.push_back(
        {static_cast<float>(v->xyz[0]), static_cast<float>(v->xyz[1]), static_cast<float>(v->xyz[2])});
}

// Registering an edge-flag callback makes the tessellator emit separate triangles only
// (no fans or strips).
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

// Where edges cross, the tessellator asks for a new vertex at the crossing.
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    TessState* state = static_cast<TessState*>(data);
    state->vertices.push_back({{coords[0], coords[1], coords[2]}});
    *out = &state->vertices.back();
}

void GLAPIENTRY onError(GLenum error, void* data) {
    TessState* state = static_cast<TessState*>(data);
    if (state->error == 0) state->error = error;
}

using TessCallback = void(GLAPIENTRY*)();

bool isFinite(const Ring2<float>& ring) {
    return std::all_of(ring.begin(), ring.end(),
                       [](const Vector2<float>& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

bool isFinite(const std::vector<Vector3<float>>& ring) {
    return std::all_of(ring.begin(), ring.end(), [](const Vector3<float>& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

void addContour(GLUtesselator* tess, TessState& state, const Ring2<float>& ring) {
    gluTessBeginContour(tess);
    for (const Vector2<float>& p : ring) {
        state.vertices.push_back({{p.x, p.y, 0.0}});
        TessVertex& v = state.vertices.back();
        gluTessVertex(tess, v.xyz, &v);
    }
    gluTessEndContour(tess);
}

void addContour(GLUtesselator* tess, TessState& state, const std::vector<Vector3<float>>& ring) {
    gluTessBeginContour(tess);
    for (const Vector3<float>& p : ring) {
        state.vertices.push_back({{p.x, p.y, p.z}});
        TessVertex& v = state.vertices.back();
        gluTessVertex(tess, v.xyz, &v);
    }
    gluTessEndContour(tess);
}

// One polygon through a tessellator of its own: positive winding, independent triangles,
// no normal given (the tessellator works out the plane itself). `addContours` passes the
// rings. False, with one ERROR naming `caller`, when the tessellator cannot be made or
// reports an error; the corners are then left partial and must not be used.
template <typename AddContours>
bool tessellate(const char* caller, TessState& state, AddContours addContours) {
    GLUtesselator* tess = gluNewTess();
    if (!tess) {
        VMR_LOG_ERROR("%s: cannot create the tessellator", caller);
        return false;
    }
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(onBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(onVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(onError));

    gluTessBeginPolygon(tess, &state);
    addContours(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    if (state.error != 0) {
        const GLubyte* text = gluErrorString(state.error);
        VMR_LOG_ERROR("%s: tessellator error %u (%s)", caller, state.error,
                      text ? reinterpret_cast<const char*>(text) : "unknown");
        return false;
    }
    return true;
}

} // namespace

bool triangulatePolygons(const Polygon<>& polygon, std::vector<Triangle2<float>>& triangles) {
    if (polygon.isEmpty()) return true;
    // The tessellator's sweep is not safe with NaN coordinates (it crashes), so such
    // polygons are refused here.
    if (!isFinite(polygon.outer) || !std::all_of(polygon.inners.begin(), polygon.inners.end(),
                                                 [](const Ring2<float>& r) { return isFinite(r); })) {
        VMR_LOG_ERROR("triangulatePolygons: a coordinate is not a finite number");
        return false;
    }
    TessState state;
    const bool ok = tessellate("triangulatePolygons", state, [&](GLUtesselator* tess) {
        addContour(tess, state, polygon.outer);
        for (const Ring2<float>& hole : polygon.inners) addContour(tess, state, hole);
    });
    if (!ok) return false;
    const std::vector<Vector3<float>>& c = state.corners;
    triangles.reserve(triangles.size() + c.size() / 3);
    for (std::size_t i = 0; i + 2 < c.size(); i += 3)
        triangles.push_back({c[i].xy(), c[i + 1].xy(), c[i + 2].xy()});
    return true;
}

bool triangulateMultiPolygon(const MultiPolygon<>& polygons, std::vector<Triangle2<float>>& triangles) {
    bool ok = true;
    for (const Polygon<>& p : polygons) ok = triangulatePolygons(p, triangles) && ok;
    return ok;
}

bool triangulateRing3(const std::vector<Vector3<float>>& ring, std::vector<Vector3<float>>& triangles) {
    if (ring.size() < 3) return true;
    if (!isFinite(ring)) {
        VMR_LOG_ERROR("triangulateRing3: a coordinate is not a finite number");
        return false;
    }
    TessState state;
    if (!tessellate("triangulateRing3", state, [&](GLUtesselator* tess) { addContour(tess, state, ring); }))
        return false;
    const std::vector<Vector3<float>>& c = state.corners;
    triangles.insert(triangles.end(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(c.size() / 3 * 3));
    return true;
}

} // namespace math

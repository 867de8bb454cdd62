/*
 * Scores each candidate face by a dot product with a table of normals indexed by face number; the
 * direction need not be unit length, as its length scales every score alike.
 */
#include "Architecture/Objects/ObjectBoxFace.h"

namespace arch {

int closestBoxFace(const math::Vector3<float>& direction, const std::vector<int>& faces) {
    static constexpr math::Vector3<float> kNormals[6] = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                                         {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                                         {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}};
    int best = 6;
    float bestDot = 0.0f;
    for (int face : faces) {
        if (face < 0 || face > 5) continue;
        // The normals are unit vectors: the largest dot product is the smallest angle.
        const float dot = kNormals[face].dot(direction);
        // The test for 6 admits a first candidate that faces away: direction (1, 0, 0) with faces
        // {0} scores -1, yet gives 0.
        if (best == 6 || dot > bestDot) {
            best = face;
            bestDot = dot;
        }
    }
    return best;
}

} // namespace arch

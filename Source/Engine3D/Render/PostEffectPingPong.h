#pragma once
// Which of a scene's two colour textures and two auxiliary textures each post-effect pass
// reads and writes. The colour index names the texture holding the image so far, the
// auxiliary index the auxiliary texture last written; both start at 0. A pass writes
// the other texture of the pair its effect names and that pair's index then flips, so
// the last pass leaves the final image in the colour texture getColorIndex names.
//
// The architecture scene and the object preview keep one per frame. A plain value.

#include <cstdint>

namespace engine3D {

class PostEffect;

class PostEffectPingPong {
public:
    // What one pass uses: the indices of the colour and auxiliary textures it reads and of
    // the texture it writes, in the auxiliary pair or in the colour pair.
    struct Pass {
        int32_t colorIndex = 0;
        int32_t auxIndex = 0;
        bool writesAuxiliary = false;
        int32_t targetIndex = 0;
    };

    // The textures of pass `pass` of `effect`; the chain then moves past that pass.
    Pass next(const PostEffect& effect, int32_t pass);

    int32_t getColorIndex() const { return mColorIndex; }
    int32_t getAuxIndex() const { return mAuxIndex; }

private:
    int32_t mColorIndex = 0;
    int32_t mAuxIndex = 0;
};

} // namespace engine3D

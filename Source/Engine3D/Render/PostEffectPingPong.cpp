/*
 * Chooses each pass's textures and flips the index of the written pair, so next must be called
 * exactly once per pass, in pass order.
 */
#include "Engine3D/Render/PostEffectPingPong.h"

#include "Engine3D/Render/PostEffect.h"

namespace engine3D {

PostEffectPingPong::Pass PostEffectPingPong::next(const PostEffect& effect, int32_t pass) {
    Pass result;
    result.colorIndex = mColorIndex;
    result.auxIndex = mAuxIndex;
    result.writesAuxiliary = effect.writesToAuxiliary(pass);
    // A reference, so the assignment below moves the member itself: from colour index 0, a colour
    // pass reads 0, writes 1 and leaves 1.
    int32_t& written = result.writesAuxiliary ? mAuxIndex : mColorIndex;
    result.targetIndex = 1 - written;
    written = result.targetIndex;
    return result;
}

} // namespace engine3D

// The bridge's enumerations keep the core's values: a screen's number means the same to
// the core.
#include "Architecture/Validity.h"
#include "Core/Application/CameraState.h"
#include "Core/Services/EEditionModeState.h"
#include "GUI/Bindings/Types.h"

namespace bindings {

// Compares one pair at compile time, so a mismatch stops the build and nothing is left to run. The
// casts let enumerators of two different types be compared, and #ours makes the bridge's
// enumerator the error text, such as "EditionModeState::ePlan".
#define VELMORA_SAME_VALUE(ours, theirs)                                                                     \
    static_assert(static_cast<std::int32_t>(ours) == static_cast<std::int32_t>(theirs), #ours)

// The pairs are written out by hand: an enumerator added on either side goes unchecked until it
// has its own line here.
VELMORA_SAME_VALUE(EditionModeState::ePlan, arch::eEditionModePlan);
VELMORA_SAME_VALUE(EditionModeState::e3D, arch::eEditionMode3D);
VELMORA_SAME_VALUE(EditionModeState::eSecond3D, arch::eEditionModeSecond3D);
VELMORA_SAME_VALUE(EditionModeState::eSwitchingTo3D, arch::eEditionModeSwitchingTo3D);
VELMORA_SAME_VALUE(EditionModeState::eSwitchingToPlan, arch::eEditionModeSwitchingToPlan);
VELMORA_SAME_VALUE(EditionModeState::eSwitchingToSecond3D, arch::eEditionModeSwitchingToSecond3D);
VELMORA_SAME_VALUE(EditionModeState::eOther, arch::eEditionModeOther);

// Each line ties one name to one value, so exchanging VisitToAerial and AerialToVisit on one side
// alone fails both of their lines, although the set of values is unchanged.
VELMORA_SAME_VALUE(PerspectiveCameraState::eAerial, core::PerspectiveCameraState::Aerial);
VELMORA_SAME_VALUE(PerspectiveCameraState::eVisit, core::PerspectiveCameraState::Visit);
VELMORA_SAME_VALUE(PerspectiveCameraState::eThumbnail, core::PerspectiveCameraState::Thumbnail);
VELMORA_SAME_VALUE(PerspectiveCameraState::eVisitToAerial, core::PerspectiveCameraState::VisitToAerial);
VELMORA_SAME_VALUE(PerspectiveCameraState::eAerialToVisit, core::PerspectiveCameraState::AerialToVisit);
VELMORA_SAME_VALUE(PerspectiveCameraState::eAerialFlyTo, core::PerspectiveCameraState::AerialFlyTo);
VELMORA_SAME_VALUE(PerspectiveCameraState::eVisitWalkTo, core::PerspectiveCameraState::VisitWalkTo);

// Where enumerators take their numbers from their position, inserting one in the middle of a
// single side shifts those after it, and their lines fail here.
VELMORA_SAME_VALUE(Validity::eValid, arch::eValid);
VELMORA_SAME_VALUE(Validity::eInvalidUnknown, arch::eInvalidUnknown);
VELMORA_SAME_VALUE(Validity::eRoomTooSmall, arch::eRoomTooSmall);
VELMORA_SAME_VALUE(Validity::eRoomTooBig, arch::eRoomTooBig);
VELMORA_SAME_VALUE(Validity::eWallTooShort, arch::eWallTooShort);
VELMORA_SAME_VALUE(Validity::eWallTooLong, arch::eWallTooLong);
VELMORA_SAME_VALUE(Validity::eWireTooSmall, arch::eWireTooSmall);
VELMORA_SAME_VALUE(Validity::eCotationEditionInexactMove, arch::eCotationEditionInexactMove);
VELMORA_SAME_VALUE(Validity::eCotationEditionNoMove, arch::eCotationEditionNoMove);

#undef VELMORA_SAME_VALUE

} // namespace bindings

#pragma once
// Why an element is not acceptable as it stands; set by the model's checks and the
// editing code during an edit, never saved.

#include <cstdint>

namespace arch {

enum EValidity : std::int32_t {
    eValid = 0,
    eInvalidUnknown = 1,
    eRoomTooSmall = 2,
    eRoomTooBig = 3,
    eWallTooShort = 4,
    eWallTooLong = 5,
    eWireTooSmall = 6,
    eCotationEditionInexactMove = 7,
    eCotationEditionNoMove = 8,
};

} // namespace arch

// Closing the object dimension editor when the view starts to move.

#include "Core/Application/Application.h"

namespace core {

void Application::hideCotationEdition() {
    editedObjectCotation = nullptr;
    objectCotationEditionVisible = false;
    broadcast([](ApplicationListener& listener) { listener.hideCotationEdition(); });
}

} // namespace core

#pragma once
// Catalogue category identifiers (the ids of the catalogue's category records, virtual
// categories included) that the editor walks, joinery first, then rooms, then
// furnishings, to find the catalogue object of a copied object before it is dragged;
// and the prefix and suffix of a category's icon name in the catalogue browser
// (prefix + lower-case id + suffix; the cell owns the exceptions).
//
// Identifiers are compared as they stand, case included. "Divers" and "TapisRideaux"
// are in two lists each: the same category is reached from both.

#include <array>

namespace onboarding {

inline constexpr std::array<const char*, 9> joineryCategoryIds{
    "Portes",   "Fenetres",           "Volets",          "Escaliers", "Ouvertures", "Toits",
    "Colonnes", "PortailsEtClotures", "RecentJoineries",
};

inline constexpr std::array<const char*, 33> roomCategoryIds{
    "Salon",
    "SalleAManger",
    "Cuisine",
    "SalleDeBains",
    "ChambreAdulte",
    "ChambreEnfants",
    "Bureau",
    "LampesLumieres",
    "Decoration",
    "TapisRideaux",
    "Rangements",
    "GarageEtAtelier",
    "Jardin",
    "TerrassesExterieurs",
    "Animaux",
    "GeometriesFormes",
    "Divers",
    "FavoritesObjectsRooms",
    "RecentObjectsRooms",
    "ChambreParents",
    "Release",
    "Debug",
    "objects",
    "SalonsDeJardin",
    "TablesDeJardin",
    "AssisesJardin",
    "PlantesArbresFleurs",
    "PergolasAbrisSerres",
    "PiscinesJacuzzis",
    "LoisirsDExterieur",
    "ParasolsTonnelles",
    "EclairagesJardin",
    "AccessoiresJardin",
};

inline constexpr std::array<const char*, 37> furnishingCategoryIds{
    "Canapes",
    "Chaises",
    "Fauteuils",
    "ReposepiedsPoufs",
    "Tables",
    "TablesBasses",
    "MeublesTVBuffets",
    "MeublesDeBars",
    "TabouretsBancs",
    "BibliothequesEtEtageres",
    "ArmoiresPenderiesDressings",
    "MobilierDeBureau",
    "Luminaires",
    "TapisRideaux",
    "Decorations",
    "Miroirs",
    "ChevetsEtCommodes",
    "Lits",
    "MeublesEnfants",
    "MeublesDeCuisine",
    "Electromenagers",
    "ChauffagesPlomberies",
    "MeublesDeSalleDeBain",
    "BaignoiresDouches",
    "JardinsTerrasses",
    "Vehicules",
    "Vegetations",
    "InstrumentsDeMusique",
    "PersonnagesAnimaux",
    "Geometries",
    "Divers",
    "FavoritesObjectsFurnishings",
    "RecentObjectsFurnishings",
    "PortailsPortillons",
    "CommodesEtCaissonsATiroirs",
    "AbrisGarages",
    "CuisinesMeublesHauts",
};

inline constexpr const char* categoryIconPrefix = "browser_black_";
inline constexpr const char* categoryIconSuffix = "_icon";

} // namespace onboarding

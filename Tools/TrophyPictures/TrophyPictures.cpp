#include "TrophyPictures/TrophyPictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "Utilities/CSV.h"

namespace trophypictures {

namespace {

// Where a pictogram stands on the medal: a 48-unit box centred on the face.
constexpr std::string_view kPictogramOrigin = "translate(40 30)";

struct PictogramDrawing {
    Pictogram pictogram;
    std::string_view name;
    // In a 48 × 48 box, white on the face; "{face}" stands for the face colour, which
    // cuts details out of a white shape.
    std::string_view svg;
};

constexpr std::array<PictogramDrawing, kPictogramCount> kDrawings{{
    {Pictogram::Wall, "wall",
     R"(<g fill="#ffffff"><rect x="3" y="7" width="19" height="9"/><rect x="26" y="7" width="19" height="9"/>)"
     R"(<rect x="3" y="20" width="8" height="9"/><rect x="15" y="20" width="18" height="9"/>)"
     R"(<rect x="37" y="20" width="8" height="9"/><rect x="3" y="33" width="19" height="9"/>)"
     R"(<rect x="26" y="33" width="19" height="9"/></g>)"},
    {Pictogram::Room, "room",
     R"(<g fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linejoin="round">)"
     R"(<path d="M5 5 H43 V43 H5 Z"/><path d="M24 5 V18 M24 28 V43 M24 24 H43"/></g>)"},
    {Pictogram::Sofa, "sofa",
     R"(<g fill="#ffffff"><rect x="10" y="12" width="28" height="16" rx="3"/>)"
     R"(<rect x="3" y="19" width="9" height="18" rx="3"/><rect x="36" y="19" width="9" height="18" rx="3"/>)"
     R"(<rect x="10" y="27" width="28" height="10"/><rect x="6" y="36" width="4" height="6"/>)"
     R"(<rect x="38" y="36" width="4" height="6"/></g>)"},
    {Pictogram::Roof, "roof",
     R"(<path fill="#ffffff" d="M24 3 L46 22 H40 V45 H8 V22 H2 Z"/>)"
     R"(<rect x="20" y="31" width="8" height="14" fill="{face}"/>)"},
    {Pictogram::Window, "window",
     R"(<g fill="none" stroke="#ffffff" stroke-width="3.5"><rect x="8" y="5" width="32" height="38" rx="2"/>)"
     R"(<path d="M24 5 V43 M8 24 H40"/></g>)"},
    {Pictogram::Star, "star",
     R"(<polygon fill="#ffffff" points="24,2 29.9,16.9 46,18.2 33.5,28.6 37.6,44.5 24,35.6 10.4,44.5 )"
     R"(14.5,28.6 2,18.2 18.1,16.9"/>)"},
    {Pictogram::Camera, "camera",
     R"(<path fill="#ffffff" d="M3 14 H14 L18 7 H30 L34 14 H45 V41 H3 Z"/>)"
     R"(<circle cx="24" cy="27" r="10" fill="{face}"/><circle cx="24" cy="27" r="6" fill="#ffffff"/>)"},
    {Pictogram::Share, "share",
     R"(<g fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round">)"
     R"(<path d="M16 18 H9 V44 H39 V18 H32"/><path d="M24 31 V4 M15 13 L24 4 L33 13"/></g>)"},
    {Pictogram::Calendar, "calendar",
     R"(<rect x="3" y="8" width="42" height="37" rx="3" fill="#ffffff"/>)"
     R"(<rect x="7" y="19" width="34" height="22" fill="{face}"/>)"
     R"(<g fill="#ffffff"><rect x="11" y="2" width="5" height="11" rx="2"/><rect x="32" y="2" width="5" height="11" rx="2"/>)"
     R"(<rect x="10" y="22" width="7" height="7"/><rect x="20.5" y="22" width="7" height="7"/>)"
     R"(<rect x="31" y="22" width="7" height="7"/><rect x="10" y="31" width="7" height="7"/>)"
     R"(<rect x="20.5" y="31" width="7" height="7"/></g>)"},
    {Pictogram::PaintRoller, "paint_roller",
     R"(<rect x="4" y="3" width="34" height="13" rx="3" fill="#ffffff"/>)"
     R"(<path d="M38 9 H44 V23 H24 V30" fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linejoin="round"/>)"
     R"(<rect x="20" y="29" width="8" height="17" rx="2" fill="#ffffff"/>)"},
    {Pictogram::Stairs, "stairs", R"(<path fill="#ffffff" d="M3 45 V35 H13 V25 H23 V15 H33 V5 H45 V45 Z"/>)"},
    {Pictogram::Globe, "globe",
     R"(<g fill="none" stroke="#ffffff" stroke-width="3"><circle cx="24" cy="24" r="20"/>)"
     R"(<ellipse cx="24" cy="24" rx="8" ry="20"/><path d="M4 24 H44 M8 13 H40 M8 35 H40"/></g>)"},
}};

constexpr std::array<Tier, 5> kTiers{{
    {"bronze", "#8a4b1f", "#c77b3b"},
    {"silver", "#6d7480", "#a9b1bc"},
    {"gold", "#a8740a", "#e0a82e"},
    {"sapphire", "#1d4f91", "#3f86d1"},
    {"amethyst", "#5b2a86", "#9158c2"},
}};

// The pictogram of each trophy of the shipped table, by what the trophy rewards.
const std::unordered_map<std::string_view, Pictogram>& pictograms() {
    static const std::unordered_map<std::string_view, Pictogram> table{
        // First steps and settings.
        {"laventure_commence", Pictogram::Roof},
        {"importateur", Pictogram::Share},
        {"quoi_de_neuf", Pictogram::Star},
        {"innovateur", Pictogram::PaintRoller},
        {"perfectionniste", Pictogram::Star},
        {"quatre_saisons", Pictogram::Calendar},
        {"enfin_chez_soi", Pictogram::Camera},
        {"la_tete_dans_les_nuages", Pictogram::Globe},
        {"le_plus_beau_des_designs", Pictogram::Share},
        {"bourreau_du_travail", Pictogram::Calendar},
        // Rooms traced.
        {"touriste", Pictogram::Room},
        {"courte_visite", Pictogram::Room},
        {"proprietaire_dun_petit_terrain", Pictogram::Room},
        {"explorateur", Pictogram::Room},
        {"cartographe", Pictogram::Room},
        {"grand_paysagiste", Pictogram::Globe},
        // Materials applied.
        {"designer_debutant", Pictogram::PaintRoller},
        {"artiste_operationnelle", Pictogram::PaintRoller},
        {"designer_implique", Pictogram::PaintRoller},
        {"artiste_experimente", Pictogram::PaintRoller},
        {"decorateur_doue", Pictogram::PaintRoller},
        {"doigt_en_or", Pictogram::PaintRoller},
        // Objects placed.
        {"premiere_pierre_a_ledifice", Pictogram::Wall},
        {"amateur_dobjets", Pictogram::Sofa},
        {"collectionneur", Pictogram::Sofa},
        {"super_decorateur_dinterieur", Pictogram::Sofa},
        {"maitre_decorateur", Pictogram::Sofa},
        {"cest_un_appartement_luxueux", Pictogram::Roof},
        // Collections on one floor.
        {"cest_du_propre", Pictogram::Room},
        {"colisee", Pictogram::Stairs},
        {"famille_nombreuse", Pictogram::Sofa},
        {"galerie_des_glaces", Pictogram::Window},
        {"il_va_nous_falloir_des_chatieres", Pictogram::Window},
        {"je_hais_les_lundis", Pictogram::Sofa},
        {"la_vegetation", Pictogram::Globe},
        {"le_meme_style_industriel", Pictogram::Stairs},
        {"musicien", Pictogram::Star},
        {"pythagore", Pictogram::Stairs},
        {"sportif_du_dimanche", Pictogram::Star},
        {"top_chef", Pictogram::Sofa},
        {"scandinavian", Pictogram::Sofa},
        // Textures imported.
        {"apprenti_createur", Pictogram::Wall},
        {"createur_intermediaire", Pictogram::Wall},
        {"expert_en_creation", Pictogram::Wall},
        {"createur_dans_lame", Pictogram::Wall},
        {"grands_designers", Pictogram::Wall},
        {"chef_d\xC5\x93uvre", Pictogram::Wall},
        // Trophies unlocked.
        {"grand_aventurier", Pictogram::Star},
        {"pluie_de_medailles", Pictogram::Star},
        {"je_suis_une_legende", Pictogram::Star},
    };
    return table;
}

const PictogramDrawing& drawingOf(Pictogram pictogram) {
    return kDrawings[static_cast<std::size_t>(pictogram)];
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int columnOf(const utilities::CSVRow& header, std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? -1 : static_cast<int>(found - header.begin());
}

} // namespace

std::string_view pictogramName(Pictogram pictogram) {
    return drawingOf(pictogram).name;
}

const Tier& tierFor(std::int32_t rewardPoints) {
    if (rewardPoints <= 10) return kTiers[0];
    if (rewardPoints <= 20) return kTiers[1];
    if (rewardPoints <= 30) return kTiers[2];
    if (rewardPoints <= 75) return kTiers[3];
    return kTiers[4];
}

std::vector<TrophyRow> readTrophyTable(const std::filesystem::path& csv) {
    utilities::CSVTable table;
    if (!utilities::readCSV(csv.string(), table) || table.empty())
        throw std::runtime_error("cannot read the trophy table " + csv.string());
    const int idColumn = columnOf(table.front(), "id");
    const int pointsColumn = columnOf(table.front(), "reward_points");
    if (idColumn < 0 || pointsColumn < 0)
        throw std::runtime_error(csv.string() + " has no id or reward_points column");
    std::vector<TrophyRow> rows;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const utilities::CSVRow& fields = table[i];
        if (static_cast<int>(fields.size()) <= idColumn || fields[idColumn].empty()) continue;
        TrophyRow row;
        row.id = fields[idColumn];
        if (static_cast<int>(fields.size()) > pointsColumn) {
            const std::string& text = fields[pointsColumn];
            std::from_chars(text.data(), text.data() + text.size(), row.rewardPoints);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool pictogramFor(std::string_view id, Pictogram& pictogram) {
    const auto found = pictograms().find(id);
    if (found == pictograms().end()) return false;
    pictogram = found->second;
    return true;
}

std::string pictureSvg(Pictogram pictogram, const Tier& tier) {
    const PictogramDrawing& drawing = drawingOf(pictogram);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
        << "  <!-- A " << tier.name << " trophy medal with the " << drawing.name
        << " pictogram; drawn by velmora_trophy_pictures, do not edit. -->\n"
        << "  <path d=\"M40 88 L26 124 L40 118 L48 128 L60 96 Z\" fill=\"" << tier.rim << "\"/>\n"
        << "  <path d=\"M88 88 L102 124 L88 118 L80 128 L68 96 Z\" fill=\"" << tier.rim << "\"/>\n"
        << "  <circle cx=\"64\" cy=\"54\" r=\"50\" fill=\"" << tier.rim << "\"/>\n"
        << "  <circle cx=\"64\" cy=\"54\" r=\"43\" fill=\"" << tier.face << "\"/>\n"
        << "  <circle cx=\"64\" cy=\"54\" r=\"38\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.35\" "
           "stroke-width=\"2\"/>\n"
        << "  <g transform=\"" << kPictogramOrigin << "\">"
        << replaceAll(std::string(drawing.svg), "{face}", tier.face) << "</g>\n"
        << "</svg>\n";
    return svg.str();
}

bool isPlainFileName(std::string_view id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos &&
           id.find('\\') == std::string_view::npos && id.find('\0') == std::string_view::npos;
}

void writePictures(const std::vector<TrophyRow>& rows, const std::filesystem::path& folder) {
    for (const TrophyRow& row : rows) {
        if (!isPlainFileName(row.id)) throw std::runtime_error("trophy id is no plain file name: " + row.id);
        Pictogram pictogram;
        if (!pictogramFor(row.id, pictogram))
            throw std::runtime_error("trophy " + row.id + " has no pictogram (Tools/TrophyPictures)");
    }
    std::filesystem::create_directories(folder);
    for (const TrophyRow& row : rows) {
        Pictogram pictogram;
        pictogramFor(row.id, pictogram);
        const std::string svg = pictureSvg(pictogram, tierFor(row.rewardPoints));
        const std::filesystem::path path = folder / (row.id + ".svg");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << svg;
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::string> missingPictures(const std::vector<TrophyRow>& rows,
                                         const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const TrophyRow& row : rows) {
        std::error_code error;
        if (!isPlainFileName(row.id) || !std::filesystem::is_regular_file(folder / (row.id + ".svg"), error))
            missing.push_back(row.id);
    }
    return missing;
}

} // namespace trophypictures

/*
 * Builds the table of novelties at the first call and hands out the same constant hash from then
 * on. The rows are plain literals turned into NewsContent records, so a new row needs only a new
 * line in the array.
 */
#include "GUI/Onboarding/NewsContent.h"

namespace onboarding {

const QHash<QString, NewsContent>& newsContents() {
    static const QHash<QString, NewsContent> table = [] {
        struct Row {
            const char* key;
            const char* title;
            const char* content;
            const char* image;
        };
        // The leading zero keeps text order and number order the same: "09_" sorts before "10_",
        // where "9_" would sort after it.
        static constexpr Row kRows[] = {
            {"01_whats_new_new_ui", "WHATS_NEW_V5.0.0_NEW_UI_TITLE", "WHATS_NEW_V5.0.0_NEW_UI_DESCRIPTION",
             "whatsnew_green_new_ui_icon"},
            {"02_whats_new_new_textures", "WHATS_NEW_V5.0.0_NEW_TEXTURES_TITLE",
             "WHATS_NEW_V5.0.0_NEW_TEXTURES_DESCRIPTION", "whatsnew_green_new_textures_icon"},
            {"03_whats_new_trophies_avatars", "WHATS_NEW_V5.0.0_TROPHIES_TITLE",
             "WHATS_NEW_V5.0.0_TROPHIES_DESCRIPTION", "whatsnew_green_trophies_avatars_icon"},
            {"04_whats_new_new_measures", "WHATS_NEW_V5.0.0_NEW_MEASURES_TITLE",
             "WHATS_NEW_V5.0.0_NEW_MEASURES_DESCRIPTION", "whatsnew_green_new_measures_icon"},
            {"05_whats_new_roofs", "WHATS_NEW_V5.0.0_ROOFS_TITLE", "WHATS_NEW_V5.0.0_ROOFS_DESCRIPTION",
             "whatsnew_green_new_roofs_icon"},
            {"06_whats_new_export3d", "WHATS_NEW_V5.0.0_EXPORT3D_TITLE",
             "WHATS_NEW_V5.0.0_EXPORT3D_DESCRIPTION", "whatsnew_green_new_export3d_icon"},
        };
        QHash<QString, NewsContent> rows;
        // Keys must differ: insert() replaces the value of an equal key, so a repeated one would
        // silently drop the earlier row.
        for (const Row& row : kRows)
            rows.insert(QString::fromLatin1(row.key),
                        NewsContent{toolkit::TextKey{row.title}, toolkit::TextKey{row.content},
                                    QString::fromLatin1(row.image)});
        return rows;
    }();
    return table;
}

} // namespace onboarding

// The font cache: one font per name and size whatever the scale, the key printed with
// "%f", the requested name kept when the font table draws it with another file.
// Headless GL (a font makes its atlas texture).
#include <gtest/gtest.h>

#include <string>

#include "Engine3D/Render/Texture.h"
#include "Engine3D/Text/FontCache.h"
#include "Engine3D/Text/FontFileTable.h"
#include "Engine3D/Text/FontLinux.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::FontCache;
using engine3D::FontLinux;

class FontCacheGL : public engine3D::testing::GLTest {};

TEST_F(FontCacheGL, OneFontPerNameAndSizeWhateverTheScale) {
    FontCache& cache = FontCache::getInstance();
    platform::ScopedLogCapture log;
    FontLinux* font = cache.getFont("Cache Label", 12, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.getFont("Cache Label", 12, 2), font);
    EXPECT_EQ(cache.getFont("Cache Label", 12, 1), font);
    EXPECT_EQ(font->getScale(), 2.0f);
    EXPECT_EQ(font->getPixelSize(), 24.0f);
    EXPECT_EQ(font->getAtlas().getName(), "Cache Label-12.000000");
    EXPECT_EQ(font->getTexture()->getPath(), "Cache Label-12.000000");

    FontLinux* larger = cache.getFont("Cache Label", 12.5f, 2);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, font);
    EXPECT_EQ(larger->getAtlas().getName(), "Cache Label-12.500000");
    EXPECT_EQ(larger->getPixelSize(), 25.0f);
    EXPECT_EQ(larger->getName(), "Cache Label");

    // An unknown name is drawn with DejaVu Sans, with one WARNING for the name.
    const std::string file = font->getFaceFile(0);
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "DejaVuSans.ttf");
    ASSERT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_EQ(log.at(platform::kLogWarning)[0].text,
              "Font \"Cache Label\" is not in the font table; it is drawn with DejaVuSans.ttf.");
}

TEST(FontFileTable, NamesMapToInstalledFiles) {
    struct Case {
        const char* name;
        const char* file;
        bool warns;
    };
    for (const Case& c :
         {Case{"HelveticaNeue-Medium", "DejaVuSans.ttf", false}, Case{"DejaVuSans", "DejaVuSans.ttf", false},
          Case{"Table Test Unknown", "DejaVuSans.ttf", true},
          Case{"Table Test Unknown", "DejaVuSans.ttf", false}}) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture log;
        const std::string path = engine3D::FontFileTable::pathFor(c.name);
        EXPECT_EQ(path.substr(path.rfind('/') + 1), c.file);
        EXPECT_EQ(log.at(platform::kLogWarning).size(), c.warns ? 1u : 0u);
        EXPECT_TRUE(log.at(platform::kLogError).empty());
    }
}

} // namespace

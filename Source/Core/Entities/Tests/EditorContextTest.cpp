/*
 * Checks that an editor context answers for its host, scene, site and storey from the two owners
 * registered with it, whether they come through the constructor or the setters. Site and storey
 * follow the scene's current site, so clearing that one property empties both while the context
 * itself is left alone. The last test binds a property to the context's site and counts how often
 * the binding runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace {

// A binding that reads the context's site, counting its runs.
class SiteReader : public utilities::PropertyOwner {
public:
    explicit SiteReader(core::EditorContext& context) : mContext(context) {}
    core::ArchitectureSite* siteBinding() {
        ++runs;
        return mContext.site();
    }
    int runs = 0;

private:
    core::EditorContext& mContext;

public:
    // Declared after the counter and the context reference, so both are initialised before the
    // property receives this, and both outlive it on destruction.
    utilities::Property<core::ArchitectureSite*, SiteReader, &SiteReader::siteBinding, &SiteReader::emptySlot>
        site{this};
};

TEST(EditorContext, ReadsTheSiteAndStoreyThroughItsScene) {
    site_test::SiteWorld world;
    core::EditorContext context{&world.host, &world.scene};
    EXPECT_EQ(context.host(), &world.host);
    EXPECT_EQ(context.scene(), &world.scene);
    EXPECT_EQ(context.site(), world.site.get());
    EXPECT_EQ(context.storeyNode(), &world.node());
    EXPECT_EQ(context.storey(), world.node().storey());
    // Without this, the comparison above would also pass with null on both sides.
    EXPECT_NE(context.storey(), nullptr);

    // The scene between sites: every read answers none.
    world.scene.site.set(nullptr);
    EXPECT_EQ(context.site(), nullptr);
    EXPECT_EQ(context.storeyNode(), nullptr);
    EXPECT_EQ(context.storey(), nullptr);
}

TEST(EditorContext, AnswersNoneUntilItsOwnersRegisterAndAfterTheyLeave) {
    site_test::SiteWorld world;
    core::EditorContext context;
    EXPECT_EQ(context.host(), nullptr);
    EXPECT_EQ(context.site(), nullptr);
    EXPECT_EQ(context.storey(), nullptr);
    EXPECT_EQ(context.tools(), nullptr);

    context.setHost(&world.host);
    context.setScene(&world.scene);
    EXPECT_EQ(context.site(), world.site.get());
    EXPECT_EQ(context.sceneManager(), nullptr) << "a fake scene is no scene manager";

    context.setScene(nullptr);
    context.setHost(nullptr);
    EXPECT_EQ(context.site(), nullptr);
    EXPECT_EQ(context.host(), nullptr);
}

TEST(EditorContext, ABindingThatReadsTheSiteRunsAgainWhenAnotherSiteBecomesCurrent) {
    site_test::SiteWorld world;
    core::EditorContext context{&world.host, &world.scene};
    SiteReader reader(context);
    EXPECT_EQ(reader.site.get(), world.site.get());
    EXPECT_EQ(reader.runs, 1);
    EXPECT_EQ(reader.site.get(), world.site.get());
    EXPECT_EQ(reader.runs, 1) << "nothing changed: the value is kept";

    // The reader knows only the context, so a second run shows that the dependency reaches through
    // it to the scene's site property. Changing to no site counts as a change too: runs goes from
    // 1 to 2.
    world.scene.site.set(nullptr);
    EXPECT_EQ(reader.site.get(), nullptr);
    EXPECT_EQ(reader.runs, 2);
}

} // namespace

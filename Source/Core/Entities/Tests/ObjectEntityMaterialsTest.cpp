// The object entity's materials: which map key a part takes (the four passes, each
// taking a key only when it is the one that matches), the material each part ends with
// (the map's, the model's own, or the fallback), names of export states, materials that
// do not load or that name files outside the materials, older part names through the
// catalogue's alias table, the log lines of the traced model, and which parts a map change
// fills again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Platform/LogCapture.h"

namespace {

using core::ObjectEntity;
using core::SubEntity;
using object_test::flatMaterial;
using object_test::storedBox;
using object_test::storedMesh;
using Map = std::map<std::string, std::string>;

TEST(ObjectEntityMaterialKey, TakesTheOneKeyThatMatchesInTheFirstPassThatFindsOne) {
    struct Case {
        const char* what;
        Map map;
        std::string name;
        std::optional<std::string> key;
    };
    const std::vector<Case> cases = {
        {"the same name, before the same name in lower case", {{"Seat", ""}, {"seat", ""}}, "seat", "seat"},
        {"two keys alike in lower case are none", {{"Seat", ""}, {"seat", ""}}, "SEAT", std::nullopt},
        {"lower case", {{"Seat", ""}, {"back", ""}}, "SEAT", "Seat"},
        {"what follows the last colon", {{"model:Leg", ""}, {"seat", ""}}, "leg", "model:Leg"},
        {"prefixes on both sides", {{"a:b:Arm", ""}}, "c:ARM", "a:b:Arm"},
        {"a name within a key", {{"sofa_seat_left", ""}, {"back", ""}}, "seat", "sofa_seat_left"},
        {"a key within a name", {{"seat", ""}, {"back", ""}}, "sofa_seat_2", "seat"},
        {"two keys within a name are none", {{"seat", ""}, {"sofa", ""}}, "sofa_seat", std::nullopt},
        {"an empty name is in every key", {{"seat", ""}}, "", "seat"},
        {"an empty name among two keys", {{"seat", ""}, {"back", ""}}, "", std::nullopt},
        {"nothing alike", {{"seat", ""}}, "leg", std::nullopt},
        {"an empty map", {}, "seat", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ObjectEntity::findMaterialKey(c.map, c.name), c.key);
    }
}

class ObjectEntityMaterials : public object_test::ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        writeMaterial(flatMaterial("velmora_test_red", 1.0f, 0.0f, 0.0f));
        // A sofa: seat and back in the model's fabric, a part without any material, its
        // "printable" twin of the seat, and an inner part.
        writeModel("test_sofa",
                   {storedMesh("sofa", {storedBox("seat", "Fabric", {-1.0f, -0.4f, 0.2f}, {1.0f, 0.4f, 0.4f}),
                                        storedBox("back", "Fabric", {-1.0f, 0.2f, 0.4f}, {1.0f, 0.4f, 0.9f}),
                                        storedBox("bare", "", {-1.0f, -0.4f, 0.0f}, {-0.9f, -0.3f, 0.2f}),
                                        storedBox("seat_printable", "Fabric", {-1.0f, -0.4f, 0.2f},
                                                  {1.0f, 0.4f, 0.3f})}),
                    storedMesh("i_cushion",
                               {storedBox("fill", "Fabric", {-0.5f, -0.3f, 0.4f}, {0.5f, 0.1f, 0.5f})})},
                   {flatMaterial("Fabric", 0.2f, 0.3f, 0.8f)});
    }

    // The entity after one frame with the map `map` on its object.
    ObjectEntity& sofaWith(const Map& map) {
        if (sofa == nullptr) sofa = place("test_sofa", 0);
        EXPECT_NE(sofa, nullptr);
        sofa->setMaterialsWithoutCommand(map);
        frame();
        return *entityOf(sofa);
    }
    static std::string materialOf(ObjectEntity& entity, const std::string& name) {
        const SubEntity* found = part(entity, name);
        return found != nullptr ? found->material()->getName() : "(no part)";
    }

    arch::Object* sofa = nullptr;
};

TEST_F(ObjectEntityMaterials, APartTakesTheMapsMaterialElseTheModelsElseTheFallback) {
    sofa = place("test_sofa", 0);
    ASSERT_NE(sofa, nullptr);
    const Map completed = sofa->materials();
    ObjectEntity& entity = sofaWith(completed);
    EXPECT_EQ(completed, (Map{{"i_cushion_fill", ""},
                              {"sofa_back", ""},
                              {"sofa_bare", ""},
                              {"sofa_seat", ""},
                              {"sofa_seat_printable", ""}}));
    // Empty values: the model's own materials, and the fallback where the model has none.
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "test_sofa___Fabric");
    EXPECT_EQ(materialOf(entity, "sofa_bare"), "beige_006");

    Map chosen = completed;
    chosen["sofa_seat"] = "velmora_test_red";
    chosen["sofa_bare"] = "velmora_test_red";
    // An inner part keeps the model's material whatever the map says.
    chosen["i_cushion_fill"] = "velmora_test_red";
    sofaWith(chosen);
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "velmora_test_red");
    EXPECT_EQ(part(entity, "sofa_seat")->material()->getDiffuseColor(), (math::Vector4<float>{1, 0, 0, 1}));
    EXPECT_EQ(materialOf(entity, "sofa_bare"), "velmora_test_red");
    EXPECT_EQ(materialOf(entity, "i_cushion_fill"), "test_sofa___Fabric");
    EXPECT_EQ(materialOf(entity, "sofa_back"), "test_sofa___Fabric");
    // Each part holds a material of its own.
    EXPECT_NE(part(entity, "sofa_seat")->material(), part(entity, "sofa_bare")->material());

    // Back to empty values, then with no entry at all: the model's material again.
    sofaWith(completed);
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "test_sofa___Fabric");
    EXPECT_EQ(materialOf(entity, "sofa_bare"), "beige_006");
    sofaWith({{"i_cushion_fill", "velmora_test_red"}});
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "test_sofa___Fabric");
    EXPECT_EQ(materialOf(entity, "sofa_back"), "test_sofa___Fabric");
    EXPECT_TRUE(host->history.children().empty());
}

TEST_F(ObjectEntityMaterials, AMapChangeFillsThePartsItMovesAndThoseWhoseMaterialWasReadAgain) {
    using Colour = math::Vector4<float>;
    writeMaterial(flatMaterial("velmora_test_reread", 0.0f, 1.0f, 0.0f));
    ObjectEntity& entity =
        sofaWith({{"sofa_seat", "velmora_test_reread"}, {"sofa_bare", "velmora_test_reread"}});
    ASSERT_EQ(part(entity, "sofa_seat")->material()->getDiffuseColor(), (Colour{0, 1, 0, 1}));

    // The material is read again under the same name (a project reopened, a material
    // imported anew): a change of another part's entry gives the new one to every part
    // that names it, though their entries did not change.
    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    const std::shared_ptr<engine3D::Material> reread = std::make_shared<engine3D::Material>();
    reread->copyFrom(*part(entity, "sofa_seat")->material());
    reread->setDiffuseColor({0.0f, 0.0f, 1.0f, 1.0f});
    materials.addMaterial(reread);
    sofaWith({{"sofa_seat", "velmora_test_reread"},
              {"sofa_bare", "velmora_test_reread"},
              {"sofa_back", "velmora_test_red"}});
    EXPECT_EQ(materialOf(entity, "sofa_back"), "velmora_test_red");
    for (const char* name : {"sofa_seat", "sofa_bare"})
        EXPECT_EQ(part(entity, name)->material()->getDiffuseColor(), (Colour{0, 0, 1, 1})) << name;
    materials.forgetMaterial(reread.get());

    // A new key changes which entry a part takes, though no value changed: "Sofa_Seat" is
    // the seat's entry only while no key equals its name.
    sofaWith({{"Sofa_Seat", "velmora_test_red"}});
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "velmora_test_red");
    sofaWith({{"Sofa_Seat", "velmora_test_red"}, {"sofa_seat", ""}});
    EXPECT_EQ(materialOf(entity, "sofa_seat"), "test_sofa___Fabric");
    EXPECT_EQ(materialOf(entity, "sofa_bare"), "beige_006");
}

// A fill resets a part's highlight: a part that a map change fills again takes the one the
// object's other parts have, whether the object is highlighted (here, invalid) or not.
TEST_F(ObjectEntityMaterials, APartFilledAgainTakesTheObjectsHighlight) {
    struct Step {
        const char* what;
        arch::EValidity validity;
        Map map;
    };
    const Step steps[] = {
        {"invalid", arch::eInvalidUnknown, {}},
        {"invalid, the seat red", arch::eInvalidUnknown, {{"sofa_seat", "velmora_test_red"}}},
        {"invalid, the seat back to the model's", arch::eInvalidUnknown, {}},
        {"valid", arch::eValid, {}},
        {"valid, the seat red", arch::eValid, {{"sofa_seat", "velmora_test_red"}}},
    };
    sofa = place("test_sofa", 0);
    ASSERT_NE(sofa, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sofa->setValidity(step.validity);
        ObjectEntity& entity = sofaWith(step.map);
        const engine3D::Material& back = *part(entity, "sofa_back")->material();
        const bool highlighted = step.validity != arch::eValid;
        EXPECT_EQ(back.getFilter(),
                  highlighted ? engine3D::Material::eFilterHighlight : engine3D::Material::eFilterNone);
        for (const char* name : {"sofa_seat", "sofa_bare"}) {
            const engine3D::Material& material = *part(entity, name)->material();
            EXPECT_EQ(material.getFilter(), back.getFilter()) << name;
            EXPECT_EQ(material.getHighlightColor(), back.getHighlightColor()) << name;
        }
    }
}

TEST_F(ObjectEntityMaterials, PrintablePartsTakeTheirBasePartsMaterialInTheExportStates) {
    struct Case {
        int state;
        const char* printable;
    };
    for (const Case& c : {Case{1, "test_sofa___Fabric"}, Case{2, "test_sofa___Fabric"},
                          Case{3, "velmora_test_red"}, Case{11, "velmora_test_red"}}) {
        SCOPED_TRACE(c.state);
        cameraFake->perspectiveCameraState.set(c.state);
        ObjectEntity& entity = sofaWith({{"sofa_seat", "velmora_test_red"}, {"sofa_seat_printable", ""}});
        EXPECT_EQ(materialOf(entity, "sofa_seat_printable"), c.printable);
        EXPECT_EQ(materialOf(entity, "sofa_seat"), "velmora_test_red");
        sofaWith({});
    }
}

TEST_F(ObjectEntityMaterials, AMaterialThatDoesNotLoadLeavesThePartWithTheModelsMaterial) {
    sofaWith({});
    // Names from a stored project: missing, leading out of the materials, or holding
    // format directives, which reach the log only as text.
    for (const char* value : {"velmora_test_missing", "../../../../etc/passwd", "/etc/passwd", "%s%n%x"}) {
        SCOPED_TRACE(value);
        platform::ScopedLogCapture capture;
        ObjectEntity& entity = sofaWith({{"sofa_seat", value}, {"sofa_bare", value}});
        EXPECT_EQ(materialOf(entity, "sofa_seat"), "test_sofa___Fabric");
        EXPECT_EQ(materialOf(entity, "sofa_bare"), "beige_006");
        for (const char* name : {"sofa_seat", "sofa_bare"})
            EXPECT_TRUE(capture.contains(platform::kLogInfo, std::string("Can't load material \"") + value +
                                                                 "\" of sub entity \"" + name + "\""))
                << name;
        sofaWith({});
    }
}

TEST_F(ObjectEntityMaterials, AnOlderPartNameFindsItsSlotThroughTheAliasTable) {
    // The chair's seat cushion once was "galette"; its material now sits in the slot
    // "chaise_001_tissu".
    copyShippedModel("chaise_001");
    arch::Object* chair = place("chaise_001", 0);
    ObjectEntity* entity = entityOf(chair);
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(part(*entity, "chaise_001_galette"), nullptr);
    const std::string own = materialOf(*entity, "chaise_001_galette");

    chair->setMaterialsWithoutCommand({{"chaise_001_tissu", "velmora_test_red"}});
    frame();
    EXPECT_EQ(materialOf(*entity, "chaise_001_galette"), "velmora_test_red");
    // The part's own entry, when there is one, comes first.
    chair->setMaterialsWithoutCommand({{"chaise_001_tissu", "velmora_test_red"}, {"chaise_001_galette", ""}});
    frame();
    EXPECT_EQ(materialOf(*entity, "chaise_001_galette"), own);
}

TEST_F(ObjectEntityMaterials, TheTracedModelLogsTheNamesOfItsPartsAtEveryAssignment) {
    copyShippedModel("fenetre_004");
    writeModel("test_other", {storedMesh("body", {storedBox("panel", "", {0, 0, 0}, {1, 1, 1})})});
    platform::ScopedLogCapture capture;
    ObjectEntity* window = entityOf(place("fenetre_004", 2));
    ObjectEntity* other = entityOf(place("test_other", 0));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(other, nullptr);
    frame();
    std::vector<std::string> logged;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text.rfind("subEntityName ", 0) == 0) logged.push_back(entry.text.substr(14));
    EXPECT_EQ(logged, namesOf(window->materialSubEntities()));
    EXPECT_FALSE(logged.empty());
}

} // namespace

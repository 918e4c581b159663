/*
 * Loads object templates whose component fields name material and mesh assets, and checks what the
 * fields end up holding. The fixture writes the asset files into a temporary content folder; its
 * Load method then writes a template around a given set of fields and has the world's resources
 * read it, which resolves the names through the asset cache. One test follows good names to shared
 * assets, the other checks that a bad one costs a single logged error and leaves the field empty.
 */
#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AssetRef;
using engine::LogLevel;

// Exists only to carry one reference of each kind. Reflect lists both fields under their member
// names, and those are the keys the JSON uses.
class Prop : public engine::Component {
public:
    AssetRef<engine::MaterialAsset> m_material;
    AssetRef<engine::MeshAsset> m_mesh;
    static void Reflect(engine::TypeBuilder<Prop>& t) {
        t.Field(ENGINE_FIELD(m_material)).Field(ENGINE_FIELD(m_mesh));
    }
};
ENGINE_REGISTER_COMPONENT(Prop, "RenderAssetsTestProp");

class RenderAssets : public ::testing::Test {
protected:
    // Runs after the members are built, so the folder exists by now, and before a test body asks
    // for an asset.
    void SetUp() override {
        folder.Write("materials/Danger.json", R"({"color": "#E63946", "lit": false})");
        folder.Write("materials/Paper.json", R"({"color": "#F6EBD9", "texture": "textures/paper.png"})");
        folder.Write("meshes/Spike.json", R"({"shape": "Cone", "size": [1, 2, 1], "segments": 6})");
        // Has the same content as Spike.json, so that two asset names describe one shape.
        folder.Write("meshes/Props/Thorn.json", R"({"shape": "Cone", "size": [1, 2, 1], "segments": 6})");
    }
    // A template holding one prop with those fields, under a name of its own so each is read afresh.
    engine::GameObject* Load(const std::string& name, const std::string& fields) {
        folder.Write("resources/" + name + ".json",
                     R"({"name": "P", "components": [{"type": "RenderAssetsTestProp", "fields": )" + fields +
                         "}]}");
        return world.Resources().Load(name);
    }

    topple::test::TempFolder folder;
    // Must stay below folder: members are built in the order declared, and this one reads the
    // folder's path. Destruction runs the other way, so the world goes before its files do.
    engine::World world{engine::WorldSettings{.contentDir = folder.Path()}};
};

TEST_F(RenderAssets, FieldsNameMaterialsAndMeshesThatAreReadOnceAndShared) {
    engine::LogCapture log;
    engine::GameObject* prop =
        Load("Prop", R"({"m_material": {"asset": "Danger"}, "m_mesh": {"asset": "Spike"}})");
    ASSERT_NE(prop, nullptr);
    // The text after << is only evaluated when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const Prop& fields = *prop->GetComponent<Prop>();
    ASSERT_TRUE(fields.m_material);
    EXPECT_EQ(fields.m_material->color, engine::Color::Hex(0xE63946));
    EXPECT_FALSE(fields.m_material->lit);
    // Danger.json names no texture, so the field keeps its empty default.
    EXPECT_TRUE(fields.m_material->texture.empty());
    ASSERT_TRUE(fields.m_mesh);
    EXPECT_EQ(fields.m_mesh->Desc().shape, engine::MeshShape::Cone);
    EXPECT_EQ(fields.m_mesh->Desc().segments, 6);
    ASSERT_NE(fields.m_mesh->GetMesh(), nullptr);
    EXPECT_GT(fields.m_mesh->GetMesh()->TriangleCount(), 0u);

    // Code asking by path gets the very asset the field holds; equal shapes under two names are one mesh.
    EXPECT_EQ(world.Assets().Load<engine::MaterialAsset>("Danger"), fields.m_material);
    // A name may contain folders: this one is read from meshes/Props/Thorn.json.
    const AssetRef<engine::MeshAsset> thorn = world.Assets().Load<engine::MeshAsset>("Props/Thorn");
    ASSERT_TRUE(thorn);
    // The two assets stay distinct because they have different names; only the mesh built from
    // their equal descriptions is shared.
    EXPECT_NE(thorn, fields.m_mesh);
    EXPECT_EQ(thorn->GetMesh(), fields.m_mesh->GetMesh());
    const AssetRef<engine::MaterialAsset> paper = world.Assets().Load<engine::MaterialAsset>("Paper");
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->texture, "textures/paper.png");
    // Paper.json leaves out "lit", so this is the default, where Danger.json switches it off.
    EXPECT_TRUE(paper->lit);
    // A material asset can be read as a plain engine::Material, without copying its values over by
    // hand.
    const engine::Material& plain = *paper;
    EXPECT_EQ(plain.color, engine::Color::Hex(0xF6EBD9));
}

TEST_F(RenderAssets, EachBadFileIsOneContentErrorNamedFromTheContentFolder) {
    folder.Write("materials/Broken.json", R"({"color": )");
    folder.Write("materials/Outside.json", R"({"texture": "../secret.png"})");
    folder.Write("meshes/Blob.json", R"({"shape": "Blob"})");
    // A directory named like an asset file: the path exists, yet there is no file to read.
    std::filesystem::create_directories(folder.Path() / "meshes/Folder.json");
    struct Case {
        const char* fields;
        std::string error; // after "[Content] - FILE: P RenderAssetsTestProp."
    };
    const Case cases[] = {
        {R"({"m_material": {"asset": "Gone"}})",
         "m_material: Material asset \"Gone\": materials/Gone.json: not found"},
        {R"({"m_material": {"asset": "Broken"}})",
         "m_material: Material asset \"Broken\": materials/Broken.json: not valid JSON"},
        {R"({"m_material": {"asset": "Outside"}})",
         "m_material: Material asset \"Outside\": materials/Outside.json: \"texture\": \"../secret.png\" is "
         "not a "
         "path inside the content folder"},
        {R"({"m_mesh": {"asset": "Folder"}})",
         "m_mesh: Mesh asset \"Folder\": meshes/Folder.json: is a directory, not a file"},
        {R"({"m_mesh": {"asset": "Blob"}})", "m_mesh: Mesh asset \"Blob\": meshes/Blob.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh capture for each case keeps the errors of earlier cases out of the count.
        engine::LogCapture log;
        // The distance from the start of the array is the case's index, so the third case is
        // written to resources/Bad/2.json.
        const std::string name = "Bad/" + std::to_string(&c - cases);
        engine::GameObject* prop = Load(name, c.fields);
        // A bad reference does not cost the whole template: the object and its component still
        // load.
        ASSERT_NE(prop, nullptr);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        // Also guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        const std::string prefix = "[Content] - " +
                                   (folder.Path() / "resources" / (name + ".json")).string() +
                                   ": P RenderAssetsTestProp." + c.error;
        // Compares only the start, since the message may go on after the expected part, as with
        // the details of a JSON error. A shorter message is cut without throwing and then simply
        // differs.
        EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix);
        // Both fields are empty: one because its asset failed, the other because the case does not
        // name it.
        EXPECT_FALSE(prop->GetComponent<Prop>()->m_material);
        EXPECT_FALSE(prop->GetComponent<Prop>()->m_mesh);
    }
}

} // namespace

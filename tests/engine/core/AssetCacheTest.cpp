// A component header declares its fields with the forward header alone, without the JSON library.
#include "engine/core/ReflectFwd.h"
#ifdef NLOHMANN_JSON_VERSION_MAJOR
#error "engine/core/ReflectFwd.h pulls in the JSON library"
#endif

#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AssetRef;
using engine::GameObject;
using engine::LogLevel;

// A text asset read from content/clips/PATH.txt; "throw" in the file makes the loader throw.
class Clip : public engine::Asset {
public:
    explicit Clip(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Counts every run of LoadClip, failed ones too, because it goes up before the file is opened.
// Tests compare it with the number of distinct paths to prove that an asset is shared and not read
// again.
int g_clipLoads = 0;

// Takes just the first line of the file, without its newline, so "walking\n" gives "walking". It
// can fail in two ways: null with a reason in error, or an exception. Both end up as the last part
// of the same kind of log line.
std::shared_ptr<Clip> LoadClip(const engine::AssetRequest& request, std::string& error) {
    ++g_clipLoads;
    std::ifstream in(request.File("clips", ".txt"));
    std::string text;
    // An empty file also ends here, since getline fails when it reads no characters at all.
    if (!in || !std::getline(in, text)) {
        error = "not found";
        return nullptr;
    }
    if (text == "throw") {
        throw std::runtime_error("the clip is broken");
    }
    return std::make_shared<Clip>(text);
}
ENGINE_REGISTER_ASSET_LOADER(Clip, "Clip", LoadClip);

// An asset type nobody registered a loader for.
class Orphan : public engine::Asset {};

// Holds the three shapes of asset field under test: a single reference, a list of references, and
// a reference to a type without a loader.
class ClipPlayer : public engine::Component {
public:
    AssetRef<Clip> m_clip;
    std::vector<AssetRef<Clip>> m_playlist;
    AssetRef<Orphan> m_orphan;
    static void Reflect(engine::TypeBuilder<ClipPlayer>& t) {
        t.Field(ENGINE_FIELD(m_clip)).Field(ENGINE_FIELD(m_playlist)).Field(ENGINE_FIELD(m_orphan));
    }
};
ENGINE_REGISTER_COMPONENT(ClipPlayer, "ClipPlayer");

class Assets : public ::testing::Test {
protected:
    topple::test::TempFolder folder;
    // Must stay below folder: the path is needed to build the world, and members are destroyed in
    // reverse order, so the world goes before its files do.
    engine::World world{engine::WorldSettings{.contentDir = folder.Path()}};

    void SetUp() override {
        folder.Write("clips/Walk.txt", "walking\n");
        folder.Write("clips/Run/Fast.txt", "running\n");
        folder.Write("clips/Broken.txt", "throw\n");
        // The counter is a global that outlives each fixture, so it has to start again from zero
        // here.
        g_clipLoads = 0;
    }
    // Wraps a complete JSON object, pasted in as it is, in a template named "A". That name is why
    // the expected errors start with "A ClipPlayer.".
    std::string Player(const std::string& fields) {
        return R"({"name": "A", "components": [{"type": "ClipPlayer", "fields": )" + fields + "}]}";
    }
};

TEST_F(Assets, FieldsAndCopiesShareOneLoadedAsset) {
    folder.Write("resources/Band.json", R"({"name": "Band", "components": [
        {"type": "ClipPlayer", "fields": {"m_clip": {"asset": "Walk"},
                                          "m_playlist": [{"asset": "Run/Fast"}, null, {"asset": "Walk"}]}},
        {"type": "ClipPlayer", "fields": {"m_clip": {"asset": "Walk"}}}]})");
    engine::LogCapture log;
    GameObject* band = world.Resources().Load("Band");
    ASSERT_NE(band, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    // Four references name two paths, Walk three times and Run/Fast once, so the loader runs
    // twice.
    EXPECT_EQ(g_clipLoads, 2);

    const auto players = band->GetComponents<ClipPlayer>();
    ASSERT_EQ(players.size(), 2u);
    const AssetRef<Clip>& walk = players[0]->m_clip;
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->Text(), "walking");
    EXPECT_EQ(walk->Path(), "Walk");
    EXPECT_EQ(players[1]->m_clip, walk);
    // The null item keeps its place in the list, which puts the second Walk at index 2.
    ASSERT_EQ(players[0]->m_playlist.size(), 3u);
    EXPECT_EQ(players[0]->m_playlist[0]->Text(), "running");
    EXPECT_FALSE(players[0]->m_playlist[1]);
    EXPECT_EQ(players[0]->m_playlist[2], walk);
    EXPECT_NE(walk->GetInstanceID(), players[0]->m_playlist[0]->GetInstanceID());

    // A clone shares the asset and does not copy it, and a load from code finds the same one, so
    // the counter stays at 2.
    GameObject& copy = world.Clone(*band);
    EXPECT_EQ(copy.GetComponent<ClipPlayer>()->m_clip, walk);
    EXPECT_EQ(world.Assets().Load<Clip>("Walk"), walk);
    EXPECT_EQ(g_clipLoads, 2);
    EXPECT_EQ(world.Assets().Count(), 2u);
    // Nothing can be released while the components' fields still hold both clips.
    EXPECT_EQ(world.Assets().ReleaseUnused(), 0u);
}

TEST_F(Assets, EachBadAssetFieldIsOneContentError) {
    struct Case {
        const char* fields;
        const char* error; // after "[Content] - FILE: "
    };
    const Case cases[] = {
        {R"({"m_clip": {"asset": "Gone"}})", "A ClipPlayer.m_clip: Clip asset \"Gone\": not found"},
        {R"({"m_clip": {"asset": "Broken"}})",
         "A ClipPlayer.m_clip: Clip asset \"Broken\": the clip is broken"},
        {R"({"m_clip": {"asset": "../clips/Walk"}})",
         "A ClipPlayer.m_clip: Clip asset \"../clips/Walk\": not a content path"},
        {R"({"m_clip": {"asset": 3}})",
         "A ClipPlayer.m_clip: expected an asset {\"asset\": \"PATH\"} or null"},
        {R"({"m_clip": "Walk"})", "A ClipPlayer.m_clip: expected an asset {\"asset\": \"PATH\"} or null"},
        {R"({"m_playlist": [{"asset": "Walk"}, {"asset": "Gone"}]})",
         "A ClipPlayer.m_playlist: item 1: Clip asset \"Gone\": not found"},
        {R"({"m_orphan": {"asset": "Walk"}})", "A ClipPlayer.m_orphan: no loader for Orphan assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The reference points into the array, so the subtraction gives the case's index: "Bad/0"
        // to "Bad/6". Each case needs its own path because a loaded template is kept and its file
        // is not read again.
        const std::string path = "Bad/" + std::to_string(&c - cases);
        const std::string file = folder.Write("resources/" + path + ".json", Player(c.fields)).string();
        engine::LogCapture log;
        GameObject* root = world.Resources().Load(path);
        ASSERT_NE(root, nullptr);
        // Comparing the whole list also fails the test if a case logs a second line.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"[Content] - " + file + ": " + c.error});
        const ClipPlayer* player = root->GetComponent<ClipPlayer>();
        EXPECT_FALSE(player->m_clip);
        // One bad item drops the whole list: in the m_playlist case the valid Walk before Gone is
        // not kept either.
        EXPECT_TRUE(player->m_playlist.empty());
    }
}

TEST_F(Assets, CodeLoadsAndReleasesAssetsAndEachTypeHasOneLoader) {
    engine::LogCapture log;
    // A failed load from code is logged under [Assets] and names no file, unlike the [Content]
    // lines for fields.
    EXPECT_FALSE(world.Assets().Load<Clip>("Gone"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Assets] - Clip asset \"Gone\": not found."});
    {
        // The inner block sets the lifetime of the only reference: nothing is released while run
        // is alive, and one asset is released after it ends.
        const AssetRef<Clip> run = world.Assets().Load<Clip>("Run/Fast");
        ASSERT_TRUE(run);
        EXPECT_EQ(world.Assets().ReleaseUnused(), 0u);
    }
    EXPECT_EQ(world.Assets().ReleaseUnused(), 1u);
    // The failed load of Gone left no entry behind, or the count would not be 0.
    EXPECT_EQ(world.Assets().Count(), 0u);

    log.Clear();
    // ENGINE_REGISTER_ASSET_LOADER has already taken this type, so a second loader is refused,
    // even the same function.
    EXPECT_FALSE(engine::RegisterAssetLoader<Clip>("Clip", LoadClip));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Assets] - Clip assets have a loader already."});
}

} // namespace

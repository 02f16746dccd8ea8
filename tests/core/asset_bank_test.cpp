// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/asset_bank.h"
#include "engine/render/font_library.h"
#include "engine/scene/component_registry.h"
#include "engine/assets/load_error.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using Kite::AssetBank;

// Holds a bank the way the scroll box does.
class BankOwner : public engine::Component {
public:
    AssetBank assetBank;
    // The name given here is the key under which the scene data holds the bank, and the errors
    // checked below come from reading it.
    void Visit(engine::Fields& f) override { f("assetBank", assetBank); }
};
// Registration lets the scene text in Load create this component by its type name.
STARWRAP_COMPONENT(BankOwner);

constexpr const char* SQUARE =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#fff"/></svg>)";

class AssetBankTest : public ::testing::Test {
protected:
    AssetBankTest() {
        // The text and the first sprite share the name "ship", and the second sprite has the name
        // of a font, so both pairs clash on purpose.
        assets.Write("text/ship.txt", "[title] Ship");
        assets.Write("sprites/ship.svg", SQUARE);
        assets.Write("sprites/DejaVu Sans.svg", SQUARE);
    }
    // Fontconfig keeps its configuration until told to let go.
    void TearDown() override { engine::FontLibrary::CloseAll(); }
    // list is a JSON array that is pasted into the scene text. Each call loads the scene anew, so
    // a reference from an earlier call must not be used afterwards. A bad entry makes the load
    // throw a LoadError.
    AssetBank& Load(const std::string& list) {
        assets.Scene("Bank", R"({"objects": [{"name": "Box", "components": [{"type": "BankOwner",
            "assetBank": {"assets": )" + list + "}}]}]}");
        world.LoadSceneNow("Bank");
        return world.FindPath("/Box")->Get<BankOwner>()->assetBank;
    }

    // Must stand before world, which is built from its settings.
    testing_support::TempAssets assets;
    engine::World world{assets.Settings()};
};

TEST_F(AssetBankTest, TheFirstAssetOfANameDecidesItsKind) {
    AssetBank& bank = Load(R"([{"text": "ship"}, null, {"font": "DejaVu Sans"}, {"sprite": "ship"},
                               {"sprite": "DejaVu Sans"}])");
    // The null entry keeps its slot, so positions in assets match those in the list: the font is
    // at 2 and the two sprites at 3 and 4.
    ASSERT_EQ(bank.assets.size(), 5u);
    ASSERT_NE(bank.GetTextAsset("ship"), nullptr);
    EXPECT_EQ(bank.GetTextAsset("ship")->text(), "[title] Ship");
    EXPECT_EQ(bank.Get("ship"), bank.GetTextAsset("ship"));
    // The search stops at the first asset with the name and only then looks at its kind, so it
    // ends at the text in slot 0 and does not go on to the sprite in slot 3.
    EXPECT_EQ(bank.GetSprite("ship"), nullptr) << "hidden by the text of the same name";
    ASSERT_NE(bank.GetFont("DejaVu Sans"), nullptr);
    EXPECT_EQ(bank.GetFont("DejaVu Sans")->name(), "DejaVu Sans");
    EXPECT_EQ(bank.GetSprite("DejaVu Sans"), nullptr) << "hidden by the font of the same name";
    EXPECT_EQ(bank.Get("planet"), nullptr);
    EXPECT_EQ(bank.Get(""), nullptr) << "an empty slot matches nothing";
    // Saving gives back the form that was loaded, with the kind as the key.
    EXPECT_EQ(engine::FieldTraits<const engine::Asset*>::Save(bank.assets[2]),
              (nlohmann::json{{"font", "DejaVu Sans"}}));
}

TEST_F(AssetBankTest, BadEntriesAreLoadErrorsThatNameThePlace) {
    struct Case {
        const char* list;
        const char* where;
    };
    // Places count from 0. The first case has a good entry in front, so its error must name entry
    // 1. Where the kind is known the path ends with it, as in /assets/1/font; an unknown kind or
    // an entry that is no object stops at the entry itself.
    const Case cases[] = {
        {R"([{"sprite": "ship"}, {"font": "No Such Family Anywhere"}])", "/assets/1/font"},
        {R"([{"shape": "ship"}])", "/assets/0"},
        {R"([{"sprite": "planet"}])", "/assets/0/sprite"},
        {R"(["ship"])", "/assets/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        try {
            // Expected to throw, so the line after it is reached only when a bad list was
            // accepted.
            Load(c.list);
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            // Only the place has to occur somewhere in the message, which leaves the rest of the
            // wording free.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace

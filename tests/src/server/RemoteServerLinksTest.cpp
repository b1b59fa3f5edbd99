/*
 * Runs the store and cache links against a scripted master server on loopback and checks both the
 * requests that arrive there and the outcomes the callers hear. The links are handed no
 * connection: hasMasterServer turns true once the manager has an "MS" role, so that role is
 * created before the first request.
 */
#include "server/RemoteServerLinks.h"

#include <gtest/gtest.h>

#include "ServerLinkTesting.h"

namespace vortalis {
namespace {

using engine::Value;

TEST(RemoteServerLinks, StoreAndCacheRequestsReachTheMasterServer) {
    test::ServerLinkFixture link;
    RemotePlayerStateLink cache;
    RemoteResourceLink store;
    EXPECT_FALSE(cache.hasMasterServer());
    ScriptedFrameServer master;
    master.onMessage = [&](std::size_t client, const ScriptedFrameServer::Message& message) {
        if (message.function != "BuyItem") return;
        const bool affordable = message.args.get("id").toText() == "pack";
        // Echoing the request's id leads each reply to its own caller, though both are "BuyItem".
        // "pack" gets rewards and no "r", which counts as success; "castle" gets r 7, which counts
        // as a refusal.
        master.send(client, "BuyItem",
                    affordable ? Value::object({{"id", *message.id}, {"rewards", Value::array({Value::object({{"itemid", "shards"}, {"amount", 5}})})}})
                               : Value::object({{"id", *message.id}, {"r", 7}}));
    };
    ASSERT_TRUE(link.manager().createServer("MS", "127.0.0.1", master.port()));
    EXPECT_TRUE(cache.hasMasterServer());
    std::vector<std::string> outcomes;
    store.buyItem("pack", 2, [&](const Value& args) { outcomes.push_back("bought " + args.get("rewards").at(0).get("itemid").toText()); },
                  [&](const Value&) { outcomes.push_back("refused pack"); });
    store.buyItem("castle", 1, [&](const Value&) { outcomes.push_back("bought castle"); },
                  [&](const Value& args) { outcomes.push_back("refused " + args.get("r").toText()); });
    store.craftItem("elixir");
    store.exchangeItem("pack", 1, "default");
    cache.saveUserState(Value::object({{"badgeID", "b"}}));
    // The state save is issued last, so its arrival on the ordered stream means anything sent
    // earlier has arrived too. The zero count for ExchangeItem rests on that.
    ASSERT_TRUE(link.pumpUntil([&] { return outcomes.size() == 2 && master.countOf("SetUserState") == 1; }, {&master}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"bought shards", "refused 7"}));
    const auto buy = master.first("BuyItem");
    EXPECT_EQ(buy->args.get("amount").toNumber(), 2);
    EXPECT_EQ(buy->args.get("currency").toText(), "shards");
    EXPECT_EQ(master.countOf("CraftItem"), 1u);
    EXPECT_EQ(master.countOf("ExchangeItem"), 0u);
    EXPECT_EQ(master.first("SetUserState")->args.get("state").get("badgeID").toText(), "b");
    // A refusal someone waited for shows no box.
    EXPECT_TRUE(link.popups->errorBoxes.empty());
}

}  // namespace
}  // namespace vortalis

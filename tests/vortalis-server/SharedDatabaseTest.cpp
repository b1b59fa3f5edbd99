// Several server processes on one PostgreSQL database, as a deployment that outgrew one
// machine runs them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <asio.hpp>

#include "support/LoopbackClient.h"
#include "PostgresTestServer.h"
#include "engine/crypto/Md5.h"
#include "tests/support/LocalGamePorts.h"
#include "tests/support/ServerProgram.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

// One server process with ports of its own; its master's port.
struct Server {
    vortalis::test::LocalGamePorts ports = vortalis::test::LocalGamePorts::pick();
    std::uint16_t masterPort = ports.master;
    std::unique_ptr<vortalis::test::ServerProcess> process;

    explicit Server(const std::string& database) {
        process = std::make_unique<vortalis::test::ServerProcess>(ports.serverArguments({"--database", database, "--log-level", "warning"}));
    }
    std::unique_ptr<LoopbackClient> connect(asio::io_context& idle) const {
        EXPECT_TRUE(vortalis::test::waitForPort(masterPort, 20)) << "the server on " << masterPort << " never listened";
        return std::make_unique<LoopbackClient>(idle, masterPort);
    }
};

TEST(SharedDatabase, WhatOneServerAcknowledgedIsThereOnTheOtherAfterAKill) {
    auto& postgres = test::PostgresTestServer::shared();
    if (!postgres.unavailable().empty()) GTEST_SKIP() << "PostgreSQL cases skipped: " << postgres.unavailable();
    const std::string database = postgres.freshDatabase();
    // Both start on the empty database at once: one sets it up, the other waits and finds it.
    Server first(database), second(database);
    asio::io_context idle;
    const std::string digest = engine::Md5::hexDigest("pw");

    auto a = first.connect(idle);
    ASSERT_TRUE(a->connected());
    a->send("Register", Value::object({{"username", "ann"}, {"password", digest}, {"email", "ann@example.org"}}), std::string("cmd:0"));
    const auto registered = a->nextOf("Register", 10);
    ASSERT_TRUE(registered);
    const double uid = registered->args.get("uid").toNumber();
    a->send("SetUserState", Value::object({{"state", Value::object({{"badgeID", "b7"}})}}), std::string("cmd:1"));
    ASSERT_TRUE(a->nextOf("SetUserState", 10));
    // Killed at once after the acknowledgement.
    first.process->stop(SIGKILL);

    auto b = second.connect(idle);
    ASSERT_TRUE(b->connected());
    b->send("Register", Value::object({{"username", "ann"}, {"password", digest}, {"email", "ann@example.org"}}), std::string("cmd:0"));
    const auto taken = b->nextOf("Register", 10);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->args.get("r").toNumber(), 0) << "the other server's account is taken here too";
    b->send("Login", Value::object({{"email", "ann@example.org"}, {"password", digest}}), std::string("cmd:1"));
    const auto login = b->nextOf("Login", 10);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->args.get("r").toNumber(), 0);
    EXPECT_EQ(login->args.get("uid").toNumber(), uid);
    EXPECT_EQ(login->args.get("state").get("badgeID").toText(), "b7");
}

}  // namespace
}  // namespace vortalis::server

/*
 * Checks the file server from the outside, first as a role behind an HttpServer in this process,
 * then as part of the whole server program. A tree of temporary folders and links is served, and
 * the answers are compared byte for byte with what was written there. Ordinary requests go through
 * the engine's HTTP client; those whose exact bytes matter go over a raw connection. Short time
 * limits and small caps let the refusals be seen within seconds.
 */
#include "FileServerRole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HttpTesting.h"
#include "engine/crypto/Deflate.h"
#include "support/FileText.h"
#include "support/LoopbackPorts.h"
#include "support/RepositoryRoot.h"
#include "support/ServerProgram.h"
#include "support/TempFolder.h"

namespace vortalis::server {
namespace {

namespace fs = std::filesystem;
using test::RawHttpConnection;

// Creates missing parent folders first, since opening a stream doesn't. Binary mode keeps line
// ends as they are, and the temporary stream closes at the end of the statement, so the file is
// complete before anything serves it.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kSecret = "the secret outside the served folders";

// A content folder and an asset folder served together, with a folder beside them the server
// must never reach, and links into and out of the content folder.
struct ServedTree {
    ServedTree() {
        // 300 rounds of all 256 byte values give 76,800 bytes, including zeros and line ends that
        // a text-minded transfer would damage.
        for (int round = 0; round < 300; ++round)
            for (int byte = 0; byte < 256; ++byte) blob += static_cast<char>(byte);
        write(content / "data" / "blob.bin", blob);
        write(content / "descriptions.json", descriptions);
        // The same name exists in both folders with different text, so a test can tell which
        // folder answered.
        write(assets / "descriptions.json", "[\"the asset folder's copy, hidden by the content folder's\"]");
        write(assets / "content" / "atlas.png", "\x89PNG\r\n\x1a\n");
        write(outside.path() / "secret.txt", kSecret);
        // Two links lead out, one to a file and one to a folder, and must not be followed;
        // alias.json ends inside the content folder and must be.
        fs::create_symlink(outside.path() / "secret.txt", content / "leak.txt");
        fs::create_directory_symlink(outside.path(), content / "linked");
        fs::create_symlink(content / "descriptions.json", content / "alias.json");
    }

    // Declared before the paths, which are built from it. Both text members are initialised before
    // the constructor body writes them to disk.
    TempFolder folders, outside;
    const fs::path content = folders.path() / "content";
    const fs::path assets = folders.path() / "build";
    std::string blob;
    const std::string descriptions = "[{\"typeId\": \"block-water\"}]\n";
};

class FileServer : public ::testing::Test {
protected:
    // The order counts: the role takes its paths from the tree and the server's handler calls the
    // role. Destruction runs backwards, so the server is gone before the role and the files it
    // answers from.
    ServedTree tree;
    const std::string& blob = tree.blob;
    const std::string& descriptions = tree.descriptions;
    FileServerRole role{std::vector<fs::path>{tree.content, tree.assets}};
    test::HttpRoleRunner server{[] {
                                    HttpServer::Options options;
                                    options.role = "the file server";
                                    // A cap of 1024 bytes and half a second per request are small
                                    // enough for the hostile cases below to pass them quickly.
                                    options.limits.maxHeadBytes = 1024;
                                    options.requestSeconds = 0.5;
                                    return options;
                                }(),
                                [this](const HttpRequest& request) { return role.answer(request); }};
};

TEST_F(FileServer, TheGamesClientGetsEachFileByteExact) {
    ASSERT_TRUE(server.listening()) << server.error();
    struct Case {
        const char* name;
        std::string target;
        int status;
        std::string body;
    };
    // The names show the search order: descriptions.json must come from the content folder, listed
    // first, and atlas.png exists only in the second. A folder is answered like a missing file.
    const Case cases[] = {
        {"binary, with the client's version query", "/data/blob.bin?v=r1234", 200, blob},
        {"a data file", "/descriptions.json", 200, descriptions},
        {"from the second folder", "/content/atlas.png", 200, "\x89PNG\r\n\x1a\n"},
        {"a link that stays inside", "/alias.json", 200, descriptions},
        {"missing", "/strings/lang_fr-FR.json", 404, {}},
        {"a folder", "/data", 404, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = test::fetch(engine::HttpRequest::getBytes(server.url(c.target)));
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == 200) {
            // Compared inside EXPECT_TRUE so that a failure prints a size and not thousands of
            // binary bytes.
            EXPECT_TRUE(outcome.body == c.body) << outcome.body.size() << " bytes";
        }
    }
    // The compressed name the remote environments use: the plain file, raw DEFLATE.
    const auto compressed = test::fetch(engine::HttpRequest::getBytes(server.url("/descriptions.json.gz?v=r1")));
    // Only the plain descriptions.json is on disk, so the answer to the .gz name is compressed by
    // the server. It must unpack as raw DEFLATE, without a gzip header.
    ASSERT_EQ(compressed.status, 200);
    EXPECT_EQ(engine::Deflate::inflateRaw(compressed.body), descriptions);
}

TEST_F(FileServer, OneConnectionCarriesHeadAndGetUntilTheClientCloses) {
    RawHttpConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    // Both requests go out in one piece, so the server must keep the second while it answers the
    // first. The close asked for in the second ends the connection, and with it readAll.
    connection.send("HEAD /data/blob.bin HTTP/1.1\r\nHost: x\r\n\r\n"
                    "GET /descriptions.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answers = connection.readAll();
    // HEAD names the full size of the blob but sends no body, so the answer to GET must start
    // right after this blank line.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(blob.size()) +
                             "\r\nContent-Type: application/octet-stream\r\nConnection: keep-alive\r\n\r\n";
    const std::string get = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(descriptions.size()) +
                            "\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + descriptions;
    EXPECT_TRUE(answers == head + get) << answers.substr(0, 400);
}

TEST_F(FileServer, NoPathLeadsOutOfTheServedFolders) {
    struct Case {
        const char* target;
        int status;
    };
    // A target with a bad spelling gets 400: dot segments, encoded slashes or backslashes, empty
    // segments, a zero byte, a cut-off escape or a whole URL. A well-formed name whose link leads
    // outside gets 404, the same as a missing file, so the answer doesn't show that something is
    // there.
    const Case cases[] = {
        {"/../outside/secret.txt", 400},
        {"/data/../../secret.txt", 400},
        {"/%2e%2e/secret.txt", 400},
        {"/data/%2E%2E/%2E%2E/secret.txt", 400},
        {"/..%2fsecret.txt", 400},
        {"/data%5c..%5c..%5csecret.txt", 400},
        {"/./descriptions.json", 400},
        {"//etc/passwd", 400},
        {"/%2fetc/passwd", 400},
        {"/descriptions.json%00.png", 400},
        {"/data/blob.bin%2", 400},
        {"http://localhost/etc/passwd", 400},
        {"/leak.txt", 404},
        {"/linked/secret.txt", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        RawHttpConnection connection(server.port());
        // Sent raw because an HTTP client may tidy up ".." or escapes before they reach the
        // server.
        connection.send(std::string("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string answer = connection.readAll(1);
        EXPECT_EQ(test::statusOf(answer), c.status) << answer;
        // Checked apart from the status, so that the secret can't slip out in the body of an
        // error.
        EXPECT_EQ(answer.find(kSecret), std::string::npos);
    }
}

TEST_F(FileServer, HostileRequestsAreAnsweredWithAnErrorAndOthersAreStillServed) {
    struct Case {
        const char* name;
        std::string bytes;
        int status;
        // Tells whether the answer announces the close. Only the unsupported method leaves the
        // connection open for another request, as its head was read in full and was well formed.
        bool closes = true;
    };
    // Some cases depend on what is left unsent. The head that never ends must be refused for its
    // size, not by the clock; the 99999999-byte body is refused from its declared length alone;
    // the bare line feeds are followed by a proper blank line, so the head counts as complete and
    // gets 400 and not 408.
    const Case cases[] = {
        {"a head past the cap", "GET /descriptions.json HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(2000, 'a') + "\r\n\r\n", 431},
        {"a head past the cap that never ends", "GET /descriptions.json HTTP/1.1\r\nX-Pad: " + std::string(4000, 'a'), 431},
        {"no request line", "\r\n\r\n", 400},
        {"control bytes", "\x16\x03\x01\x02\x05\x01\x07\x01\xfc\x03\x03\r\n\r\n", 400},
        {"a bare line feed", "GET /descriptions.json HTTP/1.1\nHost: x\n\n\r\n\r\n", 400},
        {"no Host", "GET /descriptions.json HTTP/1.1\r\n\r\n", 400},
        {"another version", "GET /descriptions.json HTTP/2.0\r\nHost: x\r\n\r\n", 505},
        {"a chunked body", "POST /descriptions.json HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"two lengths", "GET /descriptions.json HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"a body past the cap", "POST /descriptions.json HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", 413},
        {"another method", "DELETE /descriptions.json HTTP/1.1\r\nHost: x\r\n\r\n", 405, false},
        {"half a request, then nothing", "GET /descriptions.json HTTP/1.1\r\nHost: x\r\n", 408},
    };
    // All at once: each is answered on its own while the good client is served beside them.
    std::vector<std::unique_ptr<RawHttpConnection>> hostile;
    for (const auto& c : cases) {
        hostile.push_back(std::make_unique<RawHttpConnection>(server.port()));
        hostile.back()->send(c.bytes);
    }
    const auto served = test::fetch(engine::HttpRequest::getText(server.url("/descriptions.json")));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, descriptions);
    // The connections were opened in the order of the table, so one index serves both.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string answer = hostile[i]->readAll(2);
        EXPECT_EQ(test::statusOf(answer), cases[i].status) << answer;
        EXPECT_EQ(answer.find("Connection: close\r\n") != std::string::npos, cases[i].closes);
        // Holds for the 405 case too: its answer doesn't announce a close, but the idle connection
        // is let go when the half second runs out.
        EXPECT_TRUE(hostile[i]->closedByServer(2));
    }
    // A client that connects and says nothing is let go quietly.
    RawHttpConnection silent(server.port());
    // Unlike half a request, which gets 408, a connection that never sent a byte is closed without
    // any answer.
    EXPECT_TRUE(silent.closedByServer(2));
    EXPECT_EQ(silent.readAll(0.1), "");
    EXPECT_TRUE(test::fetch(engine::HttpRequest::getBytes(server.url("/data/blob.bin"))).body == blob);
}

// A flood of idle connections past the cap is turned away at once; once the idle ones are let
// go, the server serves again.
TEST(FileServerConnections, ConnectionsPastTheCapAreClosedAndTheServerRecovers) {
    ServedTree tree;
    FileServerRole role{std::vector<fs::path>{tree.content}};
    HttpServer::Options options;
    options.maxConnections = 4;
    options.requestSeconds = 0.5;
    test::HttpRoleRunner server(options, [&role](const HttpRequest& request) { return role.answer(request); });
    std::vector<std::unique_ptr<RawHttpConnection>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<RawHttpConnection>(server.port()));
        // The missing blank line keeps the request open, so each of these holds one of the four
        // places until its half second is over.
        idle.back()->send("GET /descriptions.json HTTP/1.1\r\n");  // never finished
    }
    // Gives the server time to accept all four. 100 ms plus the 300 ms allowed below stay under
    // the 500 ms limit, so the fifth connection can only have been closed because of the cap.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawHttpConnection oneMore(server.port());
    EXPECT_TRUE(oneMore.closedByServer(0.3));
    for (auto& connection : idle) EXPECT_EQ(test::statusOf(connection->readAll(2)), 408);
    idle.clear();
    // The server sees them go on its own thread: a fresh client is served as soon as it has.
    test::HttpOutcome served;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // An attempt made while the places are still taken fails and is repeated; the three-second
    // limit keeps a server that never recovers from hanging the test.
    while (served.status != 200 && std::chrono::steady_clock::now() < until) {
        served = test::fetch(engine::HttpRequest::getText(server.url("/descriptions.json")));
    }
    EXPECT_EQ(served.body, tree.descriptions);
}

// The program serves the game's own content by default, beside its other roles; an HTTP role
// whose port another program holds is left out, and everything else still plays.
TEST(FileServerProgram, ServesTheGamesContentAndPlaysOnWithoutARoleWhosePortIsTaken) {
    // Declared before the program, so the folder with the database is removed only after the
    // process object is gone.
    TempFolder folder;
    const auto ports = vortalis::test::freeLoopbackPorts(7);
    asio::io_context holder;
    // Holds the last of the seven ports for the whole test. It is passed below as the analytics
    // port, so that role can't listen.
    asio::ip::tcp::acceptor taken(holder, {asio::ip::make_address("127.0.0.1"), ports[6]});
    vortalis::test::ServerProcess program(
        {"--database", (folder.path() / "vortalis.sqlite").string(), "--master-balancer-port", std::to_string(ports[0]),
         "--chat-balancer-port", std::to_string(ports[1]), "--master-port", std::to_string(ports[2]), "--chat-port",
         std::to_string(ports[3]), "--game-port", std::to_string(ports[4]), "--file-port", std::to_string(ports[5]),
         "--analytics-port", std::to_string(ports[6]), "--log-level", "error"});
    // The first wait is long because it covers the start of the program; once one port answers,
    // the others should follow soon.
    ASSERT_TRUE(vortalis::test::waitForPort(ports[0], 20));
    ASSERT_TRUE(vortalis::test::waitForPort(ports[5], 5));
    const auto outcome = test::fetch(engine::HttpRequest::getBytes(
        "http://127.0.0.1:" + std::to_string(ports[5]) + "/strings/lang_en-US.json?v=r1"));
    EXPECT_EQ(outcome.status, 200);
    const auto kept = vortalis::test::readFile(vortalis::test::repositoryRoot() + "content/strings/lang_en-US.json");
    ASSERT_TRUE(kept);
    // No content folder was given on the command line, so a match with the repository's own file
    // shows the default.
    EXPECT_TRUE(outcome.body == *kept);
    // The master port still accepts connections although the analytics role had to be left out.
    EXPECT_TRUE(vortalis::test::waitForPort(ports[2], 1));
}

}  // namespace
}  // namespace vortalis::server
